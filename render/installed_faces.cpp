#include "render/installed_faces.h"

#include <fontconfig/fontconfig.h>

#include <map>
#include <mutex>

namespace glossa::render {
namespace {

// Whether fontconfig lists a face of the family `family` (any of its names:
// 文鼎PL中楷 finds AR PL UKai CN too). The answers are kept: the faces of a
// machine do not change while a program exports.
bool Installed(const std::string& family) {
  static std::mutex mutex;
  static std::map<std::string, bool> known;
  const std::lock_guard<std::mutex> lock(mutex);
  if (auto it = known.find(family); it != known.end()) return it->second;
  bool found = false;
  if (FcPattern* pattern = FcPatternCreate()) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    if (FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr)) {
      if (FcFontSet* fonts = FcFontList(nullptr, pattern, objects)) {
        found = fonts->nfont > 0;
        FcFontSetDestroy(fonts);
      }
      FcObjectSetDestroy(objects);
    }
    FcPatternDestroy(pattern);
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
