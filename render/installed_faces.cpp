#include "render/installed_faces.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>

#include "render/loaded_functions.h"

namespace glossa::render {
namespace {

// fontconfig is loaded at the first face looked up, not with the program:
// linked, it took about a millisecond of the start-up of every run, and only
// the exports look faces up. Where it cannot be loaded, no face counts as
// installed, as in a build without fontconfig (installed_faces_none.cpp). The
// package depends on it by name (cmake/install.cmake).
constexpr char kFontconfig[] = "libfontconfig.so.1";

// The functions of fontconfig the look-up calls, each named once: the table
// holds them as members of the name without its Fc prefix.
#define GLOSSA_FONTCONFIG_FUNCTIONS(F) \
  F(PatternCreate)                     \
  F(PatternAddString)                  \
  F(ObjectSetBuild)                    \
  F(FontList)                          \
  F(FontSetDestroy)                    \
  F(ObjectSetDestroy)                  \
  F(PatternDestroy)

struct Fontconfig {
#define GLOSSA_FONTCONFIG_MEMBER(name) decltype(&::Fc##name) name = nullptr;
  GLOSSA_FONTCONFIG_FUNCTIONS(GLOSSA_FONTCONFIG_MEMBER)
#undef GLOSSA_FONTCONFIG_MEMBER
};

// fontconfig's functions, or null when it cannot be loaded.
const Fontconfig* TheFontconfig() {
  static const Fontconfig* const loaded = []() -> const Fontconfig* {
    void* handle = ::dlopen(kFontconfig, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    static Fontconfig fc;
    bool ok = true;
#define GLOSSA_FONTCONFIG_LOAD(name) ok = LoadFunction(handle, "Fc" #name, &fc.name) && ok;
    GLOSSA_FONTCONFIG_FUNCTIONS(GLOSSA_FONTCONFIG_LOAD)
#undef GLOSSA_FONTCONFIG_LOAD
    return ok ? &fc : nullptr;
  }();
  return loaded;
}

// Whether fontconfig lists a face of the family `family` (any of its names:
// 文鼎PL中楷 finds AR PL UKai CN too). The answers are kept: the faces of a
// machine do not change while a program exports.
bool Installed(const std::string& family) {
  static std::mutex mutex;
  static std::map<std::string, bool> known;
  const std::lock_guard<std::mutex> lock(mutex);
  if (auto it = known.find(family); it != known.end()) return it->second;
  bool found = false;
  const Fontconfig* fc = TheFontconfig();
  if (FcPattern* pattern = fc == nullptr ? nullptr : fc->PatternCreate()) {
    fc->PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (FcObjectSet* objects = fc->ObjectSetBuild(FC_FAMILY, nullptr)) {
      if (FcFontSet* fonts = fc->FontList(nullptr, pattern, objects)) {
        found = fonts->nfont > 0;
        fc->FontSetDestroy(fonts);
      }
      fc->ObjectSetDestroy(objects);
    }
    fc->PatternDestroy(pattern);
  }
  known.emplace(family, found);
  return found;
}

}  // namespace

std::string InstalledFamily(const FaceChoice& face) {
  for (const std::string& family : face.families) {
    if (Installed(family)) return family;
  }
  return face.families.empty() ? face.name : face.families.front();
}

}  // namespace glossa::render
