// InstalledFamily for a build without fontconfig (the web page's
// WebAssembly, which neither has fontconfig nor knows the faces of the
// machine that will open the file): no face counts as installed, so a DOCX
// or ODT names the document's own face first (SimSun, KaiTi) and the first
// of its fallbacks as the alternative.
#include "render/installed_faces.h"

namespace glossa::render {

std::string InstalledFamily(const FaceChoice& face) {
  return face.families.empty() ? face.name : face.families.front();
}

}  // namespace glossa::render
