// The targets of a run's cost, each measured and printed with its figure:
//  - a whole glossa-annotate process on the 4700-character benchmark text with
//    the shipped script and template and a warm cache, against the I/O floor
//    of reading the template and writing a document (the shell's
//    `cat RUBETA.PRO > /dev/null; cp RUBETA.PRO out.pm6`), the two alternated
//    on this shared machine, at most 1.5 times;
//  - the same process against the plain algorithm on the same input, at least
//    1000 times faster;
//  - the warm annotate call in the process (script compiled and mapped,
//    template indexed), at most 1 ms, and the pass alone, at most 0.5 ms;
//  - the peak memory of the process, at most 24 MB;
//  - the pass over generated dictionary-like scripts of 10,000, 60,000 and
//    131,072 sections and texts of 100, 1000 and 4700 characters, once with
//    scripts whose further sections touch the text and once with further
//    sections that cannot (their characters are nowhere in it).
// The benchmark text is MakeInputs' text (bench_data.h), in UTF-8 for the
// command line. Compiled scripts are kept in a cache folder of the run's own.
// GLOSSA_ANNOTATE names another glossa-annotate to run than the one beside
// this program.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/file_io.h"
#include "base/gbk_codec.h"
#include "base/user_text.h"
#include "bench/bench_data.h"
#include "engine/glossa_engine.h"
#include "tests/engine/literal_algorithms.h"

extern char** environ;

namespace glossa::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct Setup {
  fs::path dir;
  fs::path script = fs::path(GLOSSA_SOURCE_DATA_DIR) / "RUBETA.DAT";
  fs::path template_path = fs::path(GLOSSA_SOURCE_DATA_DIR) / "RUBETA.PRO";
  fs::path text_file;
  fs::path program;
  std::u16string text;
  std::u16string prose;  // bench/prose.txt
  Script shipped;
  IndexedTemplate indexed;
  std::shared_ptr<const IndexedTemplate> shared;  // the same, as a batch shares it
};

// The run's folder, made at the first call, with the run's own cache set for
// this process and the programs it starts.
const fs::path& BenchDir() {
  static const fs::path* dir = [] {
    char pattern[] = "/tmp/glossa-bench-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) std::abort();
    auto* d = new fs::path(pattern);
    ::setenv("XDG_CACHE_HOME", (*d / "cache").c_str(), 1);
    return d;
  }();
  return *dir;
}

Setup& TheSetup() {
  static Setup* setup = [] {
    auto* s = new Setup;
    s->dir = BenchDir();
    s->text = MakeInputs(kTextLimit, 60000, ShippedLayout().MinimumTemplateSize(), 7).text;
    s->text_file = s->dir / "text.txt";
    if (!WriteFileAtomically(s->text_file, ToUtf8(s->text)).ok()) std::abort();
    const char* program = std::getenv("GLOSSA_ANNOTATE");
    s->program = program != nullptr
                     ? fs::path(program)
                     : fs::read_symlink("/proc/self/exe").parent_path() / "glossa-annotate";
    s->shipped = LoadScript(s->script).value();
    s->indexed = IndexTemplate(ReadFileBytes(s->template_path).value(), ShippedLayout()).value();
    s->shared = std::make_shared<const IndexedTemplate>(s->indexed);
    s->prose = DecodeUserText(ReadFileBytes(fs::path(GLOSSA_BENCH_DIR) / "prose.txt").value())
                   .value()
                   .text;
    return s;
  }();
  return *setup;
}

struct ProcessRun {
  double seconds = 0;
  long max_rss_kb = 0;
  int status = 0;
};

// Runs programs to their end, as the shell would, and reads each one's peak
// memory. The programs are started by a small process forked before this one
// has loaded anything: a child started straight from here would count this
// process's own pages at its exec (the peak of the memory it left) in its
// peak. Requests are NUL-separated arguments after their length; the answer
// is a ProcessRun.
class Launcher {
 public:
  Launcher() {
    int to_child[2], from_child[2];
    if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) std::abort();
    pid_ = ::fork();
    if (pid_ < 0) std::abort();
    if (pid_ == 0) {
      ::close(to_child[1]);
      ::close(from_child[0]);
      Serve(to_child[0], from_child[1]);
      ::_exit(0);
    }
    ::close(to_child[0]);
    ::close(from_child[1]);
    requests_ = to_child[1];
    answers_ = from_child[0];
  }
  ~Launcher() {
    ::close(requests_);
    ::close(answers_);
    ::waitpid(pid_, nullptr, 0);
  }

  ProcessRun Run(const std::vector<std::string>& args) {
    std::string request;
    for (const std::string& a : args) request += a + '\0';
    const std::uint64_t length = request.size();
    ProcessRun run;
    run.status = -1;
    if (!WriteAll(requests_, &length, sizeof length) ||
        !WriteAll(requests_, request.data(), request.size()) ||
        !ReadAll(answers_, &run, sizeof run)) {
      run.status = -1;
    }
    return run;
  }

 private:
  static bool WriteAll(int fd, const void* data, std::size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
      const ssize_t n = ::write(fd, p, size);
      if (n <= 0) return false;
      p += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }
  static bool ReadAll(int fd, void* data, std::size_t size) {
    char* p = static_cast<char*>(data);
    while (size > 0) {
      const ssize_t n = ::read(fd, p, size);
      if (n <= 0) return false;
      p += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }
  static void Serve(int requests, int answers) {
    std::uint64_t length = 0;
    while (ReadAll(requests, &length, sizeof length)) {
      std::string request(length, '\0');
      if (!ReadAll(requests, request.data(), request.size())) return;
      std::vector<char*> argv;
      for (std::size_t at = 0; at < request.size(); at = request.find('\0', at) + 1) {
        argv.push_back(request.data() + at);
      }
      argv.push_back(nullptr);
      ProcessRun run;
      const Clock::time_point start = Clock::now();
      pid_t pid = 0;
      if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        run.status = -1;
      } else {
        struct rusage usage {};
        ::wait4(pid, &run.status, 0, &usage);
        run.seconds = Seconds(Clock::now() - start);
        run.max_rss_kb = usage.ru_maxrss;
      }
      if (!WriteAll(answers, &run, sizeof run)) return;
    }
  }

  pid_t pid_ = -1;
  int requests_ = -1;
  int answers_ = -1;
};

// One document (--single; with `flow`, the text running on, as the plain
// algorithm fills it), or with `single` false as many as the text takes.
std::vector<std::string> ProcessArgs(const fs::path& output, bool flow = false,
                                     const fs::path& text = {}, bool single = true) {
  const Setup& s = TheSetup();
  std::vector<std::string> args = {s.program.string(), "-q"};
  if (single) args.push_back("--single");
  if (flow) args.push_back("--flow");
  for (const std::string& a :
       {std::string("--script"), s.script.string(), std::string("--template"),
        s.template_path.string(), (text.empty() ? s.text_file : text).string(), std::string("-o"),
        output.string()}) {
    args.push_back(a);
  }
  return args;
}

// The floor: read the template, copy it to a document. The durable floor
// also syncs the copy to the disk, as the command line does with what it
// writes (the document, then its folder).
std::vector<std::string> FloorArgs(const fs::path& output, bool durable) {
  const Setup& s = TheSetup();
  return {"/bin/sh", "-c",
          durable ? "cat \"$0\" > /dev/null; cp \"$0\" \"$1\"; sync \"$1\" \"$(dirname \"$1\")\""
                  : "cat \"$0\" > /dev/null; cp \"$0\" \"$1\"",
          s.template_path.string(), output.string()};
}

// The floor of a run that writes `count` documents: read the template, copy
// it to that many files and sync them and their folder.
std::vector<std::string> SeriesFloorArgs(const fs::path& folder, std::size_t count) {
  const Setup& s = TheSetup();
  return {"/bin/sh",
          "-c",
          "cat \"$0\" > /dev/null; i=0; while [ $i -lt $2 ]; do i=$((i+1)); "
          "cp \"$0\" \"$1/$i.pm6\"; done; sync \"$1\"/*.pm6 \"$1\"",
          s.template_path.string(),
          folder.string(),
          std::to_string(count)};
}

// --- in the process -----------------------------------------------------------

void BM_AnnotateWarm(benchmark::State& state) {
  const Setup& s = TheSetup();
  std::size_t placed = 0;
  for (auto _ : state) {
    Result<AnnotatedDocument> doc =
        AnnotateBytes(s.shipped, s.indexed, ShippedLayout(), s.text, nullptr);
    placed = doc->report.counts.characters_placed;
    benchmark::DoNotOptimize(doc->bytes.data());
  }
  state.counters["placed"] = static_cast<double>(placed);
}

void BM_PassWarm(benchmark::State& state) {
  const Setup& s = TheSetup();
  ScriptPassResult pass;
  for (auto _ : state) pass = RunScriptPass(s.shipped, s.text, nullptr);
  state.counters["visited"] = static_cast<double>(pass.sections_visited);
  state.counters["units"] = static_cast<double>(pass.work_text.size());
}

void BM_FillWarm(benchmark::State& state) {
  const Setup& s = TheSetup();
  const std::u16string marked = RunScriptPass(s.shipped, s.text, nullptr).work_text;
  for (auto _ : state) {
    FillResult fill =
        FillTemplate(marked, s.indexed.bytes, ShippedLayout(), s.indexed.placeholders, nullptr);
    benchmark::DoNotOptimize(fill.document.data());
  }
}

// The real prose of bench/prose.txt: the pass over the whole text, in its
// pieces, and the whole call with its line breaks as rows, in as many
// documents as it takes.
void BM_PassProse(benchmark::State& state) {
  const Setup& s = TheSetup();
  for (auto _ : state) benchmark::DoNotOptimize(MarkUp(s.shipped, s.prose)->marked_up.size());
}

void BM_AnnotateDocumentsProse(benchmark::State& state) {
  const Setup& s = TheSetup();
  std::size_t documents = 0;
  for (auto _ : state) {
    Result<AnnotatedDocuments> run =
        AnnotateDocuments(s.shipped, s.shared, ShippedLayout(), s.prose, {}, nullptr);
    documents = run->documents.size();
  }
  state.counters["documents"] = static_cast<double>(documents);
}

// `length` units of the prose, again and again.
std::u16string Repeated(std::u16string_view text, std::size_t length) {
  std::u16string out;
  out.reserve(length);
  while (out.size() < length) out.append(text.substr(0, length - out.size()));
  return out;
}

// A long text: the prose repeated to `length` units (kind 0), or lines of
// ASCII prose (kind 1).
std::u16string LongText(std::size_t length, int kind) {
  static constexpr std::u16string_view kAscii =
      u"The quick brown fox jumps over the lazy dog, again and again: 1, 2, 3.\n";
  return Repeated(kind == 0 ? std::u16string_view(TheSetup().prose) : kAscii, length);
}

// A run over a long text, as many documents as it takes; the time per unit
// shows whether the cost follows the text.
void BM_AnnotateLong(benchmark::State& state) {
  const Setup& s = TheSetup();
  const std::u16string text =
      LongText(static_cast<std::size_t>(state.range(0)), static_cast<int>(state.range(1)));
  std::size_t documents = 0;
  for (auto _ : state) {
    Result<AnnotatedDocuments> run =
        AnnotateDocuments(s.shipped, s.shared, ShippedLayout(), text, {}, nullptr);
    documents = run->documents.size();
  }
  state.counters["documents"] = static_cast<double>(documents);
  state.counters["us_per_unit"] = benchmark::Counter(
      static_cast<double>(text.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The units of 1 MB of UTF-8: the prose's Chinese takes three bytes a
// character, ASCII one.
constexpr std::size_t kMegabyte = 1 << 20;
constexpr long kLongTexts[][2] = {
    {4700, 0}, {47000, 0}, {470000, 0}, {kMegabyte / 3, 0}, {kMegabyte, 1}};

void LongArgs(benchmark::internal::Benchmark* b) {
  for (const auto& args : kLongTexts) b->Args({args[0], args[1]});
  b->ArgNames({"units", "ascii"});
}

// What a run pays to have its script: the file hashed, the image mapped and
// checked.
void BM_LoadScriptWarm(benchmark::State& state) {
  const Setup& s = TheSetup();
  for (auto _ : state) benchmark::DoNotOptimize(LoadScript(s.script).ok());
}

// --- the curve ------------------------------------------------------------------

constexpr std::size_t kCurveSections[] = {10000, 60000, 131072};
constexpr std::size_t kCurveTexts[] = {100, 1000, kTextLimit};

// Scripts by size: whose further sections touch the text (true), or not.
const Script& CurveScript(std::size_t sections, bool touching) {
  static std::map<std::pair<std::size_t, bool>, Script>* scripts =
      new std::map<std::pair<std::size_t, bool>, Script>;
  Script& script = (*scripts)[{sections, touching}];
  if (script.size() == 0) {
    const std::size_t base = touching ? sections : kCurveSections[0];
    std::string bytes =
        MakeInputs(100, base, ShippedLayout().MinimumTemplateSize(), 7).script_bytes;
    if (!touching) bytes += PaddingSections(sections - base, 11);
    script = Script::FromBytes(bytes);
  }
  return script;
}

// The texts of the curve: the start of the text of the 10,000-section script.
std::u16string CurveText(std::size_t length) {
  static const std::u16string text =
      MakeInputs(kTextLimit, kCurveSections[0], ShippedLayout().MinimumTemplateSize(), 7).text;
  return text.substr(0, length);
}

void BM_PassCurve(benchmark::State& state) {
  const Script& script = CurveScript(static_cast<std::size_t>(state.range(0)), state.range(2) != 0);
  const std::u16string text = CurveText(static_cast<std::size_t>(state.range(1)));
  ScriptPassResult pass;
  for (auto _ : state) pass = RunScriptPass(script, text, nullptr);
  state.counters["visited"] = static_cast<double>(pass.sections_visited);
}

void CurveArgs(benchmark::internal::Benchmark* b) {
  for (int touching : {1, 0}) {
    for (std::size_t sections : kCurveSections) {
      for (std::size_t text : kCurveTexts) {
        b->Args({static_cast<long>(sections), static_cast<long>(text), touching});
      }
    }
  }
  b->ArgNames({"sections", "text", "touching"});
}

// A run's name without its namespace and its options: "BM_PassWarm",
// "BM_PassCurve/sections:10000/text:100/touching:1".
std::string NameOf(const benchmark::BenchmarkReporter::Run& run) {
  const std::string& function = run.run_name.function_name;
  const std::size_t colons = function.rfind("::");
  std::string name = colons == std::string::npos ? function : function.substr(colons + 2);
  if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
  return name;
}

// Keeps the best mean time of each benchmark over its repetitions: on a
// shared machine the other processes only ever add time.
class Reporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
        const std::string name = NameOf(run);
        const double t = run.GetAdjustedRealTime();  // in the benchmark's unit
        if (!ms.count(name) || t < ms[name]) ms[name] = t;
        visited[name] = run.counters.count("visited") ? run.counters.at("visited").value : 0;
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> ms;
  std::map<std::string, double> visited;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// A word list of `entries` entries of two and three characters of the
// first level of GB2312, which the benchmark text draws on, each with a
// reading for every character.
std::string WordList(std::size_t entries) {
  static constexpr const char* kSyllables[] = {"zhong1", "guo2", "ren2",  "hao3", "shi4",
                                               "de5",    "lv4",  "xing2", "hang2"};
  std::string list = "# a generated list\n";
  unsigned state = 12345;
  const auto next = [&state] { return state = state * 1103515245u + 12345u; };
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t length = 2 + (next() >> 16) % 2;
    std::string word, readings;
    for (std::size_t k = 0; k < length; ++k) {
      const char gb2312[2] = {static_cast<char>(0xB0 + (next() >> 16) % 40),
                              static_cast<char>(0xA1 + (next() >> 16) % 94)};
      word += ToUtf8(gbk::Decode(std::string_view(gb2312, 2)));
      readings += std::string(" ") + kSyllables[(next() >> 16) % 9];
    }
    list += word + readings + "\n";
  }
  return list;
}

// The whole process with the user's word lists: none, an empty one and one of
// 10,000 entries, alternated, each with its image cached by a first run.
void PrintWordListFigures(Launcher& launcher, const Setup& s) {
  const fs::path empty = s.dir / "empty-words.txt";
  const fs::path many = s.dir / "words-10000.txt";
  if (!WriteFileAtomically(empty, "").ok() || !WriteFileAtomically(many, WordList(10000)).ok()) {
    return;
  }
  const auto args = [&](const fs::path* list) {
    std::vector<std::string> a = ProcessArgs(s.dir / "words.pm6");
    a.push_back("--no-user-words");
    if (list != nullptr) {
      a.push_back("--words");
      a.push_back(list->string());
    }
    return a;
  };
  const fs::path* cases[] = {nullptr, &empty, &many};
  for (const fs::path* list : cases) {
    if (launcher.Run(args(list)).status != 0) {
      std::fprintf(stderr, "the run with a word list failed\n");
      return;
    }
  }
  constexpr int kRounds = 31;
  std::vector<double> seconds[3];
  for (int i = 0; i < kRounds; ++i) {
    for (int c = 0; c < 3; ++c) seconds[c].push_back(launcher.Run(args(cases[c])).seconds);
  }
  const auto best = [&](int c) { return *std::min_element(seconds[c].begin(), seconds[c].end()); };
  std::printf(
      "\nwhole process with the user's words, best of %d alternated (median): no list %.2f ms "
      "(%.2f), an empty list %.2f ms (%.2f), 10,000 entries %.2f ms (%.2f): %.2fx and %.2fx of "
      "no list (target at most 1.1x)\n",
      kRounds, 1000 * best(0), 1000 * Median(seconds[0]), 1000 * best(1), 1000 * Median(seconds[1]),
      1000 * best(2), 1000 * Median(seconds[2]), best(1) / best(0), best(2) / best(0));
}

}  // namespace
}  // namespace glossa::bench

BENCHMARK(glossa::bench::BM_AnnotateWarm)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(glossa::bench::BM_PassWarm)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(glossa::bench::BM_FillWarm)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(glossa::bench::BM_LoadScriptWarm)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(glossa::bench::BM_PassProse)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(glossa::bench::BM_AnnotateDocumentsProse)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(glossa::bench::BM_AnnotateLong)
    ->Apply(glossa::bench::LongArgs)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(glossa::bench::BM_PassCurve)
    ->Apply(glossa::bench::CurveArgs)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  using namespace glossa;
  using namespace glossa::bench;
  namespace fs = std::filesystem;
  BenchDir();  // before the first script is loaded: its cache is the run's
  Launcher launcher;
  const Setup& s = TheSetup();
  benchmark::Initialize(&argc, argv);
  Reporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();

  // The whole process against the floor, alternated: a cold run first, which
  // fills the cache, then rounds of the floor and the process in turn.
  const fs::path out = s.dir / "out.pm6";
  // The setup's own loading filled the cache; the cold run finds it empty.
  std::error_code emptied;
  fs::remove_all(s.dir / "cache", emptied);
  const ProcessRun cold = launcher.Run(ProcessArgs(out));
  if (cold.status != 0) {
    std::fprintf(stderr, "%s failed: %d\n", s.program.c_str(), cold.status);
    return 1;
  }
  constexpr int kRounds = 31;
  std::vector<double> floor, durable_floor, process, flow_process;
  long rss_kb = 0;
  for (int i = 0; i < kRounds; ++i) {
    floor.push_back(launcher.Run(FloorArgs(s.dir / "floor.pm6", false)).seconds);
    const ProcessRun run = launcher.Run(ProcessArgs(out));
    process.push_back(run.seconds);
    rss_kb = std::max(rss_kb, run.max_rss_kb);
    durable_floor.push_back(launcher.Run(FloorArgs(s.dir / "floor.pm6", true)).seconds);
    flow_process.push_back(launcher.Run(ProcessArgs(out, true)).seconds);
  }
  // The prose as a whole run (its line breaks as rows: five documents)
  // against the floor of writing as many documents durably, alternated.
  const fs::path prose_file = s.dir / "prose.txt";
  const fs::path series_folder = s.dir / "series";
  if (!WriteFileAtomically(prose_file, ToUtf8(s.prose)).ok()) return 1;
  const std::size_t prose_documents =
      AnnotateDocuments(s.shipped, s.shared, ShippedLayout(), s.prose, {}, nullptr)
          ->documents.size();
  std::vector<double> series_run, series_floor;
  for (int i = 0; i < kRounds; ++i) {
    std::error_code ec;
    fs::remove_all(series_folder, ec);
    fs::create_directory(series_folder, ec);
    const ProcessRun run =
        launcher.Run(ProcessArgs(series_folder / "prose.pm6", false, prose_file, false));
    if (run.status != 0) return 1;
    series_run.push_back(run.seconds);
    fs::remove_all(series_folder, ec);
    fs::create_directory(series_folder, ec);
    series_floor.push_back(launcher.Run(SeriesFloorArgs(series_folder, prose_documents)).seconds);
  }
  const double best_floor = *std::min_element(floor.begin(), floor.end());
  const double best_durable = *std::min_element(durable_floor.begin(), durable_floor.end());
  const double best_process = *std::min_element(process.begin(), process.end());
  const double best_flow = *std::min_element(flow_process.begin(), flow_process.end());

  // Long texts as processes, each alternated with the floor of writing as
  // many documents: the prose to 470,000 units, and 1 MB of Chinese and of
  // ASCII text.
  struct LongRun {
    const char* name;
    std::size_t units;
    int kind;
    double best = 1e9, floor = 1e9;
    long rss_kb = 0;
    std::size_t documents = 0;
  };
  LongRun long_runs[] = {{"prose, 470,000 units", 470000, 0},
                         {"1 MB of Chinese", kMegabyte / 3, 0},
                         {"1 MB of ASCII", kMegabyte, 1}};
  for (LongRun& r : long_runs) {
    const fs::path text = s.dir / "long.txt";
    const fs::path folder = s.dir / "long";
    if (!WriteFileAtomically(text, ToUtf8(LongText(r.units, r.kind))).ok()) return 1;
    r.documents = AnnotateDocuments(s.shipped, s.shared, ShippedLayout(),
                                    DecodeUserText(ReadFileBytes(text).value())->text, {}, nullptr)
                      ->documents.size();
    for (int i = 0; i < 3; ++i) {
      std::error_code ec;
      fs::remove_all(folder, ec);
      fs::create_directory(folder, ec);
      const ProcessRun run = launcher.Run(ProcessArgs(folder / "out.pm6", false, text, false));
      if (run.status != 0) return 1;
      r.best = std::min(r.best, run.seconds);
      r.rss_kb = std::max(r.rss_kb, run.max_rss_kb);
      fs::remove_all(folder, ec);
      fs::create_directory(folder, ec);
      r.floor = std::min(r.floor, launcher.Run(SeriesFloorArgs(folder, r.documents)).seconds);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
  }

  // The plain algorithm on the same input, once: it takes many seconds.
  const Clock::time_point literal_start = Clock::now();
  {
    const std::u16string script_text = gbk::Decode(ReadFileBytes(s.script).value());
    literal::PassOutcome pass =
        literal::RunScriptPass(script_text, s.text.substr(0, kTextLimit), kWorkingTextLimit);
    literal::DocumentOutcome doc =
        literal::FillDocument(pass.work_text, s.indexed.bytes, ShippedLayout());
    if (!WriteDocument(doc.document, s.dir / "literal.pm6").ok()) return 1;
  }
  const double literal_seconds = Seconds(Clock::now() - literal_start);

  const auto& ms = reporter.ms;
  const auto get = [&ms](const std::string& name) { return ms.count(name) ? ms.at(name) : 0.0; };
  std::printf(
      "\nbenchmark text: %zu characters; shipped script: %zu sections; template: %zu bytes\n",
      s.text.size(), s.shipped.size(), s.indexed.bytes.size());
  std::printf("%s\n\n", s.program.c_str());
  std::printf("whole process, warm cache, best of %d alternated: %.2f ms; I/O floor %.2f ms\n",
              kRounds, 1000 * best_process, 1000 * best_floor);
  std::printf("  process / floor: %.2fx best, %.2fx median (target at most 1.5x)\n",
              best_process / best_floor, Median(process) / Median(floor));
  std::printf(
      "  against the floor that also syncs its copy, as the command line does (%.2f ms): "
      "%.2fx best, %.2fx median\n",
      1000 * best_durable, best_process / best_durable, Median(process) / Median(durable_floor));
  const auto range = [](const std::vector<double>& v) {
    return std::pair(1000 * *std::min_element(v.begin(), v.end()),
                     1000 * *std::max_element(v.begin(), v.end()));
  };
  std::printf(
      "  --single: median %.2f ms (%.2f-%.2f) against the synced floor's %.2f ms (%.2f-%.2f): "
      "%.2fx (target at most 1.5x)\n",
      1000 * Median(process), range(process).first, range(process).second,
      1000 * Median(durable_floor), range(durable_floor).first, range(durable_floor).second,
      Median(process) / Median(durable_floor));
  std::printf(
      "the prose as a run of %zu documents, alternated with the floor of writing them synced: "
      "median %.2f ms (%.2f-%.2f) against %.2f ms (%.2f-%.2f): %.2fx median, %.2fx best "
      "(target at most 1.25x)\n",
      prose_documents, 1000 * Median(series_run), range(series_run).first, range(series_run).second,
      1000 * Median(series_floor), range(series_floor).first, range(series_floor).second,
      Median(series_run) / Median(series_floor),
      range(series_run).first / range(series_floor).first);
  std::printf("  first run after an edit (cache compiled): %.1f ms, peak memory %.1f MB\n",
              1000 * cold.seconds, static_cast<double>(cold.max_rss_kb) / 1024);
  std::printf(
      "plain algorithm on the same input: %.1f s; a --single --flow process (%.2f ms, the "
      "same work) is %.0fx faster (target at least 1000x)\n",
      literal_seconds, 1000 * best_flow, literal_seconds / best_flow);
  std::printf("warm in-process annotate: %.3f ms (target at most 1 ms)\n", get("BM_AnnotateWarm"));
  std::printf(
      "  the pass alone: %.3f ms (target at most 0.5 ms), the fill %.3f ms, loading the "
      "script %.3f ms\n",
      get("BM_PassWarm"), get("BM_FillWarm"), get("BM_LoadScriptWarm"));
  std::printf("peak memory of a warm run: %.1f MB (target at most 24 MB)\n",
              static_cast<double>(rss_kb) / 1024);
  std::printf(
      "\nreal prose (bench/prose.txt, %zu units): the pass %.3f ms (target at most 0.8 ms), "
      "AnnotateDocuments %.3f ms (target at most 1.5 ms)\n",
      s.prose.size(), get("BM_PassProse"), get("BM_AnnotateDocumentsProse"));
  std::printf("\nlong texts in the process (AnnotateDocuments, every document):\n");
  double per_unit_4700 = 0;
  for (const auto& args : kLongTexts) {
    const std::string name =
        "BM_AnnotateLong/units:" + std::to_string(args[0]) + "/ascii:" + std::to_string(args[1]);
    const double per_unit = 1000 * get(name) / static_cast<double>(args[0]);  // us
    if (args[0] == 4700) per_unit_4700 = per_unit;
    std::printf("  %7ld units%s: %9.3f ms, %.3f us a unit (%.2fx that at 4,700)\n", args[0],
                args[1] != 0 ? " of ASCII" : "", get(name), per_unit, per_unit / per_unit_4700);
  }
  std::printf("  target: at 470,000 units within 1.3x the time a unit at 4,700\n");
  std::printf("long texts as processes, every document written, best of 3 alternated:\n");
  for (const LongRun& r : long_runs) {
    std::printf(
        "  %-22s %4zu documents: %.2f s, floor of writing them %.2f s (%.2fx), peak %.1f MB\n",
        r.name, r.documents, r.best, r.floor, r.best / r.floor,
        static_cast<double>(r.rss_kb) / 1024);
  }
  std::printf("  targets: 1 MB at most 1 s; peak at 470,000 units at most 64 MiB\n");
  for (int touching : {1, 0}) {
    std::printf(
        "\npass by script and text size, ms (sections visited), further sections %s the "
        "text:\n%10s",
        touching != 0 ? "touching" : "never touching", "sections");
    for (std::size_t text : kCurveTexts) std::printf("  %14zu ch", text);
    std::printf("\n");
    for (std::size_t sections : kCurveSections) {
      std::printf("%10zu", sections);
      for (std::size_t text : kCurveTexts) {
        const std::string name = "BM_PassCurve/sections:" + std::to_string(sections) +
                                 "/text:" + std::to_string(text) +
                                 "/touching:" + std::to_string(touching);
        std::printf("  %8.3f (%5.0f)", get(name), reporter.visited[name]);
      }
      std::printf("\n");
    }
  }
  PrintWordListFigures(launcher, s);
  std::error_code ignored;
  fs::remove_all(s.dir, ignored);
  return 0;
}
