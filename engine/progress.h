// The progress bar as the engine drives it: a maximum and a value, both single
// precision, with a minimum of 0. The window adapts its bar to this interface;
// the command line and the tests use ProgressValue.
#pragma once

namespace glossa {

class ProgressBar {
 public:
  virtual ~ProgressBar() = default;
  virtual float Maximum() const = 0;
  virtual void SetMaximum(float maximum) = 0;
  virtual float Value() const = 0;
  // Called with values within 0..Maximum() only; see Advance.
  virtual void SetValue(float value) = 0;
};

// Adds `delta` to the bar's value, holding it at the maximum so that a long
// script cannot push it past the end of the bar.
inline void Advance(ProgressBar& bar, float delta) {
  float next = bar.Value() + delta;
  bar.SetValue(next > bar.Maximum() ? bar.Maximum() : next);
}

// A bar without a window.
class ProgressValue final : public ProgressBar {
 public:
  float Maximum() const override { return maximum_; }
  void SetMaximum(float maximum) override { maximum_ = maximum; }
  float Value() const override { return value_; }
  void SetValue(float value) override { value_ = value; }

 private:
  float maximum_ = 100.0f;
  float value_ = 0.0f;
};

}  // namespace glossa
