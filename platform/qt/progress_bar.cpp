#include "platform/qt/progress_bar.h"

#include <algorithm>
#include <cmath>

namespace glossa {
namespace {

// Where each phase starts on the bar and how much of it it takes.
struct Share {
  double start, width;
};

Share ShareOf(Phase phase) {
  switch (phase) {
    case Phase::kScript:
      return {0.0, 0.8};
    case Phase::kFill:
      return {0.8, 0.1};
    case Phase::kAssemble:
      return {0.9, 0.1};
  }
  return {0.0, 0.0};
}

}  // namespace

QtProgressBar::QtProgressBar(QProgressBar* bar) : bar_(bar) {
  bar_->setRange(0, kScale);
  bar_->setValue(0);
  since_repaint_.start();
}

int QtProgressBar::Scaled(Phase phase, double done) {
  const Share share = ShareOf(phase);
  const double fraction = share.start + share.width * std::clamp(done, 0.0, 1.0);
  return static_cast<int>(std::lround(fraction * kScale));
}

void QtProgressBar::Report(Phase phase, double done) { Show(Scaled(phase, done)); }

void QtProgressBar::Finish() { Show(kScale); }

void QtProgressBar::Show(int value) {
  if (value == bar_->value()) return;
  bar_->setValue(value);
  // The run holds the event loop: paint the bar now and then, and always at
  // its end.
  if (since_repaint_.elapsed() >= kRepaintIntervalMs || value == kScale) {
    bar_->repaint();
    since_repaint_.restart();
  }
}

}  // namespace glossa
