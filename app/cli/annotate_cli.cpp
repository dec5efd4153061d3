#include "app/cli/annotate_cli.h"

#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>
#include <tuple>

#include "app/cli/cli_options.h"
#include "app/cli/document_listing.h"
#include "app/cli/job_plan.h"
#include "app/cli/page_export.h"
#include "base/file_io.h"
#include "base/user_text.h"
#include "base/version.h"
#include "engine/cache_folder.h"
#include "engine/glossa_engine.h"
#include "pm6/derived_layout.h"
#include "pm6/document_file.h"
#include "pm6/loaded_template.h"

namespace glossa::cli {
namespace fs = std::filesystem;

namespace {

constexpr char kProgram[] = "glossa-annotate";

void Fail(const Environment& env, const std::string& message) {
  *env.err << kProgram << ": " << message << "\n";
}

std::string Quote(const fs::path& p) { return PathForMessage(p); }

// The title of the exports of `input`: its name without the extension.
std::string ExportTitle(const fs::path& input) {
  return input == "-" ? std::string("PMOUTPUT") : PathForMessage(input.stem());
}

// What the command line says of a written export.
void ReportExports(const ExportTargets& targets, std::size_t pages, const Environment& env) {
  for (const fs::path* target : {&targets.pdf, &targets.html}) {
    if (!target->empty()) {
      *env.out << "wrote " << Quote(*target) << ": " << pages << (pages == 1 ? " page" : " pages")
               << "\n";
    }
  }
}

// Standard input up to its end; kTooLarge once it has given more than
// `max_size` bytes.
Result<std::string> ReadStandardInput(std::istream& in, std::size_t max_size) {
  std::string bytes;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
    const auto got = static_cast<std::size_t>(in.gcount());
    if (bytes.size() + got > max_size) return Status::TooLarge(bytes.size() + got, max_size);
    bytes.append(buffer, got);
  }
  if (in.bad()) return Status::InvalidData("cannot read standard input");
  return bytes;
}

// The text of one input, decoded as --encoding says or as detected.
Result<DecodedText> ReadInputText(const fs::path& input, const Options& options,
                                  const Environment& env) {
  Result<std::string> bytes = input == "-"
                                  ? ReadStandardInput(*env.in, kMaxUserTextBytes)
                                  : ReadFileBytes(input, kMaxUserTextBytes, StreamInput::kAccepted);
  if (!bytes.ok()) return bytes.status().As(FileRole::kText);
  Result<DecodedText> text = DecodeUserText(bytes.value(), options.encoding);
  if (!text.ok()) {
    return input == "-" ? text.status().As(FileRole::kText)
                        : text.status().About(FileRole::kText, input);
  }
  if (text->text.empty()) {
    return Status::InvalidData((input == "-" ? std::string("standard input") : Quote(input)) +
                               ": the text is empty");
  }
  return text;
}

std::string InputName(const fs::path& input) {
  return input == "-" ? std::string("standard input") : Quote(input);
}

// "1 character", "2 characters".
std::string Counted(std::size_t n, const char* noun) {
  return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// "was" for one, "were" for more.
const char* Were(std::size_t n) { return n == 1 ? "was" : "were"; }

// A note in the command line's words; `verb` is what the run did to the text
// ("annotated" or "marked up"), `rows_unknown` why the template's rows are
// not known (the detail of the derived layout), where they are not.
std::string NoteText(const Note& note, const char* verb, const std::string& rows_unknown) {
  const std::string shown = ToUtf8(note.shown) + (note.cut ? "\u2026" : "");
  switch (note.kind) {
    case NoteKind::kTextCut:
      return "only the first " + std::to_string(note.count) + " of " + std::to_string(note.total) +
             " characters were " + verb;
    case NoteKind::kDocumentLimit:
      return "the text fills " + std::to_string(note.count) +
             " documents, the most one run writes; the rest was left out";
    case NoteKind::kScriptIncomplete:
      return "the script ends inside a section, which was not applied";
    case NoteKind::kScriptDamaged:
      return "line " + std::to_string(note.count) +
             " of the script holds a damaged byte (no GBK or UTF-8 character); a section there "
             "may not match";
    case NoteKind::kCharactersDropped:
      return Counted(note.count, "character") + " found no free cell in the template and " +
             Were(note.count) + " left out: " + shown;
    case NoteKind::kCharactersSkipped:
      return Counted(note.count, "character") +
             " cannot be placed (not a two-byte GBK character): " + shown;
    case NoteKind::kCharactersUnmarked:
      return Counted(note.count, "character") + (note.count == 1 ? " has" : " have") +
             " no pinyin in the script and " + Were(note.count) + " left out: " + shown;
    case NoteKind::kPinyinBlanked:
      return Counted(note.count, "reading") + " longer than six characters or not ASCII " +
             Were(note.count) + " left blank";
    case NoteKind::kMalformedEnd:
      return "the marked-up text has an unclosed triple; what follows it was not placed";
    case NoteKind::kRowBreaksIgnored:
      return "the template's rows cannot be read (" + rows_unknown + "), so " +
             Counted(note.count, "line break") + " did not start a new row: the text runs on";
  }
  return {};
}

// What the reading of a text did not keep, in the command line's words; empty
// when it kept every byte.
std::string DecodingNote(const TextDecoding& decoding) {
  const std::string nuls = decoding.nul_bytes == 0 ? std::string()
                                                   : Counted(decoding.nul_bytes, "stray NUL byte") +
                                                         " dropped, the first at offset " +
                                                         std::to_string(decoding.first_nul_byte);
  if (decoding.bad_bytes == 0) return nuls.empty() ? nuls : "read as UTF-8 (detected): " + nuls;
  const std::string encoding = EncodingName(decoding.encoding);
  const bool one = decoding.bad_bytes == 1;
  const bool gbk = decoding.encoding == TextEncoding::kGbk;
  std::string note = "read as " + encoding + (decoding.forced ? "" : " (detected)") + ": " +
                     std::to_string(decoding.bad_bytes) +
                     (one ? " byte is no " + encoding + ", at offset "
                          : " bytes are no " + encoding + ", the first at offset ") +
                     std::to_string(decoding.first_bad_byte) + "; " + (one ? "it " : "they ") +
                     (gbk ? (one ? "is" : "are") + std::string(" kept and cannot be placed")
                          : (one ? "was" : "were") + std::string(" replaced by U+FFFD"));
  if (!nuls.empty()) note += "; " + nuls;
  if (!decoding.forced) note += " (--encoding reads the file in another encoding)";
  return note;
}

void ReportNotes(const AnnotateReport& report, const Job& job, const char* verb,
                 const std::string& rows_unknown, const Environment& env) {
  for (const Note& note : NotesOf(report)) {
    *env.err << InputName(job.input) << ": note: " << NoteText(note, verb, rows_unknown) << "\n";
  }
}

// A mark given on the command line (UTF-8), as text.
std::u16string FromUtf8(const std::string& mark) {
  Result<DecodedText> decoded = DecodeUserText(mark, EncodingChoice::kUtf8);
  return decoded.ok() ? std::move(decoded->text) : std::u16string();
}

AnnotateOptions AnnotateOptionsOf(const Options& options) {
  AnnotateOptions annotate;
  annotate.line_breaks = options.line_breaks;
  annotate.single_document = options.single_document;
  annotate.row_mark = FromUtf8(options.break_mark);
  annotate.row_end_mark = FromUtf8(options.break_after);
  return annotate;
}

DataPaths ResolveDataPaths(const Options& options, const Environment& env) {
  const DataLocations data = FindDataDir(env);
  return {options.script.empty() ? DataFile(data, "RUBETA.DAT") : options.script,
          options.template_path.empty() ? DataFile(data, "RUBETA.PRO") : options.template_path};
}

// The script and the template, read once for every job of the run; a failure
// stays and fails each job with the same message.
class RunData {
 public:
  RunData(const DataPaths& paths, bool check_template)
      : paths_(paths), check_template_(check_template) {}
  Result<const Script*> script() {
    if (!script_) script_.emplace(LoadScript(paths_.script));
    if (!script_->ok()) return script_->status();
    return &script_->value();
  }
  Result<const pm6::LoadedTemplate*> loaded_template() {
    if (!template_) {
      template_.emplace(
          pm6::LoadTemplateFile(paths_.template_path, check_template_, CacheFolder()));
    }
    if (!template_->ok()) return template_->status();
    return &template_->value();
  }
  // Why the template's rows are not known, for the notes.
  std::string rows_unknown() const {
    return template_ && template_->ok() ? template_->value().derived.detail : std::string();
  }
  // An error of a run that concerns the script (a section that grew the text
  // too long), with the script's path.
  Status NamingTheScript(Status status) const {
    if (status.role() != FileRole::kScript || !status.path().empty()) return status;
    return status.About(FileRole::kScript, paths_.script);
  }

 private:
  const DataPaths& paths_;
  bool check_template_;
  std::optional<Result<Script>> script_;
  std::optional<Result<pm6::LoadedTemplate>> template_;
};

// One job's work before anything is written: its documents and exports in
// memory.
struct PreparedJob {
  const Job* job = nullptr;
  AnnotatedDocuments run;
  RenderedExports exports;
  std::vector<fs::path> outputs;  // the documents' names, the first the job's own
};

// Reads, annotates and renders one job; an error is reported and gives
// nothing.
std::optional<PreparedJob> PrepareJob(const Job& job, const Options& options, RunData& data,
                                      PdfModuleOnDemand& pdf, const Environment& env) {
  Result<DecodedText> text = ReadInputText(job.input, options, env);
  if (!text.ok()) {
    Fail(env, text.status().message());
    return std::nullopt;
  }
  if (const std::string note = DecodingNote(text->decoding); !note.empty() && !options.quiet) {
    *env.err << InputName(job.input) << ": note: " << note << "\n";
  }
  Result<const Script*> script = data.script();
  if (!script.ok()) {
    Fail(env, script.status().message());
    return std::nullopt;
  }
  if (options.mode == Mode::kMarkup) {
    const Result<AnnotateReport> report =
        MarkUp(*script.value(), text->text, AnnotateOptionsOf(options));
    if (!report.ok()) {
      Fail(env, data.NamingTheScript(report.status()).message());
      return std::nullopt;
    }
    std::string utf8 = ToUtf8(ShowRowBreaks(report->marked_up));
    *env.out << utf8;
    if (utf8.empty() || utf8.back() != '\n') *env.out << "\n";
    if (!options.quiet) ReportNotes(report.value(), job, "marked up", {}, env);
    return PreparedJob{&job, {}, {}, {}};
  }

  Result<const pm6::LoadedTemplate*> loaded = data.loaded_template();
  if (!loaded.ok()) {
    Fail(env, loaded.status().message());
    return std::nullopt;
  }
  const pm6::LoadedTemplate& templ = *loaded.value();
  Result<AnnotatedDocuments> run =
      AnnotateDocuments(*script.value(), templ.indexed, templ.derived.layout, text->text,
                        AnnotateOptionsOf(options), nullptr);
  if (!run.ok()) {
    // A text that placed nothing is named, so that the input of a batch that
    // failed is known.
    const Status why = data.NamingTheScript(run.status());
    Fail(env, why.code() == ErrorCode::kNothingPlaced ? InputName(job.input) + ": " + why.message()
                                                      : why.message());
    return std::nullopt;
  }
  PreparedJob prepared{&job, std::move(run).value(), {}, {}};
  const DocumentSeries& documents = prepared.run.documents;
  if (!job.output.empty()) {
    for (std::size_t i = 0; i < documents.size(); ++i)
      prepared.outputs.push_back(SeriesDocumentPath(job.output, i));
  }
  // The exports are rendered from the documents' bytes before anything is
  // written, so that a document that cannot be rendered leaves no file.
  if (!job.exports.empty()) {
    std::vector<std::string> bytes;
    std::vector<std::string> names;
    for (std::size_t i = 0; i < documents.size(); ++i) {
      bytes.push_back(documents.Document(i));
      names.push_back(InputName(job.input) + "'s document " + std::to_string(i + 1));
    }
    const std::vector<std::string_view> views(bytes.begin(), bytes.end());
    Result<RenderedExports> rendered =
        RenderExports(views, names, job.exports, ExportTitle(job.input), pdf);
    if (!rendered.ok()) {
      Fail(env, rendered.status().message());
      return std::nullopt;
    }
    prepared.exports = std::move(rendered).value();
  }
  return prepared;
}

// The further documents of each job (poem-2.pm6, ...) are known only once
// the texts are annotated; like the first ones, none may replace a file the
// run reads or any other output of the planned jobs, those that failed
// included.
Status CheckFurtherDocuments(const std::vector<Job>& jobs, const std::vector<PreparedJob>& prepared,
                             const DataPaths& paths) {
  std::error_code ec;
  std::map<fs::path, std::string> taken;  // normalised path -> what it is
  taken.emplace(fs::weakly_canonical(paths.script, ec), "the script");
  taken.emplace(fs::weakly_canonical(paths.template_path, ec), "the template");
  for (const Job& job : jobs) {
    if (job.input != "-") taken.emplace(fs::weakly_canonical(job.input, ec), "an input");
    if (!job.output.empty()) taken.emplace(fs::weakly_canonical(job.output, ec), "a document");
    for (const fs::path* e : {&job.exports.pdf, &job.exports.html}) {
      if (!e->empty()) taken.emplace(fs::weakly_canonical(*e, ec), "an export");
    }
  }
  for (const PreparedJob& p : prepared) {
    for (std::size_t i = 1; i < p.outputs.size(); ++i) {
      const auto [it, fresh] = taken.emplace(fs::weakly_canonical(p.outputs[i], ec), "a document");
      if (!fresh) {
        return Status::InvalidData(InputName(p.job->input) + " goes on into " +
                                   Quote(p.outputs[i]) + ", which would replace " + it->second);
      }
    }
  }
  return Status::Ok();
}

bool WriteJob(const PreparedJob& prepared, const Options& options, const RunData& data,
              const Environment& env) {
  const Job& job = *prepared.job;
  const DocumentSeries& documents = prepared.run.documents;
  // A target that cannot be written is found before anything is: a failed
  // export must not leave the job's documents replaced behind it.
  std::vector<fs::path> targets = prepared.outputs;
  for (const fs::path* e : {&job.exports.pdf, &job.exports.html}) {
    if (!e->empty()) targets.push_back(*e);
  }
  for (const fs::path& target : targets) {
    if (Status writable = CheckWritable(target); !writable.ok()) {
      Fail(env, writable.message());
      return false;
    }
  }
  for (std::size_t i = 0; i < prepared.outputs.size(); ++i) {
    if (Status written = WriteDocument(documents.Document(i), prepared.outputs[i]); !written.ok()) {
      Fail(env, written.message());
      if (i > 0) {
        Fail(env, "the first " + std::to_string(i) + " of " +
                      std::to_string(prepared.outputs.size()) + " documents of " +
                      InputName(job.input) + " were written");
      }
      return false;
    }
  }
  if (Status written = WriteExports(prepared.exports, job.exports); !written.ok()) {
    Fail(env, written.message());
    return false;
  }
  if (!options.quiet) {
    ReportNotes(prepared.run.report, job, "annotated", data.rows_unknown(), env);
    for (std::size_t i = 0; i < prepared.outputs.size(); ++i) {
      *env.out << "wrote " << Quote(prepared.outputs[i]) << ": "
               << Counted(documents.placed(i), "character")
               << (documents.placed(i) == 1 ? " with its pinyin\n" : " with their pinyin\n");
    }
    ReportExports(job.exports, prepared.exports.pages, env);
  }
  return true;
}

}  // namespace

DataLocations FindDataDir(const Environment& env) {
  return FindDataLocations(env.program_dir, env.source_data_dir, env.user);
}

namespace {

// --render: the pages of every document given, in order, into each export.
int RunRender(const Options& options, const Environment& env, PdfModuleOnDemand& pdf) {
  const fs::path& first = options.inputs.front();
  ExportTargets targets;
  std::error_code ec;
  std::map<fs::path, fs::path> documents;  // normalised path -> as given
  for (const fs::path& input : options.inputs) {
    documents.emplace(fs::weakly_canonical(input, ec), input);
  }
  for (auto [option, path, target, extension] :
       {std::tuple("--pdf", &options.pdf, &targets.pdf, ".pdf"),
        std::tuple("--html", &options.html, &targets.html, ".html")}) {
    if (path->empty()) continue;
    Result<fs::path> planned = ExportPath(*path, option, first, 1, extension);
    if (!planned.ok()) {
      Fail(env, planned.status().message());
      return 2;
    }
    if (documents.count(fs::weakly_canonical(planned.value(), ec))) {
      Fail(env, std::string("the ") + option +
                    " export would replace a document it renders: " + Quote(planned.value()));
      return 2;
    }
    *target = std::move(planned).value();
  }
  if (!targets.pdf.empty() &&
      fs::weakly_canonical(targets.pdf, ec) == fs::weakly_canonical(targets.html, ec)) {
    Fail(env, Quote(targets.pdf) + " would be written twice");
    return 2;
  }

  std::vector<std::string> bytes, names;
  for (const fs::path& input : options.inputs) {
    Result<std::string> read = pm6::ReadDocumentFile(input);
    if (!read.ok()) {
      Fail(env, read.status().message());
      return 1;
    }
    bytes.push_back(std::move(read).value());
    names.push_back(Quote(input));
  }
  const std::vector<std::string_view> views(bytes.begin(), bytes.end());
  Result<RenderedExports> rendered = RenderExports(views, names, targets, ExportTitle(first), pdf);
  if (!rendered.ok()) {
    Fail(env, rendered.status().message());
    return 1;
  }
  if (Status written = WriteExports(rendered.value(), targets); !written.ok()) {
    Fail(env, written.message());
    return 1;
  }
  if (!options.quiet) ReportExports(targets, rendered->pages, env);
  return 0;
}

int RunParsed(const std::vector<std::string>& args, const Environment& env) {
  Result<Options> parsed = ParseOptions(args);
  if (!parsed.ok()) {
    Fail(env, parsed.status().message());
    return 2;
  }
  const Options& options = parsed.value();
  PdfModuleOnDemand pdf(env.program_dir);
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
    case Mode::kRender:
      return RunRender(options, env, pdf);
    case Mode::kAnnotate:
    case Mode::kMarkup:
      break;
  }
  const DataPaths paths = ResolveDataPaths(options, env);
  Result<std::vector<Job>> jobs = PlanJobs(options, paths);
  if (!jobs.ok()) {
    Fail(env, jobs.status().message());
    return 2;
  }
  RunData data(paths, options.template_check);
  bool all_ok = true;
  std::vector<PreparedJob> prepared;
  for (const Job& job : jobs.value()) {
    std::optional<PreparedJob> p = PrepareJob(job, options, data, pdf, env);
    if (p) {
      prepared.push_back(std::move(p).value());
    } else {
      all_ok = false;
    }
  }
  if (options.mode == Mode::kMarkup) return all_ok ? 0 : 1;
  if (Status free = CheckFurtherDocuments(jobs.value(), prepared, paths); !free.ok()) {
    Fail(env, free.message());
    return 2;
  }
  for (const PreparedJob& p : prepared) all_ok = WriteJob(p, options, data, env) && all_ok;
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
