// The cell listing of crafted documents that invite quadratic work: one
// story of many cells under one character run, with many pinyin frames over
// its top cells. The time of a listing must grow about in step with the
// document (n log n): doubling the cells and the pinyin roughly doubles it,
// where pairing every pinyin with every cell would quadruple it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "pm6/cell_listing.h"
#include "tests/pm6/raw_stream.h"

namespace glossa::bench {
namespace {

// Text parts of 30000 characters and pinyin frames; one character run.
struct Size {
  std::size_t text_parts, pinyin;
};
constexpr Size kSizes[] = {{4, 750}, {8, 1500}, {16, 3000}};

std::string CraftedDocument(const Size& size) {
  return pm6_test::CrowdedColumnDocument(size.text_parts, 0, size.pinyin);
}

void BM_InspectCrafted(benchmark::State& state) {
  const Size size = kSizes[state.range(0)];
  const std::string file = CraftedDocument(size);
  for (auto _ : state) {
    Result<std::string> listing = pm6::InspectDocument(file);
    if (!listing.ok()) state.SkipWithError(listing.status().message().c_str());
    benchmark::DoNotOptimize(listing.ok());
  }
  state.counters["file_kb"] = static_cast<double>(file.size()) / 1024;
}

// The three sizes alternated, the best time of each kept.
void PrintGrowth(int rounds) {
  using Clock = std::chrono::steady_clock;
  std::vector<std::string> files;
  for (const Size& size : kSizes) files.push_back(CraftedDocument(size));
  std::vector<double> best(files.size(), 1e300);
  for (int r = 0; r < rounds; ++r) {
    for (std::size_t i = 0; i < files.size(); ++i) {
      const Clock::time_point t0 = Clock::now();
      benchmark::DoNotOptimize(pm6::InspectDocument(files[i]).ok());
      best[i] = std::min(best[i], std::chrono::duration<double>(Clock::now() - t0).count());
    }
  }
  const Result<std::string> listing = pm6::InspectDocument(files.back());
  if (listing.ok()) {
    const std::string& text = listing.value();
    const std::size_t last = text.rfind('\n', text.size() - 2);
    std::printf("largest listing ends: %s", text.substr(last + 1).c_str());
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::printf("%zu cells, %zu pinyin (%zu KB): %.0f ms", kSizes[i].text_parts * 30000,
                kSizes[i].pinyin, files[i].size() / 1024, best[i] * 1e3);
    if (i > 0) std::printf(", %.2fx the half size (quadratic work: 4x)", best[i] / best[i - 1]);
    std::printf("\n");
  }
}

}  // namespace
}  // namespace glossa::bench

BENCHMARK(glossa::bench::BM_InspectCrafted)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  glossa::bench::PrintGrowth(5);
  return 0;
}
