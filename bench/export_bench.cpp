// The DOCX and ODT exports against the HTML export of the same pages: each
// may cost at most 1.5 times the HTML. The pages are those of a 6,000-
// character text (the sample's poems over and over) in each shipped
// template, read once from the engine's documents; each export is timed from
// the pages to the whole file's bytes. The three are alternated, the best of
// each kept, so that a shared machine's load weighs on all alike.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "render/cell_pages.h"
#include "render/document_exports.h"
#include "render/html_pages.h"
#include "tests/render/shipped_documents.h"

namespace glossa::bench {
namespace {

constexpr std::size_t kCharacters = 6000;
const char* const kTemplates[] = {render_test::kStandardTemplate, render_test::kLargePrintTemplate};

std::vector<std::vector<render::CellPages>> the_pages;  // for each template

std::vector<render::CellPages> PagesIn(const char* template_file) {
  std::vector<render::CellPages> pages;
  Result<std::u16string> text = render_test::LongText(kCharacters);
  Result<std::vector<std::string>> documents =
      text.ok() ? render_test::ShippedDocuments(text.value(), template_file) : text.status();
  if (!documents.ok()) {
    std::fprintf(stderr, "%s\n", documents.status().message().c_str());
    return pages;
  }
  for (const std::string& document : documents.value()) {
    Result<render::CellPages> read = render::ReadCellPages(document);
    if (read.ok()) pages.push_back(std::move(read.value()));
  }
  return pages;
}

std::size_t Html(const std::vector<render::CellPages>& pages) {
  return render::PagesAsHtml(pages, "bench").size();
}
std::size_t Docx(const std::vector<render::CellPages>& pages) {
  Result<std::string> bytes = render::PagesAsDocx(pages, "bench");
  return bytes.ok() ? bytes->size() : 0;
}
std::size_t Odt(const std::vector<render::CellPages>& pages) {
  Result<std::string> bytes = render::PagesAsOdt(pages, "bench");
  return bytes.ok() ? bytes->size() : 0;
}

struct Export {
  const char* name;
  std::size_t (*write)(const std::vector<render::CellPages>&);
};
constexpr Export kExports[] = {{"HTML", Html}, {"DOCX", Docx}, {"ODT", Odt}};

void BM_Export(benchmark::State& state) {
  const Export& e = kExports[state.range(0)];
  const std::vector<render::CellPages>& pages = the_pages[state.range(1)];
  std::size_t bytes = 0;
  for (auto _ : state) benchmark::DoNotOptimize(bytes = e.write(pages));
  state.SetLabel(std::string(e.name) + ", " + kTemplates[state.range(1)]);
  state.counters["file_kb"] = static_cast<double>(bytes) / 1024;
}

void PrintRatios(int rounds) {
  using Clock = std::chrono::steady_clock;
  for (std::size_t t = 0; t < std::size(kTemplates); ++t) {
    double best[std::size(kExports)];
    std::fill(std::begin(best), std::end(best), 1e300);
    std::size_t sizes[std::size(kExports)] = {};
    for (int r = 0; r < rounds; ++r) {
      for (std::size_t e = 0; e < std::size(kExports); ++e) {
        const Clock::time_point t0 = Clock::now();
        sizes[e] = kExports[e].write(the_pages[t]);
        best[e] = std::min(best[e], std::chrono::duration<double>(Clock::now() - t0).count());
      }
    }
    std::printf("%s, %zu documents:", kTemplates[t], the_pages[t].size());
    for (std::size_t e = 0; e < std::size(kExports); ++e) {
      std::printf(" %s %.2f ms (%zu KB)", kExports[e].name, best[e] * 1e3, sizes[e] / 1024);
      if (e > 0) std::printf(" = %.2fx", best[e] / best[0]);
      std::printf(e + 1 < std::size(kExports) ? ";" : "\n");
    }
  }
  std::printf("(alternated, best of %d; target: each export at most 1.5x the HTML)\n", rounds);
}

}  // namespace
}  // namespace glossa::bench

BENCHMARK(glossa::bench::BM_Export)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  for (const char* t : glossa::bench::kTemplates) {
    glossa::bench::the_pages.push_back(glossa::bench::PagesIn(t));
    if (glossa::bench::the_pages.back().empty()) return 1;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  glossa::bench::PrintRatios(21);
  return 0;
}
