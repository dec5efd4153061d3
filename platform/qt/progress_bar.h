// A QProgressBar driven as the engine's ProgressBar. The engine's values are
// single precision; the bar holds ints and shows the rounded value. Repaints
// at most every kRepaintInterval so that tens of thousands of SetValue calls
// inside one command stay cheap while the bar still visibly advances.
#pragma once

#include <QElapsedTimer>
#include <QProgressBar>

#include "engine/progress.h"

namespace glossa {

class QtProgressBar final : public ProgressBar {
 public:
  static constexpr int kRepaintIntervalMs = 30;

  explicit QtProgressBar(QProgressBar* bar);

  float Maximum() const override { return maximum_; }
  void SetMaximum(float maximum) override;
  float Value() const override { return value_; }
  void SetValue(float value) override;

 private:
  QProgressBar* bar_;
  float maximum_;
  float value_;
  QElapsedTimer since_repaint_;
};

}  // namespace glossa
