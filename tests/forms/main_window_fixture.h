// A shown main window of a testing::AppFolder, set up by the real start-up,
// with the user answering messages and dialogs, and its controls found by
// their object names.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QProgressBar>
#include <QToolBar>
#include <memory>

#include "forms/main_window.h"
#include "platform/qt/rich_text_box.h"
#include "state/app_state.h"
#include "state/startup.h"
#include "tests/support/qt/window_test_support.h"

namespace glossa::testing {

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() {
    EXPECT_TRUE(startUp(state_, folder_.path(), folder_.locations()));
    window_ = std::make_unique<MainWindow>(state_);
    window_->show();
  }

  RichTextBox* textEdit() const { return child<RichTextBox>(window_.get(), "textEdit"); }
  QProgressBar* progressBar() const { return child<QProgressBar>(window_.get(), "progressBar"); }
  QToolBar* toolBar() const { return child<QToolBar>(window_.get(), "toolBar"); }
  QAction* action(const char* name) const { return child<QAction>(window_.get(), name); }
  // The toolbar button of the action `name`.
  QWidget* button(const char* name) const { return toolBar()->widgetForAction(action(name)); }

  AppFolder folder_;
  AppState state_;
  RecordingMessages messages_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<MainWindow> window_;
};

}  // namespace glossa::testing
