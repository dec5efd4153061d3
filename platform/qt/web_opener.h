// Opens a web address in the user's browser through the desktop's own opener
// (QDesktopServices). Does not wait; true when an opener accepted the address.
#pragma once

#include <QString>

namespace glossa {

bool openWebAddress(const QString& address);

}  // namespace glossa
