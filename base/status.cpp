/*
 * Builds error values and turns them into English sentences. Each factory starts from an error
 * code and fills only the fields that code uses, leaving the rest at their defaults; a caller that
 * knows more about the file then adds its role or path to a copy. The message is put together only
 * when asked for, by reading those fields back according to the code, so a factory and its case in
 * the switch must agree on what each field means.
 */
#include "base/status.h"

#include <cstdio>
#include <cstring>

namespace glossa {
namespace {

const char* RoleName(FileRole role) {
  switch (role) {
    case FileRole::kScript:
      return "replacement script";
    case FileRole::kTemplate:
      return "template";
    case FileRole::kText:
      return "text";
    case FileRole::kDocument:
      return "document";
    case FileRole::kSettings:
      return "settings file";
    case FileRole::kHelp:
      return "help document";
    case FileRole::kUnnamed:
      break;
  }
  return "";
}

}  // namespace

// Pads to at least four hex digits and lets longer values grow: 0x41 gives "U+0041", 0x1F600 gives
// "U+1F600". Even eight digits need only 11 bytes with the prefix and the final NUL, so the buffer
// cannot cut one short.
std::string CodePointName(char32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
  return buf;
}

std::string FileKindName(FileKind kind) {
  switch (kind) {
    case FileKind::kFile:
      return "a file";
    case FileKind::kFolder:
      return "a folder";
    case FileKind::kFifo:
      return "a named pipe (FIFO)";
    case FileKind::kCharacterDevice:
      return "a character device";
    case FileKind::kBlockDevice:
      return "a block device";
    case FileKind::kSocket:
      return "a socket";
    case FileKind::kOther:
      break;
  }
  return "not a regular file";
}

std::string PathForMessage(const std::filesystem::path& path) {
  // In C++20 u8string() yields char8_t, which does not convert to std::string, so the UTF-8 bytes
  // are copied over one by one.
  const std::u8string s = path.u8string();
  return std::string(s.begin(), s.end());
}

Status Status::NotFound(std::filesystem::path path) {
  Status s(ErrorCode::kNotFound);
  s.path_ = std::move(path);
  return s;
}

Status Status::NotAFile(std::filesystem::path path, FileKind kind) {
  Status s(ErrorCode::kNotAFile);
  s.path_ = std::move(path);
  s.file_kind_ = kind;
  return s;
}

Status Status::ReadFailed(std::filesystem::path path, int system_error) {
  Status s(ErrorCode::kReadFailed);
  s.path_ = std::move(path);
  s.system_error_ = system_error;
  return s;
}

Status Status::WriteFailed(std::filesystem::path path, int system_error) {
  Status s(ErrorCode::kWriteFailed);
  s.path_ = std::move(path);
  s.system_error_ = system_error;
  return s;
}

Status Status::Unencodable(char32_t character, std::size_t position) {
  Status s(ErrorCode::kUnencodable);
  s.character_ = character;
  // The position shares count_ with the sizes and offsets of other codes. Encode passes an index
  // in UTF-16 units, so a character after a surrogate pair counts two for that pair.
  s.count_ = position;
  return s;
}

Status Status::InvalidData(std::string detail) {
  Status s(ErrorCode::kInvalidData);
  s.detail_ = std::move(detail);
  return s;
}

Status Status::TooShort(std::size_t size, std::size_t needed) {
  Status s(ErrorCode::kTooShort);
  s.count_ = size;
  // Here limit_ is a minimum; in TooLarge it is a maximum.
  s.limit_ = needed;
  return s;
}

Status Status::NoText() { return Status(ErrorCode::kNoText); }

Status Status::TooLarge(std::size_t size, std::size_t allowed) {
  Status s(ErrorCode::kTooLarge);
  s.count_ = size;
  s.limit_ = allowed;
  return s;
}

Status Status::NotText(std::size_t offset) {
  Status s(ErrorCode::kNotText);
  s.count_ = offset;
  return s;
}

Status Status::Of(const ErrorKind& kind, ErrorFields fields) {
  Status s(ErrorCode::kOfLayer);
  // Only the address is kept, for Is() to compare and message() to call through, so the kind must
  // outlive this status and every copy of it.
  s.kind_ = &kind;
  s.detail_ = std::move(fields.detail);
  s.character_ = fields.character;
  s.count_ = fields.count;
  s.limit_ = fields.limit;
  s.line_ = fields.line;
  return s;
}

Status Status::About(FileRole role, std::filesystem::path path) const {
  Status s = *this;
  s.role_ = role;
  // Replaces any path the error already had, whereas As keeps it.
  s.path_ = std::move(path);
  return s;
}

Status Status::As(FileRole role) const {
  Status s = *this;
  s.role_ = role;
  return s;
}

// For example, TooShort(10, 64).About(FileRole::kTemplate, "a.pro") gives "cannot read the
// template: a.pro has 10 bytes; at least 64 are needed".
std::string Status::message() const {
  const std::string path = PathForMessage(path_);
  const std::string reason = system_error_ != 0 ? std::strerror(system_error_) : "unknown error";
  std::string what;
  switch (code_) {
    case ErrorCode::kOk:
      // Returns before the role is looked at, so an ok status given a role still has an empty
      // message.
      return {};
    case ErrorCode::kNotFound:
      what = "file not found: " + path;
      break;
    case ErrorCode::kNotAFile:
      what = path + " is " + FileKindName(file_kind_) + ", not a file";
      break;
    case ErrorCode::kReadFailed:
      what = "cannot read " + path + ": " + reason;
      break;
    case ErrorCode::kWriteFailed:
      // A write names its file itself; the role adds nothing a user needs.
      return "cannot write " + path + ": " + reason;
    case ErrorCode::kUnencodable:
      what = (path.empty() ? std::string() : path + ": ") + "character " +
             CodePointName(character_) + " at position " + std::to_string(count_) +
             " has no GBK encoding";
      break;
    case ErrorCode::kInvalidData:
      what = path.empty() ? detail_ : path + ": " + detail_;
      break;
    case ErrorCode::kTooShort:
      what = (path.empty() ? std::string("the file") : path) + " has " + std::to_string(count_) +
             " bytes; at least " + std::to_string(limit_) + " are needed";
      break;
    case ErrorCode::kNoText:
      return "there is no text to annotate";
    case ErrorCode::kTooLarge:
      what = (path.empty() ? std::string("the file") : path) + " is larger than the " +
             std::to_string(limit_) + " bytes allowed";
      break;
    case ErrorCode::kNotText:
      what = (path.empty() ? std::string("the file") : path) +
             " is not a text file: the byte at offset " + std::to_string(count_) +
             " is no text in UTF-8, UTF-16 or GBK";
      break;
    case ErrorCode::kOfLayer:
      // The kind's function gets the whole status, so it can word its text from the detail,
      // character and numbers stored by Of.
      what = kind_->what(*this);
      if (!kind_->names_role) return what;
      break;
  }
  // Without this return the empty name of kUnnamed would leave a gap in the prefix below.
  if (role_ == FileRole::kUnnamed) return what;
  return std::string("cannot read the ") + RoleName(role_) + ": " + what;
}

}  // namespace glossa
