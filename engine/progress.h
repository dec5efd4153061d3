// Progress as the engine reports it: the phase of the run and the fraction of
// that phase done. A front end maps phases to its own scale (the window's bar)
// and shows a new value only when what it shows changes; the engine reports
// at most about kProgressReportsPerPhase times a phase.
#pragma once

#include <cstddef>

namespace glossa {

enum class Phase {
  kScript,    // the replacement script's sections, in order
  kFill,      // the triples poured into the template
  kAssemble,  // the document spliced from the template and the filled text
};

inline constexpr int kProgressReportsPerPhase = 1000;

class Progress {
 public:
  virtual ~Progress() = default;
  // `done` runs from 0 to 1 within each phase; phases come in the order above.
  virtual void Report(Phase phase, double done) = 0;
};

// Reports the fraction `done` of `total` steps of `phase` to `progress` (may be
// null) when it has passed another 1/kProgressReportsPerPhase of the steps
// since the last report, and always at the end.
class PhaseProgress {
 public:
  PhaseProgress(Progress* progress, Phase phase, std::size_t total)
      : progress_(progress),
        phase_(phase),
        total_(total == 0 ? 1 : total),
        stride_(total_ / kProgressReportsPerPhase + 1) {}
  // `done` only grows, by one or by many (a pass that passes over sections).
  void Step(std::size_t done) {
    if (progress_ == nullptr || done / stride_ == reported_ / stride_) return;
    reported_ = done;
    progress_->Report(
        phase_, done >= total_ ? 1.0 : static_cast<double>(done) / static_cast<double>(total_));
  }
  void Finish() {
    if (progress_ != nullptr) progress_->Report(phase_, 1.0);
  }

 private:
  Progress* progress_;
  Phase phase_;
  std::size_t total_;
  std::size_t stride_;
  std::size_t reported_ = 0;  // the steps done at the last report
};

}  // namespace glossa
