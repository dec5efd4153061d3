#include "app/cli/annotate_cli.h"

#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>

#include "app/cli/cli_options.h"
#include "app/cli/document_listing.h"
#include "base/file_io.h"
#include "base/user_text.h"
#include "base/version.h"
#include "engine/glossa_engine.h"

namespace glossa::cli {
namespace fs = std::filesystem;

namespace {

constexpr char kProgram[] = "glossa-annotate";

void Fail(const Environment& env, const std::string& message) {
  *env.err << kProgram << ": " << message << "\n";
}

std::string Quote(const fs::path& p) { return PathForMessage(p); }

// Where one input's document goes.
struct Job {
  fs::path input;   // "-" for standard input
  fs::path output;  // empty in markup mode
};

fs::path DefaultDocumentName(const fs::path& input) {
  if (input == "-") return "PMOUTPUT.pm6";
  fs::path name = input.filename();
  name.replace_extension(".pm6");
  return name;
}

struct Defaults {
  fs::path script;
  fs::path template_path;
};

// Plans every output before anything is written, so that a bad combination
// fails without half a batch done. No document may replace a file that the
// run reads: an input, the script or the template.
Result<std::vector<Job>> PlanJobs(const Options& options, const Defaults& defaults) {
  std::vector<fs::path> inputs = options.inputs;
  if (inputs.empty()) inputs.emplace_back("-");
  std::vector<Job> jobs;
  std::error_code ec;
  const bool output_is_dir = !options.output.empty() && fs::is_directory(options.output, ec);
  if (inputs.size() > 1 && !options.output.empty() && !output_is_dir) {
    return Status::InvalidData("with several inputs, -o must name an existing folder: " +
                               Quote(options.output));
  }
  if (!options.output.empty() && !output_is_dir) {
    // "out/" names a folder; any other -o a document in a folder that must exist.
    if (!options.output.has_filename()) {
      return Status::InvalidData("no such folder: " + Quote(options.output));
    }
    const fs::path folder =
        options.output.has_parent_path() ? options.output.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
      return Status::InvalidData("the folder of " + Quote(options.output) +
                                 " does not exist: " + Quote(folder));
    }
  }
  std::map<fs::path, std::string> read_files;  // normalised path -> what the run reads it as
  if (options.mode == Mode::kAnnotate) {
    read_files.emplace(fs::weakly_canonical(defaults.script, ec), "the script");
    read_files.emplace(fs::weakly_canonical(defaults.template_path, ec), "the template");
    for (const fs::path& input : inputs) {
      if (input != "-") read_files.emplace(fs::weakly_canonical(input, ec), "an input");
    }
  }
  std::map<fs::path, fs::path> seen;  // normalised output -> input
  for (const fs::path& input : inputs) {
    Job job{input, {}};
    if (options.mode == Mode::kAnnotate) {
      if (output_is_dir) {
        job.output = options.output / DefaultDocumentName(input);
      } else if (!options.output.empty()) {
        job.output = options.output;
      } else if (input == "-") {
        job.output = DefaultDocumentName(input);
      } else {
        job.output = input.parent_path() / DefaultDocumentName(input);
      }
      const fs::path key = fs::weakly_canonical(job.output, ec);
      if (input != "-" && key == fs::weakly_canonical(input, ec)) {
        return Status::InvalidData("the document would replace its own input: " + Quote(input));
      }
      if (auto it = read_files.find(key); it != read_files.end()) {
        return Status::InvalidData("the document would replace " + it->second + ": " +
                                   Quote(job.output));
      }
      if (auto it = seen.find(key); it != seen.end()) {
        return Status::InvalidData(Quote(it->second) + " and " + Quote(input) +
                                   " would both be written to " + Quote(job.output));
      }
      seen.emplace(key, input);
    }
    jobs.push_back(std::move(job));
  }
  return jobs;
}

Result<std::u16string> ReadInputText(const fs::path& input, const Environment& env) {
  std::string bytes;
  if (input == "-") {
    bytes.assign(std::istreambuf_iterator<char>(*env.in), std::istreambuf_iterator<char>());
    if (env.in->bad()) return Status::InvalidData("cannot read standard input");
  } else {
    Result<std::string> read = ReadFileBytes(input);
    if (!read.ok()) return read.status();
    bytes = std::move(read).value();
  }
  std::u16string text = DecodeUserText(bytes);
  if (text.empty()) {
    return Status::InvalidData((input == "-" ? std::string("standard input") : Quote(input)) +
                               ": the text is empty");
  }
  return text;
}

std::string InputName(const fs::path& input) {
  return input == "-" ? std::string("standard input") : Quote(input);
}

// A note in the command line's words; `verb` is what the run did to the text
// ("annotated" or "marked up").
std::string NoteText(const Note& note, const char* verb) {
  const std::string shown = ToUtf8(note.shown) + (note.cut ? "\u2026" : "");
  switch (note.kind) {
    case NoteKind::kTextCut:
      return "only the first " + std::to_string(note.count) + " of " + std::to_string(note.total) +
             " characters were " + verb;
    case NoteKind::kScriptIncomplete:
      return "the script ends inside a section, which was not applied";
    case NoteKind::kCharactersDropped:
      return std::to_string(note.count) +
             " characters found no free cell in the template and were left out: " + shown;
    case NoteKind::kCharactersSkipped:
      return std::to_string(note.count) +
             " characters cannot be placed (not a two-byte GBK character): " + shown;
    case NoteKind::kCharactersUnmarked:
      return std::to_string(note.count) +
             " characters have no pinyin in the script and were left out: " + shown;
    case NoteKind::kPinyinBlanked:
      return std::to_string(note.count) +
             " readings longer than six characters or not ASCII were left blank";
    case NoteKind::kMalformedEnd:
      return "the marked-up text has an unclosed triple; what follows it was not placed";
  }
  return {};
}

void ReportNotes(const AnnotateReport& report, const Job& job, const char* verb,
                 const Environment& env) {
  for (const Note& note : NotesOf(report)) {
    *env.err << InputName(job.input) << ": note: " << NoteText(note, verb) << "\n";
  }
}

Defaults ResolveDefaults(const Options& options, const Environment& env) {
  const fs::path data = FindDataDir(env);
  return {options.script.empty() ? data / "RUBETA.DAT" : options.script,
          options.template_path.empty() ? data / "RUBETA.PRO" : options.template_path};
}

// The script and the template, read once for every job of the run; a failure
// stays and fails each job with the same message.
class RunData {
 public:
  explicit RunData(const Defaults& defaults) : defaults_(defaults) {}
  Result<const Script*> script() {
    if (!script_) script_.emplace(LoadScript(defaults_.script));
    if (!script_->ok()) return script_->status();
    return &script_->value();
  }
  Result<const std::string*> template_bytes() {
    if (!template_) template_.emplace(LoadTemplate(defaults_.template_path, ShippedLayout()));
    if (!template_->ok()) return template_->status();
    return &template_->value();
  }
  // An error of a run that concerns the script (a section that grew the text
  // too long), with the script's path.
  Status NamingTheScript(Status status) const {
    if (status.role() != FileRole::kScript || !status.path().empty()) return status;
    return status.About(FileRole::kScript, defaults_.script);
  }

 private:
  const Defaults& defaults_;
  std::optional<Result<Script>> script_;
  std::optional<Result<std::string>> template_;
};

bool RunJob(const Job& job, const Options& options, RunData& data, const Environment& env) {
  Result<std::u16string> text = ReadInputText(job.input, env);
  if (!text.ok()) {
    Fail(env, text.status().message());
    return false;
  }
  Result<const Script*> script = data.script();
  if (!script.ok()) {
    Fail(env, script.status().message());
    return false;
  }
  if (options.mode == Mode::kMarkup) {
    const Result<AnnotateReport> report = MarkUp(*script.value(), text.value());
    if (!report.ok()) {
      Fail(env, data.NamingTheScript(report.status()).message());
      return false;
    }
    std::string utf8 = ToUtf8(report->marked_up);
    *env.out << utf8;
    if (utf8.empty() || utf8.back() != '\n') *env.out << "\n";
    if (!options.quiet) ReportNotes(report.value(), job, "marked up", env);
    return true;
  }

  Result<const std::string*> template_bytes = data.template_bytes();
  if (!template_bytes.ok()) {
    Fail(env, template_bytes.status().message());
    return false;
  }
  Result<AnnotatedDocument> document = AnnotateBytes(*script.value(), *template_bytes.value(),
                                                     ShippedLayout(), text.value(), nullptr);
  if (!document.ok()) {
    Fail(env, data.NamingTheScript(document.status()).message());
    return false;
  }
  if (Status written = WriteDocument(document->bytes, job.output); !written.ok()) {
    Fail(env, written.message());
    return false;
  }
  if (!options.quiet) {
    ReportNotes(document->report, job, "annotated", env);
    *env.out << "wrote " << Quote(job.output) << ": " << document->report.counts.characters_placed
             << " characters with their pinyin\n";
  }
  return true;
}

}  // namespace

fs::path FindDataDir(const Environment& env) {
  std::error_code ec;
  const fs::path beside = env.program_dir / "data";
  if (fs::exists(beside / "RUBETA.DAT", ec)) return beside;
  if (!env.source_data_dir.empty() && fs::is_directory(env.source_data_dir, ec)) {
    return env.source_data_dir;
  }
  return beside;
}

namespace {

int RunParsed(const std::vector<std::string>& args, const Environment& env) {
  Result<Options> parsed = ParseOptions(args);
  if (!parsed.ok()) {
    Fail(env, parsed.status().message());
    return 2;
  }
  const Options& options = parsed.value();
  switch (options.mode) {
    case Mode::kHelp:
      *env.out << UsageText();
      return 0;
    case Mode::kVersion:
      *env.out << kProgram << " " << kVersion << "\n";
      return 0;
    case Mode::kInspect: {
      bool all_ok = true;
      for (const fs::path& document : options.inputs) {
        Result<std::string> listing = ListDocument(document);
        if (!listing.ok()) {
          Fail(env, listing.status().message());
          all_ok = false;
          continue;
        }
        if (options.inputs.size() > 1) *env.out << Quote(document) << ":\n";
        *env.out << listing.value();
      }
      return all_ok ? 0 : 1;
    }
    case Mode::kAnnotate:
    case Mode::kMarkup:
      break;
  }
  const Defaults defaults = ResolveDefaults(options, env);
  Result<std::vector<Job>> jobs = PlanJobs(options, defaults);
  if (!jobs.ok()) {
    Fail(env, jobs.status().message());
    return 2;
  }
  RunData data(defaults);
  bool all_ok = true;
  for (const Job& job : jobs.value()) all_ok = RunJob(job, options, data, env) && all_ok;
  return all_ok ? 0 : 1;
}

}  // namespace

int RunCli(const std::vector<std::string>& args, const Environment& env) {
  const int status = RunParsed(args, env);
  // What was printed (markup, a listing, the help) must have arrived: a full
  // disk or a closed pipe is a failure, not a success.
  env.out->flush();
  if (env.out->fail()) {
    Fail(env, "cannot write to standard output");
    return status == 0 ? 1 : status;
  }
  return status;
}

}  // namespace glossa::cli
