// Errors as values. A Status is either ok or says what failed as data: an
// error code, the role of the file it concerns and its path, the system's
// error number, and the numbers and character the code is about. Each front
// end turns that into its own words (Chinese in the window, English on the
// command line); message() is the English one-line form.
//
// Result<T> is a value or the Status that explains why there is none.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>

namespace glossa {

enum class ErrorCode {
  kOk,
  // Nothing at the path.
  kNotFound,
  // A folder, device or pipe where a file was wanted; file_kind() says which.
  kNotAFile,
  // The file is there but could not be read; system_error() says why.
  kReadFailed,
  // The file could not be written; system_error() says why.
  kWriteFailed,
  // character() at position count() has no GBK form.
  kUnencodable,
  // The content is not what its role needs; detail() says how.
  kInvalidData,
  // The file has count() bytes where its role needs at least limit().
  kTooShort,
  // There is no text to annotate.
  kNoText,
  // The file has more than limit() bytes, the most its role allows; count()
  // is its size, or what a stream had given when it was cut off.
  kTooLarge,
  // The file is no text: byte count() is a NUL byte or is text in no
  // encoding a text file may have.
  kNotText,
  // An error of a layer above the base, defined beside its owner; kind()
  // says which (an ErrorKind constant).
  kOfLayer,
};

class Status;

// An error code of a layer above the base, defined beside what reports it
// (the script without sections in engine/, the file that is no PageMaker
// document in pm6/), so that the base holds only what every layer shares.
// One constant each, compared by address (Status::Is). `what` gives the
// English words of Status::message() without the role's "cannot read the
// script: " before them, which message() adds when `names_role`.
struct ErrorKind {
  const char* name;
  std::string (*what)(const Status& status);
  bool names_role = true;
};

// What an error of a layer above the base carries, as its kind's words and
// the front ends' read it back.
struct ErrorFields {
  std::string detail;
  char32_t character = 0;
  std::size_t count = 0;
  std::size_t limit = 0;
  std::size_t line = 0;
};

// What stands at a path where a file was wanted.
enum class FileKind { kFile, kFolder, kFifo, kCharacterDevice, kBlockDevice, kSocket, kOther };

// What a file is to the run, for messages ("cannot read the template: ...").
enum class FileRole {
  kUnnamed,
  kScript,    // the replacement script
  kTemplate,  // the template document
  kText,      // a text the user opens or annotates
  kDocument,  // a document written or read
  kSettings,  // the settings file
  kHelp,      // the help document
};

class Status {
 public:
  Status() = default;
  static Status Ok() { return Status(); }

  static Status NotFound(std::filesystem::path path);
  static Status NotAFile(std::filesystem::path path, FileKind kind);
  static Status ReadFailed(std::filesystem::path path, int system_error);
  static Status WriteFailed(std::filesystem::path path, int system_error);
  static Status Unencodable(char32_t character, std::size_t position);
  static Status InvalidData(std::string detail);
  static Status TooShort(std::size_t size, std::size_t needed);
  static Status NoText();
  static Status TooLarge(std::size_t size, std::size_t allowed);
  static Status NotText(std::size_t offset);
  // An error of `kind`, a layer's own code (kOfLayer).
  static Status Of(const ErrorKind& kind, ErrorFields fields = {});

  // The same error about the file `path` in `role`.
  Status About(FileRole role, std::filesystem::path path) const;
  // The same error in `role` (the path stays).
  Status As(FileRole role) const;

  bool ok() const { return code_ == ErrorCode::kOk; }
  ErrorCode code() const { return code_; }
  // The layer's code of a kOfLayer error; null for any other.
  const ErrorKind* kind() const { return kind_; }
  bool Is(const ErrorKind& kind) const { return kind_ == &kind; }
  FileRole role() const { return role_; }
  const std::filesystem::path& path() const { return path_; }
  int system_error() const { return system_error_; }     // errno; 0 when none
  const std::string& detail() const { return detail_; }  // English; may be empty
  char32_t character() const { return character_; }
  std::size_t count() const { return count_; }
  std::size_t limit() const { return limit_; }
  std::size_t line() const { return line_; }  // a line of the file, from 1; 0 when none
  FileKind file_kind() const { return file_kind_; }

  // The English one-line description, e.g. "cannot read the template: file
  // not found: /x/RUBETA.PRO"; empty for an ok status.
  std::string message() const;

 private:
  Status(ErrorCode code) : code_(code) {}
  ErrorCode code_ = ErrorCode::kOk;
  const ErrorKind* kind_ = nullptr;
  FileRole role_ = FileRole::kUnnamed;
  std::filesystem::path path_;
  int system_error_ = 0;
  std::string detail_;
  char32_t character_ = 0;
  std::size_t count_ = 0;
  std::size_t limit_ = 0;
  std::size_t line_ = 0;
  FileKind file_kind_ = FileKind::kFile;
};

// The English name of a kind of file system entry: "a folder", "a named pipe
// (FIFO)", ...
std::string FileKindName(FileKind kind);

// "U+1F600": a character as messages name it.
std::string CodePointName(char32_t c);

// UTF-8 form of a path for messages.
std::string PathForMessage(const std::filesystem::path& path);

template <typename T>
class Result {
 public:
  // Implicit, so that a function returns its value or its error alike; the
  // Status must not be ok.
  Result(T value) : v_(std::move(value)) {}         // NOLINT(google-explicit-constructor)
  Result(Status status) : v_(std::move(status)) {}  // NOLINT(google-explicit-constructor)

  bool ok() const { return std::holds_alternative<T>(v_); }
  const T& value() const& { return std::get<T>(v_); }
  T& value() & { return std::get<T>(v_); }
  T&& value() && { return std::get<T>(std::move(v_)); }
  const T* operator->() const { return &value(); }
  T* operator->() { return &value(); }
  // The error; an ok Status when the result holds a value.
  Status status() const { return ok() ? Status::Ok() : std::get<Status>(v_); }

 private:
  std::variant<T, Status> v_;
};

}  // namespace glossa
