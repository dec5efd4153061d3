#include "platform/qt/web_opener.h"

#include <QDesktopServices>
#include <QUrl>

namespace glossa {

bool openWebAddress(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  // Only web addresses: this opener is never handed a file or a program.
  if (!url.isValid() || (url.scheme() != u"https" && url.scheme() != u"http")) return false;
  return QDesktopServices::openUrl(url);
}

}  // namespace glossa
