// Writes the seeds of the compiled-script fuzz target into a folder: the
// images of a few small scripts, each behind a first byte of 1, so that the
// fuzzer's changes are sealed and reach the tables.
//
// Usage: make_script_image_seeds FOLDER   (the committed seeds:
// tests/fuzz/seeds/script_image)
#include <cstdio>
#include <filesystem>
#include <string>

#include "base/file_io.h"
#include "engine/script.h"

int main(int argc, char** argv) {
  using namespace glossa;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const struct {
    const char* name;
    std::u16string text;
  } scripts[] = {
      {"dictionary",
       u"[Found]\r\n银\r\n\r\nP[F]银[C]y^n[HK]\r\n[Found]\r\n行\r\nxíng ? "
       u"háng\r\nP[F]行[C]x^ng[HK]\r\n"
       u"[Found]\r\nP[F]银[C]y^n[HK]P[F]行[C]x^ng[HK]\r\nword\r\n"
       u"P[F]银'[C]y^n[HK]P[F]行'[C]h1ng[HK]\r\n[Found]\r\nP\r\n\r\n\r\n"},
      {"ascii-and-growing", u"[Found]\r\na\r\n\r\naa\r\n[Found]\r\n \r\n\r\n\u3000\r\n"},
      {"non-ascii-changes", u"[Found]\r\n银行\r\n\r\n中\r\n[Found]\r\n中\r\n\r\n\r\n"},
      {"lf-and-unfinished", u"x\n[Found]\na\n\nb\n[Found]\nb\n"},
  };
  for (const auto& s : scripts) {
    const std::string seed = "\x01" + std::string(Script::FromText(s.text).image());
    if (Status written = WriteFileAtomically(folder / s.name, seed); !written.ok()) {
      std::fprintf(stderr, "%s\n", written.message().c_str());
      return 1;
    }
  }
  return 0;
}
