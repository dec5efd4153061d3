// The window's annotate against the engine's own run on the same files: the
// main window's command (reading the text box, driving the progress bar,
// showing the closing message) may cost at most 1.2 times what the engine
// costs for reading the script and the template, annotating and writing the
// document. Runs on Qt's offscreen platform; message boxes are answered at
// once.
#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "base/file_io.h"
#include "base/user_text.h"
#include "engine/cache_folder.h"
#include "forms/main_window.h"
#include "job/job.h"
#include "platform/qt/fs_path.h"
#include "platform/qt/message_box.h"
#include "platform/qt/rich_text_box.h"

namespace glossa::bench {
namespace {

namespace fs = std::filesystem;

class ClosingAtOnce final : public MessageAnswerer {
 public:
  void answer(const MessageRequest& request) override { last = request.text; }
  bool ask(const QuestionRequest&) override { return true; }
  QString last;
};

// An application folder with the shipped script and template, a save folder
// and the main window over it, its box holding a text of the run's length.
struct Setup {
  QTemporaryDir dir;
  AppState state;
  std::unique_ptr<MainWindow> window;
  QAction* annotate = nullptr;
  std::u16string text;
  fs::path output;

  Setup() {
    const fs::path data = GLOSSA_SOURCE_DATA_DIR;
    const QString app = dir.path();
    QDir(app).mkpath(QStringLiteral("data"));
    QDir(app).mkpath(QStringLiteral("save"));
    for (const char* name : {"RUBETA.DAT", "RUBETA.PRO"}) {
      QFile::copy(fromFsPath(data / name), app + QStringLiteral("/data/") + QLatin1String(name));
    }
    state.appDir = toFsPath(app);
    state.scriptPath = toFsPath(app + QStringLiteral("/data/RUBETA.DAT"));
    state.templatePath = toFsPath(app + QStringLiteral("/data/RUBETA.PRO"));
    state.saveDir = toFsPath(app + QStringLiteral("/save"));
    output = state.saveDir / "PMOUTPUT.pm6";

    const std::u16string sample = DecodeUserText(ReadFileBytes(data / "sample.txt").value())->text;
    while (text.size() < kTextLimit) text += sample;
    text.resize(kTextLimit);

    window = std::make_unique<MainWindow>(state);
    window->show();
    window->findChild<RichTextBox*>(QStringLiteral("textEdit"))
        ->setPlainText(QString::fromStdU16String(text));
    annotate = window->findChild<QAction*>(QStringLiteral("annotateAction"));
  }
};

Setup* the_setup = nullptr;
ClosingAtOnce* the_answerer = nullptr;

// What the window does, without the window: the same job through the job
// API (the template's layout read from it, the text one line a row, every
// document of the run written), without the preview and the messages.
void EngineOnce(const Setup& s) {
  job::JobData data;
  data.script = s.state.scriptPath;
  data.template_path = s.state.templatePath;
  data.cache = CacheFolder();
  job::JobSession session(std::move(data));
  const job::JobReport report =
      job::RunJob(session, {s.text, "PMOUTPUT"}, {s.output, {}}, {}, nullptr);
  benchmark::DoNotOptimize(report.ok());
}

void WindowOnce(const Setup& s) {
  s.annotate->trigger();
  benchmark::DoNotOptimize(the_answerer->last.size());
}

void BM_EngineAnnotate(benchmark::State& state) {
  for (auto _ : state) EngineOnce(*the_setup);
}

void BM_WindowAnnotate(benchmark::State& state) {
  for (auto _ : state) WindowOnce(*the_setup);
}

// The two alternated, the best of each kept, so that a shared machine's load
// weighs on both alike.
double AlternatedRatio(int rounds) {
  using Clock = std::chrono::steady_clock;
  double best_engine = 1e300;
  double best_window = 1e300;
  for (int i = 0; i < rounds; ++i) {
    const Clock::time_point t0 = Clock::now();
    EngineOnce(*the_setup);
    const Clock::time_point t1 = Clock::now();
    WindowOnce(*the_setup);
    const Clock::time_point t2 = Clock::now();
    best_engine = std::min(best_engine, std::chrono::duration<double>(t1 - t0).count());
    best_window = std::min(best_window, std::chrono::duration<double>(t2 - t1).count());
  }
  std::printf("engine %.1f ms, window %.1f ms (best of %d)\n", best_engine * 1e3, best_window * 1e3,
              rounds);
  return best_window / best_engine;
}

}  // namespace
}  // namespace glossa::bench

BENCHMARK(glossa::bench::BM_EngineAnnotate)->Unit(benchmark::kMillisecond);
BENCHMARK(glossa::bench::BM_WindowAnnotate)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  glossa::bench::ClosingAtOnce answerer;
  glossa::setMessageAnswerer(&answerer);
  glossa::bench::the_answerer = &answerer;
  glossa::bench::Setup setup;
  glossa::bench::the_setup = &setup;

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  constexpr int kRounds = 15;
  const double ratio = glossa::bench::AlternatedRatio(kRounds);
  std::printf("window annotate / engine annotate, alternated: %.2fx (target at most 1.2x)\n",
              ratio);
  std::printf("closing message: %s\n", answerer.last.section(u'\n', 0, 0).toStdString().c_str());
  glossa::setMessageAnswerer(nullptr);
  return 0;
}
