// libFuzzer entry point for the RTF reader: any bytes are read without a
// crash, a hang or a sanitizer report, and the reader accepts exactly what
// isRtf calls RTF. QTextDocument needs no application object for this.
#include <QTextDocument>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "rtf/rtf_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  QTextDocument document;
  const glossa::Status status = glossa::readRtf(bytes, &document);
  if (status.ok() != glossa::isRtf(bytes)) __builtin_trap();
  if (!status.ok() && !document.isEmpty()) __builtin_trap();
  (void)document.toPlainText();
  return 0;
}
