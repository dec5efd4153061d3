// A QProgressBar that shows the engine's progress. The phases share the bar:
// the script pass its first 80%, the fill the next 10%, the assembly the
// rest. The bar counts in thousandths and is given a new value only when the
// thousandth it shows changes, so a run of any length costs at most about a
// thousand updates; it repaints at most every kRepaintIntervalMs, since the
// run holds the event loop.
#pragma once

#include <QElapsedTimer>
#include <QProgressBar>

#include "engine/progress.h"

namespace glossa {

class QtProgressBar final : public Progress {
 public:
  static constexpr int kScale = 1000;
  static constexpr int kRepaintIntervalMs = 30;

  // Sets `bar`'s range to 0..kScale and its value to 0.
  explicit QtProgressBar(QProgressBar* bar);

  void Report(Phase phase, double done) override;
  // The bar full, painted at once.
  void Finish();

  // The bar's value for `done` of `phase`.
  static int Scaled(Phase phase, double done);

 private:
  void Show(int value);

  QProgressBar* bar_;
  QElapsedTimer since_repaint_;
};

}  // namespace glossa
