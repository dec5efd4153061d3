#include "platform/qt/progress_bar.h"

#include <cmath>

namespace glossa {

QtProgressBar::QtProgressBar(QProgressBar* bar)
    : bar_(bar),
      maximum_(static_cast<float>(bar->maximum())),
      value_(static_cast<float>(bar->value())) {
  since_repaint_.start();
}

void QtProgressBar::SetMaximum(float maximum) {
  maximum_ = maximum;
  bar_->setMaximum(static_cast<int>(std::lround(maximum)));
}

void QtProgressBar::SetValue(float value) {
  value_ = value;
  const int shown = static_cast<int>(std::lround(value));
  if (shown == bar_->value()) return;
  bar_->setValue(shown);
  // The command runs inside one event handler: paint the bar now and then,
  // and always when it reaches its end.
  if (since_repaint_.elapsed() >= kRepaintIntervalMs || shown == bar_->maximum()) {
    bar_->repaint();
    since_repaint_.restart();
  }
}

}  // namespace glossa
