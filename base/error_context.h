// Errors passed on with the role of the file in front of their message, so
// that the user learns which of the run's files failed ("cannot read the
// template: file not found: ...").
#pragma once

#include <string>
#include <string_view>

#include "base/status.h"

namespace glossa {

// `error` (not ok) with "cannot read the <what>: " before its message; the
// kind of error stays.
inline Status CannotRead(std::string_view what, const Status& error) {
  std::string message = "cannot read the " + std::string(what) + ": " + error.message();
  switch (error.code()) {
    case Status::Code::kNotFound:
      return Status::NotFound(std::move(message));
    case Status::Code::kInvalidData:
      return Status::InvalidData(std::move(message));
    default:
      return Status::IoError(std::move(message));
  }
}

}  // namespace glossa
