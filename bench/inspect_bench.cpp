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
#include "pm6/compound_file.h"
#include "pm6/stream_format.h"
#include "tests/pm6/raw_stream.h"

namespace glossa::bench {
namespace {

// `cells` two-byte characters in one column (one story of 60000-byte text
// parts under one run) and `pinyin` one-cell pinyin stories over its cells.
std::string CraftedDocument(std::size_t cells, std::size_t pinyin) {
  using namespace pm6;
  using namespace pm6_test;
  constexpr std::uint16_t kTextPart = 60000;
  RawStream s;
  s.Entry(GlobalInfoRecord::kType, 1, s.Place(GlobalInfoElement(11906, 16838)));
  s.Entry(FontRecord::kType, 2,
          s.Place(FontElement("SimSun", kCharsetGb2312) + FontElement("Pinyin", kCharsetAnsi)));
  std::string text;
  while (text.size() < kTextPart) text += "\xB0\xA1";
  const std::uint32_t text_at = s.Place(text);
  const std::size_t parts = (2 * cells + kTextPart - 1) / kTextPart;
  const std::uint16_t story_text =
      s.Group(TextRecord::kType,
              std::vector<std::pair<std::uint16_t, std::uint32_t>>(parts, {kTextPart, text_at}));
  const auto story_bytes = static_cast<std::uint32_t>(parts * kTextPart);
  const std::uint16_t story_runs = s.Entry(
      CharacterRunRecord::kType, 1,
      s.Place(CharacterRunElement(static_cast<std::uint16_t>(story_bytes & 0xFFFF), 0, 120)));
  const std::uint16_t story_paragraphs =
      s.Entry(ParagraphRecord::kType, 1, s.Place(ParagraphElement(1, kAlignLeft)));
  const std::string record = PinyinRecord("ab");
  const auto record_size = static_cast<std::uint16_t>(record.size());
  const std::uint16_t pinyin_runs =
      s.Entry(CharacterRunRecord::kType, 1, s.Place(CharacterRunElement(record_size, 1, 50)));
  const std::uint16_t pinyin_paragraphs =
      s.Entry(ParagraphRecord::kType, 1, s.Place(ParagraphElement(record_size, kAlignCentre)));
  const std::uint32_t record_at = s.Place(record);
  std::string blocks = TextBlockElement(story_text, story_runs, story_paragraphs, 1);
  std::string shapes = TextShapeElement({0, 0, 1, 10}, 1);
  for (std::size_t j = 1; j <= pinyin; ++j) {
    const std::uint16_t own_text = s.Entry(TextRecord::kType, record_size, record_at);
    blocks += TextBlockElement(own_text, pinyin_runs, pinyin_paragraphs,
                               static_cast<std::uint32_t>(j + 1));
    const int top = static_cast<int>(288 * (j % 100)) - 100;
    shapes += TextShapeElement({-80, top, 320, top + 100}, static_cast<std::uint32_t>(j + 1));
  }
  s.Entry(TextBlockRecord::kType, static_cast<std::uint16_t>(pinyin + 1), s.Place(blocks));
  const std::uint16_t page_shapes =
      s.Entry(ShapeRecord::kType, static_cast<std::uint16_t>(pinyin + 1), s.Place(shapes));
  s.Entry(PageRecord::kType, 1, s.Place(PageElement(page_shapes)));
  return WriteCompoundFile("PageMaker", s.Finish()).value();
}

struct Size {
  std::size_t cells, pinyin;
};
constexpr Size kSizes[] = {{125000, 750}, {250000, 1500}, {500000, 3000}};

void BM_InspectCrafted(benchmark::State& state) {
  const Size size = kSizes[state.range(0)];
  const std::string file = CraftedDocument(size.cells, size.pinyin);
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
  for (const Size& size : kSizes) files.push_back(CraftedDocument(size.cells, size.pinyin));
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
    std::printf("%zu cells, %zu pinyin (%zu KB): %.0f ms", kSizes[i].cells, kSizes[i].pinyin,
                files[i].size() / 1024, best[i] * 1e3);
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
