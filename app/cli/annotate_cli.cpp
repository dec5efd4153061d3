#include "app/cli/annotate_cli.h"

#include <algorithm>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <system_error>
#include <tuple>

#include "app/cli/cli_options.h"
#include "app/cli/document_listing.h"
#include "app/cli/job_plan.h"
#include "base/file_io.h"
#include "base/user_text.h"
#include "base/version.h"
#include "engine/annotate_notes.h"
#include "engine/cache_folder.h"
#include "engine/reading_explanation.h"
#include "engine/row_breaks.h"
#include "job/job.h"
#include "job/pdf_painter.h"
#include "pm6/document_file.h"
#include "render/export_title.h"
#include "render/pinyin_marks.h"

namespace glossa::cli {
namespace fs = std::filesystem;

namespace {

constexpr char kProgram[] = "glossa-annotate";

void Fail(const Environment& env, const std::string& message) {
  *env.err << kProgram << ": " << message << "\n";
}

std::string Quote(const fs::path& p) { return PathForMessage(p); }

// The message of a failure to read a data file that the status gives no role
// ("file not found: k.txt" says neither), with what the file was read as.
std::string ReadFailure(const Status& status, const std::string& what) {
  switch (status.code()) {
    case ErrorCode::kNotFound:
    case ErrorCode::kNotAFile:
    case ErrorCode::kReadFailed:
    case ErrorCode::kTooLarge:
    case ErrorCode::kNotText:
      if (status.role() == FileRole::kUnnamed)
        return "cannot read " + what + ": " + status.message();
      break;
    default:
      break;
  }
  return status.message();
}

// The title of the exports of `input` (render/export_title.h): the first
// line of its text, else its name without the extension.
std::string ExportTitle(const fs::path& input, std::u16string_view text = {}) {
  return render::ExportTitle(text, input == "-" ? std::string() : input.filename().string());
}

// What the command line says of the written exports.
void ReportExports(const std::vector<job::WrittenFile>& exports, const Environment& env) {
  for (const job::WrittenFile& written : exports) {
    *env.out << "wrote " << Quote(written.path) << ": " << written.placed
             << (written.placed == 1 ? " page" : " pages") << "\n";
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
    case NoteKind::kReadingsDoubtful:
      return Counted(note.count, "polyphonic character") + (note.count == 1 ? " was" : " were") +
             " given the common reading; check " + (note.count == 1 ? "it" : "them") +
             " (--doubts lists them)";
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
  annotate.known = options.known_characters;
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

// --doubts: one line for each doubtful reading, tab-separated: the
// character, its context with the character in brackets, the reading given
// and the other readings, all in UTF-8 with tone marks.
void ListDoubts(const AnnotateReport& report, const Environment& env) {
  for (const ReadingDoubt& doubt : report.doubts) {
    const std::u16string character(1, doubt.character);
    std::string keys;
    for (char16_t c : doubt.reading) keys.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    *env.out << ToUtf8(character) << '\t' << ToUtf8(doubt.before) << '[' << ToUtf8(character) << ']'
             << ToUtf8(doubt.after) << '\t' << render::ToneMarkedPinyin(keys) << '\t'
             << ToUtf8(doubt.other_readings) << '\n';
  }
}

// What a job's run did besides the documents it wrote: the older members of
// its series it removed, the documents a device could not take.
void ReportSeries(const job::JobReport& report, const Job& job, const Environment& env) {
  if (!report.removed.empty()) {
    const std::size_t n = report.removed.size();
    *env.err << InputName(job.input) << ": note: removed " << n << " older continuation "
             << (n == 1 ? "document" : "documents") << " of an earlier run ("
             << Quote(report.removed.front()) << (n > 1 ? ", ..." : "") << ")\n";
  }
  for (const fs::path& kept : report.kept) {
    *env.err << InputName(job.input) << ": note: kept " << Quote(kept)
             << ": it is named as a further document of the text but is no document of its "
                "template\n";
  }
  if (report.documents_left_out > 0) {
    *env.err << InputName(job.input) << ": note: " << Quote(job.output)
             << " is no regular file and takes one document: "
             << Counted(report.documents_left_out, "further document") << " of the text "
             << Were(report.documents_left_out) << " left out\n";
  }
}

// "xíng": a triple's pinyin keys with tone marks.
std::string ToneMarked(std::u16string_view keys) {
  std::string ascii;
  for (char16_t c : keys) ascii.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return render::ToneMarkedPinyin(ascii);
}

// What --explain says decided a reading.
std::string SourceText(const ExplainedReading& e, const fs::path& script) {
  const std::string line = " line " + std::to_string(e.line);
  const std::string in_script = " (" + PathForMessage(script.filename()) + line + ")";
  switch (e.source) {
    case ReadingSource::kDefault:
      return "default";
    case ReadingSource::kDoubtfulDefault:
      return "default, polyphonic: " + ToneMarked(e.reading) + " " + ToUtf8(e.other_readings);
    case ReadingSource::kSection:
      return "word " + ToUtf8(e.word) + in_script;
    case ReadingSource::kContext:
      return "context " + ToUtf8(e.word) + in_script;
    case ReadingSource::kUserWord:
      return PathForMessage(e.list.filename()) + line;
    case ReadingSource::kUnknown:
      break;
  }
  return "a section of the script";
}

// --explain: the text marked up, and for each character its reading and
// what decided it, one a line.
int ExplainText(std::u16string_view text, const Options& options, job::JobSession& session,
                const Environment& env) {
  const Result<AnnotateReport> report = job::MarkUpText(session, text, AnnotateOptionsOf(options));
  Result<const Script*> script = session.script();
  if (!report.ok() || !script.ok()) {
    Fail(env, (report.ok() ? script.status() : report.status()).message());
    return 1;
  }
  std::vector<WordList> lists;
  for (const WordListFile& file : session.data().words) {
    Result<WordList> list = ParseWordList(file.bytes, file.file);
    if (list.ok()) lists.push_back(std::move(list).value());
  }
  for (const ExplainedReading& e : ExplainReadings(*script.value(), report->marked_up, lists)) {
    *env.out << ToUtf8(std::u16string(1, e.character)) << ' ' << ToneMarked(e.reading) << "  "
             << SourceText(e, session.data().script) << '\n';
  }
  return 0;
}

// Annotates and writes one job through the job API; an error is reported.
// Returns the exit status of the job: 0, 1 a file failed, 2 its plan cannot
// work (a further document would replace a file the run reads or writes).
int RunOneJob(const Job& job, const Options& options, job::JobSession& session,
              job::TakenPaths& taken, const Environment& env) {
  Result<DecodedText> text = ReadInputText(job.input, options, env);
  if (!text.ok()) {
    Fail(env, text.status().message());
    return 1;
  }
  if (const std::string note = DecodingNote(text->decoding); !note.empty() && !options.quiet) {
    *env.err << InputName(job.input) << ": note: " << note << "\n";
  }
  if (options.explain) return ExplainText(text->text, options, session, env);
  if (options.mode == Mode::kMarkup) {
    const Result<AnnotateReport> report =
        job::MarkUpText(session, text->text, AnnotateOptionsOf(options));
    if (!report.ok()) {
      Fail(env, report.status().message());
      return 1;
    }
    std::string utf8 = ToUtf8(ShowRowBreaks(report->marked_up));
    *env.out << utf8;
    if (utf8.empty() || utf8.back() != '\n') *env.out << "\n";
    if (!options.quiet) ReportNotes(report.value(), job, "marked up", {}, env);
    return 0;
  }

  const job::JobReport report =
      job::RunJob(session, {text->text, ExportTitle(job.input, text->text)},
                  {job.output, job.exports}, AnnotateOptionsOf(options), nullptr, &taken);
  if (!report.ok()) {
    // A text that placed nothing, or whose series cannot be written, is
    // named, so that the input of a batch that failed is known.
    const bool name_input =
        report.status.Is(kNothingPlaced) || report.failed_at == job::JobStage::kPlan;
    Fail(env, name_input ? InputName(job.input) + ": " + report.status.message()
                         : report.status.message());
    if (!report.documents.empty()) {
      Fail(env, "the first " + std::to_string(report.documents.size()) + " of " +
                    std::to_string(report.series.size()) + " documents of " + InputName(job.input) +
                    " were written");
    }
    return report.failed_at == job::JobStage::kPlan ? 2 : 1;
  }
  // An older member of the series that stays holds an earlier run's pages
  // beside the new documents: the run did not do all it was asked.
  for (const Status& failed : report.not_removed) {
    Fail(env, InputName(job.input) + ": cannot remove the older continuation document " +
                  Quote(failed.path()) +
                  " of an earlier run: " + std::strerror(failed.system_error()));
  }
  if (!options.quiet) {
    ReportNotes(report.annotate, job, "annotated", report.rows_unknown_detail, env);
    ReportSeries(report, job, env);
    // Only the cells that got a pinyin count as written with it; the known
    // characters left bare on purpose, and letters, digits and marks, which
    // have none, are counted apart.
    for (std::size_t i = 0; i < report.documents.size(); ++i) {
      const DocumentSeries::Counts& counts = report.series.counts(i);
      *env.out << "wrote " << Quote(report.documents[i].path) << ": "
               << Counted(counts.with_pinyin, "character")
               << (counts.with_pinyin == 1 ? " with its pinyin" : " with their pinyin");
      if (counts.known > 0)
        *env.out << ", " << Counted(counts.known, "known character") << " left without pinyin";
      if (const std::size_t others = counts.placed - counts.with_pinyin - counts.known; others > 0)
        *env.out << ", " << Counted(others, "other character")
                 << " (letters, digits, marks) without pinyin";
      *env.out << "\n";
    }
    ReportExports(report.exports, env);
  }
  if (options.list_doubts) ListDoubts(report.annotate, env);
  return report.not_removed.empty() ? 0 : 1;
}

}  // namespace

DataLocations FindDataDir(const Environment& env) {
  return FindDataLocations(env.program_dir, env.source_data_dir, env.user);
}

namespace {

// --render: the pages of every document given, in order, into each export.
int RunRender(const Options& options, const Environment& env) {
  const fs::path& first = options.inputs.front();
  std::vector<job::ExportTarget> targets;
  job::TakenPaths taken;
  for (const fs::path& input : options.inputs) taken.Take(input, "a document it renders");
  const auto exporters = job::Exporters();
  for (std::size_t e = 0; e < exporters.size(); ++e) {
    const fs::path& path = options.exports[e];
    if (path.empty()) continue;
    const std::string option(exporters[e].option);
    const std::string extension(exporters[e].extension);
    Result<fs::path> planned = ExportPath(path, option, first, 1, extension.c_str());
    if (!planned.ok()) {
      Fail(env, planned.status().message());
      return 2;
    }
    if (const std::string* what = taken.Find(planned.value())) {
      Fail(env, *what == "an export" ? Quote(planned.value()) + " would be written twice"
                                     : "the " + option + " export would replace " + *what + ": " +
                                           Quote(planned.value()));
      return 2;
    }
    taken.Take(planned.value(), "an export");
    targets.push_back({&exporters[e], std::move(planned).value()});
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
  job::JobData data;
  data.pdf = job::PdfPainterFromModule(env.program_dir);
  data.pages.tones = options.tones;
  const job::JobReport report =
      job::ExportDocuments(data, views, names, targets, ExportTitle(first));
  if (!report.ok()) {
    Fail(env, report.status.message());
    return 1;
  }
  if (!options.quiet) ReportExports(report.exports, env);
  return 0;
}

// The word lists of the run: the user's own (none when it does not exist),
// then those of --words, as read; their lines are checked when the script
// is loaded with them.
Result<std::vector<WordListFile>> ReadWordLists(const Options& options, const Environment& env) {
  std::vector<WordListFile> lists;
  const fs::path user_list = UserWordListPath(FindDataDir(env).user_data);
  if (options.user_words && !user_list.empty()) {
    Result<WordListFile> list = ReadWordListFile(user_list, true);
    if (!list.ok()) return list.status();
    if (!list->bytes.empty()) lists.push_back(std::move(list).value());
  }
  for (const fs::path& path : options.word_lists) {
    Result<WordListFile> list = ReadWordListFile(path, false);
    if (!list.ok()) return list.status();
    lists.push_back(std::move(list).value());
  }
  return lists;
}

int RunParsed(const std::vector<std::string>& args, const Environment& env) {
  Result<Options> parsed = ParseOptions(args);
  if (!parsed.ok()) {
    Fail(env, parsed.status().message());
    return 2;
  }
  Options options = std::move(parsed).value();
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
      return RunRender(options, env);
    case Mode::kAnnotate:
    case Mode::kMarkup:
      break;
  }
  DataPaths paths = ResolveDataPaths(options, env);
  // --design: the design's template, made in the cache folder (or found
  // there), stands for the template.
  if (!options.design.empty()) {
    Result<fs::path> made = job::DesignTemplate(FindDataDir(env), options.design, CacheFolder());
    if (!made.ok()) {
      Fail(env, ReadFailure(made.status(), "the design"));
      return 1;
    }
    paths.template_path = made.value();
  }
  if (!options.known.empty()) {
    Result<KnownCharacters> known = LoadKnownCharacters(options.known);
    if (!known.ok()) {
      Fail(env, ReadFailure(known.status(), "the list of known characters"));
      return 1;
    }
    options.known_characters = std::make_shared<const KnownCharacters>(std::move(known).value());
  }
  Result<std::vector<Job>> jobs = PlanJobs(options, paths);
  if (!jobs.ok()) {
    Fail(env, jobs.status().message());
    return 2;
  }
  Result<std::vector<WordListFile>> words = ReadWordLists(options, env);
  if (!words.ok()) {
    Fail(env, words.status().message());
    return 1;  // a list that cannot be read; a bad line is a usage error (below)
  }
  job::JobData data;
  data.script = paths.script;
  data.template_path = paths.template_path;
  data.check_template = options.template_check;
  data.words = std::move(words).value();
  data.cache = CacheFolder();
  data.pdf = job::PdfPainterFromModule(env.program_dir);
  data.pages.tones = options.tones;
  job::JobSession session(std::move(data));
  // Every file the run reads or plans to write, which no further document
  // of a job may replace.
  job::TakenPaths taken;
  for (const auto& [path, what] : DataFilesRead(options, paths)) taken.Take(path, what);
  for (const WordListFile& list : session.data().words) taken.Take(list.file, "a word list");
  // A bad line of a list is the user's error, found before any job runs.
  if (!session.data().words.empty()) {
    if (Result<const Script*> script = session.script();
        !script.ok() && IsWordListError(script.status())) {
      Fail(env, script.status().message());
      return 2;
    }
  }
  for (const Job& job : jobs.value()) {
    if (job.input != "-") taken.Take(job.input, "an input");
  }
  for (const Job& job : jobs.value()) {
    if (!job.output.empty()) taken.Take(job.output, "a document");
    for (const job::ExportTarget& target : job.exports) taken.Take(target.path, "an export");
  }
  if (const auto& refusal = session.cache_refusal(); refusal && !options.quiet) {
    *env.err << kProgram << ": note: " << refusal->Describe() << "\n";
  }
  // One job after another, each written and released before the next.
  int status = 0;
  for (const Job& job : jobs.value()) {
    const int job_status = RunOneJob(job, options, session, taken, env);
    if (job_status == 2) return 2;
    status = std::max(status, job_status);
  }
  return status;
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
