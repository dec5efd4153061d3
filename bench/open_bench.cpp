// Opening a long text into the main window's box: a 300,000-character novel
// (the shipped sample repeated, UTF-8) read, decoded and laid out by the
// rich text box, alternated with the floor of reading and decoding the same
// file, so that the load of a shared machine weighs on both alike. The box
// must stay responsive: the target is the 0.4 s such a text took before the
// box refused files that are not text. Also RTF files of 2,500, 10,000 and
// 40,000 fonts, whose cost must grow with the file. Runs on Qt's offscreen
// platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/file_io.h"
#include "base/user_text.h"
#include "platform/qt/fs_path.h"
#include "platform/qt/rich_text_box.h"

namespace glossa::bench {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kNovelLength = 300000;  // UTF-16 units

struct Setup {
  QTemporaryDir dir;
  QString novel;
  RichTextBox box;

  Setup() {
    const fs::path sample = fs::path(GLOSSA_SOURCE_DATA_DIR) / "sample.txt";
    const std::u16string text = DecodeUserText(ReadFileBytes(sample).value())->text;
    std::u16string long_text;
    while (long_text.size() < kNovelLength) long_text += text;
    long_text.resize(kNovelLength);
    novel = dir.filePath(QStringLiteral("novel.txt"));
    (void)WriteFileAtomically(toFsPath(novel), ToUtf8(long_text));
    box.resize(560, 400);
    box.show();
  }
};

Setup* the_setup = nullptr;

void OpenOnce(Setup& s) {
  benchmark::DoNotOptimize(s.box.loadFile(s.novel).ok());
  QApplication::processEvents();  // the layout the user waits for
}

void FloorOnce(const Setup& s) {
  const Result<std::string> bytes = ReadFileBytes(toFsPath(s.novel));
  benchmark::DoNotOptimize(DecodeUserText(bytes.value())->text.size());
}

// An RTF file of `fonts` fonts, each used by one character, opened into the
// box: the cost must grow with the file, not with its square (40,000 fonts
// took over a minute to read and show when every face was looked up).
QString ManyFontsFile(Setup& s, int fonts) {
  const QString path = s.dir.filePath(QStringLiteral("fonts-%1.rtf").arg(fonts));
  if (!QFile::exists(path)) {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl";
    for (int i = 0; i < fonts; ++i) {
      rtf += "{\\f" + std::to_string(i) + " Face" + std::to_string(i) + ";}";
    }
    rtf += "}";
    for (int i = 0; i < fonts; ++i) rtf += "{\\f" + std::to_string(i) + " x}";
    rtf += "}";
    (void)WriteFileAtomically(toFsPath(path), rtf);
  }
  return path;
}

void BM_OpenRtfOfManyFonts(benchmark::State& state) {
  Setup& s = *the_setup;
  const QString path = ManyFontsFile(s, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(s.box.loadFile(path).ok());
    QApplication::processEvents();
  }
}

void BM_OpenNovelInTheBox(benchmark::State& state) {
  for (auto _ : state) OpenOnce(*the_setup);
}

void BM_ReadAndDecodeFloor(benchmark::State& state) {
  for (auto _ : state) FloorOnce(*the_setup);
}

}  // namespace
}  // namespace glossa::bench

BENCHMARK(glossa::bench::BM_OpenNovelInTheBox)->Unit(benchmark::kMillisecond);
BENCHMARK(glossa::bench::BM_ReadAndDecodeFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(glossa::bench::BM_OpenRtfOfManyFonts)
    ->Arg(2500)
    ->Arg(10000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  glossa::bench::Setup setup;
  glossa::bench::the_setup = &setup;

  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  using Clock = std::chrono::steady_clock;
  double best_open = 1e300;
  double best_floor = 1e300;
  constexpr int kRounds = 7;
  for (int i = 0; i < kRounds; ++i) {
    const Clock::time_point t0 = Clock::now();
    glossa::bench::OpenOnce(setup);
    const Clock::time_point t1 = Clock::now();
    glossa::bench::FloorOnce(setup);
    const Clock::time_point t2 = Clock::now();
    best_open = std::min(best_open, std::chrono::duration<double>(t1 - t0).count());
    best_floor = std::min(best_floor, std::chrono::duration<double>(t2 - t1).count());
  }
  std::printf(
      "open %zu characters: %.0f ms (target at most 400 ms); read and decode %.1f ms "
      "(alternated, best of %d)\n",
      glossa::bench::kNovelLength, best_open * 1e3, best_floor * 1e3, kRounds);
  return 0;
}
