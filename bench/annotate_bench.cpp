// The annotate run on a request of real size, against the plain algorithm and
// against the floor of reading and decoding the inputs and writing the
// document. Prints the timings and the two ratios at the end.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "base/file_io.h"
#include "base/gbk_codec.h"
#include "base/text_file.h"
#include "bench/bench_data.h"
#include "engine/glossa_engine.h"
#include "tests/engine/literal_algorithms.h"

namespace glossa::bench {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSections = 60000;

// The files of one run, as the command line takes them.
struct RunFiles {
  fs::path script;
  fs::path template_path;
  fs::path output;
};

struct Setup {
  Inputs inputs;
  fs::path dir;
  RunFiles files;
};

void Write(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

Setup& TheSetup() {
  static Setup* setup = [] {
    auto* s = new Setup;
    const std::size_t template_length = ShippedLayout().MinimumTemplateSize() + 4096;
    s->inputs = MakeInputs(kTextLimit, kSections, template_length, 7);
    s->dir = fs::temp_directory_path() / ("glossa-bench-" + std::to_string(::getpid()));
    fs::create_directories(s->dir);
    Write(s->dir / "RUBETA.DAT", s->inputs.script_bytes);
    Write(s->dir / "RUBETA.PRO", s->inputs.template_bytes);
    s->files = {s->dir / "RUBETA.DAT", s->dir / "RUBETA.PRO", s->dir / "PMOUTPUT.pm6"};
    return s;
  }();
  return *setup;
}

// One whole run as a front end makes it: read the script and the template,
// annotate in memory, write the document.
Result<std::size_t> AnnotateOnce(const RunFiles& files, std::u16string_view text) {
  Result<Script> script = LoadScript(files.script);
  if (!script.ok()) return script.status();
  Result<std::string> templ = LoadTemplate(files.template_path, ShippedLayout());
  if (!templ.ok()) return templ.status();
  Result<AnnotatedDocument> doc =
      AnnotateBytes(script.value(), templ.value(), ShippedLayout(), text, nullptr);
  if (!doc.ok()) return doc.status();
  if (Status s = WriteDocument(doc->bytes, files.output); !s.ok()) return s;
  return doc->report.counts.characters_placed;
}

void RunAnnotate(benchmark::State& state, const RunFiles& files) {
  const std::u16string& text = TheSetup().inputs.text;
  std::size_t placed = 0;
  for (auto _ : state) {
    Result<std::size_t> r = AnnotateOnce(files, text);
    if (!r.ok()) {
      state.SkipWithError(r.status().message().c_str());
      return;
    }
    placed = r.value();
  }
  state.counters["placed"] = static_cast<double>(placed);
}

void BM_Annotate(benchmark::State& state) { RunAnnotate(state, TheSetup().files); }

// The annotate call alone, with the script and the template already read.
void BM_AnnotateInMemory(benchmark::State& state) {
  const Setup& s = TheSetup();
  const Script script = Script::FromBytes(s.inputs.script_bytes);
  for (auto _ : state) {
    Result<AnnotatedDocument> doc =
        AnnotateBytes(script, s.inputs.template_bytes, ShippedLayout(), s.inputs.text, nullptr);
    benchmark::DoNotOptimize(doc.ok());
  }
}

// The same run with the plain pass and fill.
void BM_AnnotateLiteral(benchmark::State& state) {
  const Setup& s = TheSetup();
  for (auto _ : state) {
    const std::u16string script = ReadTextFile(s.files.script).value();
    literal::PassOutcome pass =
        literal::RunScriptPass(script, s.inputs.text.substr(0, kTextLimit), kWorkingTextLimit);
    const std::string templ = ReadFileBytes(s.files.template_path).value();
    literal::DocumentOutcome doc = literal::FillDocument(pass.work_text, templ, ShippedLayout());
    WriteDocument(doc.document, s.files.output);
  }
}

// Reading and decoding the script and the template and writing a document of
// the template's length: what any run has to do.
void FloorOnce(const RunFiles& files, const std::string& document) {
  Result<std::u16string> script = ReadTextFile(files.script);
  Result<std::string> templ = ReadFileBytes(files.template_path);
  benchmark::DoNotOptimize(script.value().data());
  benchmark::DoNotOptimize(gbk::Decode(templ.value()).data());
  WriteDocument(document, files.output);
}

void RunFloor(benchmark::State& state, const RunFiles& files) {
  const std::string document = ReadFileBytes(files.template_path).value();
  for (auto _ : state) FloorOnce(files, document);
}

// The floor and the run alternated, the best of each kept: a load that comes
// and goes on a shared machine then weighs on both alike, which a ratio of two
// separately measured means does not ensure.
double AlternatedRatio(const RunFiles& files, int rounds) {
  using Clock = std::chrono::steady_clock;
  const std::string document = ReadFileBytes(files.template_path).value();
  const std::u16string& text = TheSetup().inputs.text;
  double best_floor = 1e300;
  double best_run = 1e300;
  for (int i = 0; i < rounds; ++i) {
    const Clock::time_point t0 = Clock::now();
    FloorOnce(files, document);
    const Clock::time_point t1 = Clock::now();
    benchmark::DoNotOptimize(AnnotateOnce(files, text).ok());
    const Clock::time_point t2 = Clock::now();
    best_floor = std::min(best_floor, std::chrono::duration<double>(t1 - t0).count());
    best_run = std::min(best_run, std::chrono::duration<double>(t2 - t1).count());
  }
  return best_run / best_floor;
}

void BM_Floor(benchmark::State& state) { RunFloor(state, TheSetup().files); }

void BM_PassOnly(benchmark::State& state) {
  const Setup& s = TheSetup();
  const Script script = Script::FromBytes(s.inputs.script_bytes);
  const std::u16string text = s.inputs.text.substr(0, kTextLimit);
  std::size_t length = 0;
  for (auto _ : state) length = RunScriptPass(script, text, nullptr).work_text.size();
  state.counters["marked_up_length"] = static_cast<double>(length);
}

void BM_FillOnly(benchmark::State& state) {
  const Setup& s = TheSetup();
  const Script script = Script::FromBytes(s.inputs.script_bytes);
  const std::u16string marked = RunScriptPass(script, s.inputs.text, nullptr).work_text;
  const std::string& templ = s.inputs.template_bytes;
  const PlaceholderOffsets placeholders = FindPlaceholders(templ, ShippedLayout());
  for (auto _ : state) {
    benchmark::DoNotOptimize(FillTemplate(marked, templ, ShippedLayout(), placeholders, nullptr));
  }
}

// The shipped script and template, when they are there.
RunFiles ShippedDataFiles() {
  const fs::path data = GLOSSA_SOURCE_DATA_DIR;
  return {data / "RUBETA.DAT", data / "RUBETA.PRO", TheSetup().files.output};
}

void BM_AnnotateShippedData(benchmark::State& state) { RunAnnotate(state, ShippedDataFiles()); }
void BM_FloorShippedData(benchmark::State& state) { RunFloor(state, ShippedDataFiles()); }

// Keeps the best mean real time of each benchmark over its repetitions for
// the closing figures: on a shared machine the other processes only ever add
// time, so the best repetition is the steadiest figure.
class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        const std::string& name = run.run_name.function_name;
        const double t = run.GetAdjustedRealTime();
        if (!ms.count(name) || t < ms[name]) ms[name] = t;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> ms;
};

}  // namespace
}  // namespace glossa::bench

using glossa::bench::BM_Annotate;
using glossa::bench::BM_AnnotateInMemory;
using glossa::bench::BM_AnnotateLiteral;
using glossa::bench::BM_AnnotateShippedData;
using glossa::bench::BM_FillOnly;
using glossa::bench::BM_Floor;
using glossa::bench::BM_PassOnly;

BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Annotate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnnotateInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnnotateLiteral)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const fs::path data = GLOSSA_SOURCE_DATA_DIR;
  if (fs::exists(data / "RUBETA.DAT") && fs::exists(data / "RUBETA.PRO")) {
    benchmark::RegisterBenchmark("BM_FloorShippedData", glossa::bench::BM_FloorShippedData)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_AnnotateShippedData", BM_AnnotateShippedData)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::Initialize(&argc, argv);
  glossa::bench::Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  const auto& ms = reporter.ms;
  const glossa::bench::Setup& s = glossa::bench::TheSetup();
  std::printf("\ntext %zu characters, script %zu sections (%zu bytes), template %zu bytes\n",
              s.inputs.text.size(), s.inputs.sections, s.inputs.script_bytes.size(),
              s.inputs.template_bytes.size());
  if (ms.count("BM_Annotate") && ms.count("BM_AnnotateLiteral")) {
    std::printf("plain algorithm / annotate: %.0fx (target at least 100x)\n",
                ms.at("BM_AnnotateLiteral") / ms.at("BM_Annotate"));
  }
  if (ms.count("BM_Annotate") && ms.count("BM_Floor")) {
    std::printf("annotate / floor: %.2fx (target at most 3x)\n",
                ms.at("BM_Annotate") / ms.at("BM_Floor"));
  }
  if (ms.count("BM_AnnotateShippedData") && ms.count("BM_FloorShippedData")) {
    std::printf("shipped data: annotate / floor: %.2fx (target at most 3x)\n",
                ms.at("BM_AnnotateShippedData") / ms.at("BM_FloorShippedData"));
  }
  constexpr int kRounds = 15;
  std::printf("annotate / floor, alternated, best of %d: %.2fx (target at most 3x)\n", kRounds,
              glossa::bench::AlternatedRatio(s.files, kRounds));
  if (fs::exists(data / "RUBETA.DAT") && fs::exists(data / "RUBETA.PRO")) {
    std::printf("shipped data: annotate / floor, alternated, best of %d: %.2fx\n", kRounds,
                glossa::bench::AlternatedRatio(glossa::bench::ShippedDataFiles(), kRounds));
  }
  std::error_code ignored;
  fs::remove_all(s.dir, ignored);
  return 0;
}
