// The web page's one entry into Glossa, compiled to WebAssembly and bound to
// JavaScript with embind. It runs the jobs of the command line in memory,
// through the job API (job/job.h): the scripts and templates come as bytes
// (fetched by the page) into a job::JobSession::InMemory for each script and
// template run together, a text is decoded as base/user_text.h decodes a
// file, job::RunJob with no targets makes the documents, their pages are
// read back once (job::ReadSeriesPages), and job::RenderPagesExports gives
// the exports the page offers (the exporter table's rows but the PDF's) and
// the preview from them.
// A script is compiled with the user's word list (engine/user_words.h), the
// preview's doubtful readings are placed on their cells, a cell's readings
// come from job/cell_readings.h, and a correction of one cell fills the
// documents again from the run's marked-up text, as the window's do.
//
// Every result is a JavaScript object: {ok: true, ...} or {ok: false, error}
// where error carries the Status's fields (code, role, count, ...) for the
// page to put into the window's words. Nothing here throws.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/status.h"
#include "base/user_text.h"
#include "engine/annotate.h"
#include "engine/annotate_notes.h"
#include "engine/content_hash.h"
#include "engine/data_files.h"
#include "engine/document_assembly.h"
#include "engine/pinyin_syllables.h"
#include "engine/reading_doubts.h"
#include "engine/script.h"
#include "engine/user_words.h"
#include "job/cell_readings.h"
#include "job/exporters.h"
#include "job/job.h"
#include "pm6/derived_layout.h"
#include "pm6/document_file.h"
#include "render/cell_pages.h"

namespace glossa::web {
namespace {

using emscripten::val;

const char* CodeName(ErrorCode code) {
  switch (code) {
    case ErrorCode::kOk:
      return "ok";
    case ErrorCode::kNotFound:
      return "notFound";
    case ErrorCode::kNotAFile:
      return "notAFile";
    case ErrorCode::kReadFailed:
      return "readFailed";
    case ErrorCode::kWriteFailed:
      return "writeFailed";
    case ErrorCode::kUnencodable:
      return "unencodable";
    case ErrorCode::kInvalidData:
      return "invalidData";
    case ErrorCode::kTooShort:
      return "tooShort";
    case ErrorCode::kNoText:
      return "noText";
    case ErrorCode::kTooLarge:
      return "tooLarge";
    case ErrorCode::kNotText:
      return "notText";
    case ErrorCode::kOfLayer:
      break;  // KindName
  }
  return "invalidData";
}

// The page's name of an error of a layer above the base (its ErrorKind).
const char* KindName(const Status& status) {
  const struct {
    const ErrorKind* kind;
    const char* name;
  } kinds[] = {{&kNoSections, "noSections"},
               {&pm6::kNotPageMaker, "notPageMaker"},
               {&kNoCharacterCells, "noCharacterCells"},
               {&kNoPinyinCells, "noPinyinCells"},
               {&kWorkingTextTooLong, "workingTextTooLong"},
               {&kNothingPlaced, "nothingPlaced"}};
  for (const auto& k : kinds) {
    if (status.Is(*k.kind)) return k.name;
  }
  return "invalidData";
}

const char* RoleName(FileRole role) {
  switch (role) {
    case FileRole::kScript:
      return "script";
    case FileRole::kTemplate:
      return "template";
    case FileRole::kText:
      return "text";
    case FileRole::kDocument:
      return "document";
    case FileRole::kSettings:
      return "settings";
    case FileRole::kHelp:
      return "help";
    case FileRole::kUnnamed:
      break;
  }
  return "";
}

const char* NoteName(NoteKind kind) {
  switch (kind) {
    case NoteKind::kTextCut:
      return "textCut";
    case NoteKind::kDocumentLimit:
      return "documentLimit";
    case NoteKind::kScriptIncomplete:
      return "scriptIncomplete";
    case NoteKind::kCharactersDropped:
      return "charactersDropped";
    case NoteKind::kCharactersSkipped:
      return "charactersSkipped";
    case NoteKind::kCharactersUnmarked:
      return "charactersUnmarked";
    case NoteKind::kPinyinBlanked:
      return "pinyinBlanked";
    case NoteKind::kMalformedEnd:
      return "malformedEnd";
    case NoteKind::kRowBreaksIgnored:
      return "rowBreaksIgnored";
    case NoteKind::kScriptDamaged:
      return "scriptDamaged";
    case NoteKind::kReadingsDoubtful:
      return "readingsDoubtful";
  }
  return "";
}

const char* RowsUnknownName(pm6::RowsUnknown why) {
  switch (why) {
    case pm6::RowsUnknown::kKnown:
      return "";
    case pm6::RowsUnknown::kNotADocument:
      return "notADocument";
    case pm6::RowsUnknown::kNoCells:
      return "noCells";
    case pm6::RowsUnknown::kOutsideRanges:
      return "outsideRanges";
    case pm6::RowsUnknown::kNotInFrames:
      return "notInFrames";
    case pm6::RowsUnknown::kOutOfOrder:
      return "outOfOrder";
    case pm6::RowsUnknown::kPinyinNotOver:
      return "pinyinNotOver";
  }
  return "";
}

double Number(std::size_t n) { return static_cast<double>(n); }

val Failure(const Status& status, const std::string& file) {
  val error = val::object();
  error.set("code",
            status.code() == ErrorCode::kOfLayer ? KindName(status) : CodeName(status.code()));
  error.set("role", RoleName(status.role()));
  error.set("file", file);
  error.set("count", Number(status.count()));
  error.set("limit", Number(status.limit()));
  error.set("line", Number(status.line()));
  error.set("character", static_cast<double>(status.character()));
  error.set("systemError", status.system_error());
  error.set("message", status.message());  // English, for the console
  val out = val::object();
  out.set("ok", false);
  out.set("error", error);
  return out;
}

// The name the page's messages give the user's word list.
constexpr char kWordListName[] = "words.txt";

const char* ProblemName(WordListProblem::Kind kind) {
  switch (kind) {
    case WordListProblem::kBadByte:
      return "badByte";
    case WordListProblem::kOutsideGbk:
      return "outsideGbk";
    case WordListProblem::kSyllableCount:
      return "syllableCount";
    case WordListProblem::kNoSyllable:
      return "noSyllable";
  }
  return "";
}

// The failure of a word list `bytes` that ParseWordList refused: {code:
// 'wordList', line, problem, what, characters, syllables}, for the page to
// word as the window's wordListProblemText does.
val WordListFailure(const WordListProblem& problem) {
  val error = val::object();
  error.set("code", "wordList");
  error.set("role", "");
  error.set("file", problem.file.string());
  error.set("line", Number(problem.line));
  error.set("problem", ProblemName(problem.kind));
  error.set("what", ToUtf8(problem.what));
  error.set("characters", Number(problem.characters));
  error.set("syllables", Number(problem.syllables));
  val out = val::object();
  out.set("ok", false);
  out.set("error", error);
  return out;
}

// A failure the page words by its code alone (`what` the text it names).
val PageFailure(const char* code, const std::string& what) {
  val error = val::object();
  error.set("code", code);
  error.set("role", "");
  error.set("file", "");
  error.set("what", what);
  val out = val::object();
  out.set("ok", false);
  out.set("error", error);
  return out;
}

val Success() {
  val out = val::object();
  out.set("ok", true);
  return out;
}

// A copy of `bytes` as a Uint8Array of JavaScript's own memory.
val BytesOf(std::string_view bytes) {
  return val::global("Uint8Array")
      .new_(emscripten::typed_memory_view(bytes.size(),
                                          reinterpret_cast<const unsigned char*>(bytes.data())));
}

// The bytes of a Uint8Array, copied into the module's memory in one
// TypedArray.set (embind's own conversion to std::string copies byte by byte).
std::string BytesFrom(const val& array) {
  std::string bytes(array["length"].as<std::size_t>(), '\0');
  val view(
      emscripten::typed_memory_view(bytes.size(), reinterpret_cast<unsigned char*>(bytes.data())));
  view.call<void>("set", array);
  return bytes;
}

std::u16string TextOf(const std::string& utf8) {
  Result<DecodedText> decoded = DecodeUserText(utf8, EncodingChoice::kUtf8);
  return decoded.ok() ? std::move(decoded->text) : std::u16string();
}

// The failure of `status`, naming the file its path names (the script or
// the template by the name the page gave it).
val FailureOf(const Status& status) { return Failure(status, status.path().string()); }

// Syllables in tone marks, as UTF-8 strings.
val MarkedList(const std::vector<Syllable>& syllables) {
  val list = val::array();
  for (const Syllable& s : syllables) list.call<void>("push", ToUtf8(ToneMarked(s)));
  return list;
}

}  // namespace

// The scripts and templates the page has loaded, by the keys it gives them,
// a job session for each script and template run together, and the
// documents of the last run with what its corrections need.
class Session {
 public:
  // Compiles the script in `bytes` (a file's bytes, GBK) named `name`, with
  // the word list `words` (UTF-8; empty: none) applied, under `key`.
  val LoadScript(const std::string& key, const std::string& name, const val& bytes,
                 const val& words) {
    const std::vector<WordListFile> lists = ListsOf(BytesFrom(words));
    Result<Script> script = ScriptWithWords(BytesFrom(bytes), lists, name);
    if (!script.ok()) {
      if (!lists.empty() && IsWordListError(script.status())) {
        if (std::optional<WordListProblem> problem =
                FirstProblem(lists.front().bytes, lists.front().file)) {
          return WordListFailure(*problem);
        }
      }
      return Failure(script.status().As(FileRole::kScript), name);
    }
    KeepScript(key, name, std::move(script).value());
    return Success();
  }

  // The script of a compiled image kept by the page (ScriptImage of an
  // earlier visit), which must be the compilation of a file of `source_size`
  // bytes: anything else fails with kInvalidData and the page compiles the
  // script again. The script reads the image in place and keeps it alive.
  val LoadScriptImage(const std::string& key, const std::string& name, const val& image,
                      double source_size) {
    auto owner = std::make_shared<const std::string>(BytesFrom(image));
    Result<Script> script = Script::FromImage(*owner, owner);
    if (!script.ok()) return Failure(script.status().As(FileRole::kScript), name);
    if (static_cast<double>(script->source_size()) != source_size || script->size() == 0) {
      return Failure(Status::InvalidData("the image is of another script").As(FileRole::kScript),
                     name);
    }
    KeepScript(key, name, std::move(script).value());
    return Success();
  }

  // The compiled image of the script `key`, for the page to keep.
  val ScriptImage(const std::string& key) const {
    auto found = scripts_.find(key);
    if (found == scripts_.end()) return val::null();
    return BytesOf(found->second.script.image());
  }

  bool HasScript(const std::string& key) const { return scripts_.count(key) != 0; }
  bool HasTemplate(const std::string& name) const { return templates_.count(name) != 0; }

  // Forgets the scripts whose keys `keep` (a function of a key) refuses,
  // so that a word list given up no longer holds its compiled script; the
  // last run's stays, for its corrections.
  void ForgetScripts(const val& keep) {
    std::erase_if(scripts_, [&](const auto& s) {
      return !(run_ && run_->script_key == s.first) && !keep(s.first).template as<bool>();
    });
    std::erase_if(sessions_, [&](const auto& s) { return scripts_.count(s.first.first) == 0; });
  }

  // The word list `bytes` checked as a run reads it: {ok} or its first bad
  // line ({code: 'wordList', ...}, WordListFailure).
  val CheckWords(const val& array) const {
    const std::string bytes = BytesFrom(array);
    if (std::optional<WordListProblem> problem = FirstProblem(bytes, kWordListName)) {
      return WordListFailure(*problem);
    }
    return Success();
  }

  // The content hash of `bytes` (32 hex digits), which names a compiled
  // script with a word list.
  std::string HashOfBytes(const val& array) const { return HashOf(BytesFrom(array)).Hex(); }

  // Keeps the template in `bytes` under `name` once it has passed what a
  // job's load asks of a template (job::JobSession::InMemory: checked as the
  // window checks it, its placeholders found, its layout read from its
  // frames), so that the page keeps no template that no run could use.
  val LoadTemplate(const std::string& name, const val& array) {
    std::string bytes = BytesFrom(array);
    job::JobSession checked = job::JobSession::InMemory(DataOf({}, name), Script(), bytes);
    if (Result<const pm6::LoadedTemplate*> loaded = checked.loaded_template(); !loaded.ok()) {
      return FailureOf(loaded.status());
    }
    std::erase_if(sessions_, [&](const auto& s) { return s.first.second == name; });
    templates_[name] = std::move(bytes);
    return Success();
  }

  // The text of a file's bytes as the window's Open reads it: {ok, text,
  // encoding, badBytes, firstBadByte}, or kNotText for a file that is no
  // text.
  val DecodeText(const val& array) const {
    const std::size_t size = array["length"].as<std::size_t>();
    if (size > kMaxUserTextBytes) {
      return Failure(Status::TooLarge(size, kMaxUserTextBytes).As(FileRole::kText), "");
    }
    const std::string bytes = BytesFrom(array);
    Result<DecodedText> decoded = DecodeUserText(bytes);
    if (!decoded.ok()) return Failure(decoded.status().As(FileRole::kText), "");
    val out = Success();
    out.set("text", ToUtf8(decoded->text));
    out.set("encoding", EncodingName(decoded->decoding.encoding));
    out.set("badBytes", Number(decoded->decoding.bad_bytes));
    out.set("firstBadByte", Number(decoded->decoding.first_bad_byte));
    return out;
  }

  // Annotates `text` (UTF-8) with the script of `script_key` and the
  // template `template_name`, as a job of the command line does but writing
  // nothing (job::RunJob with no targets). `options`: {lineBreaks, rowMark,
  // rowEndMark, previewed, keepCorrections}. On success the documents stay
  // for Document() and Exports(), and the result holds the report and the
  // marks of the first `previewed` documents (Marks). The corrections that
  // UndoCorrection takes back are forgotten unless keepCorrections (a run
  // of the same text with a word list changed).
  val Annotate(const std::string& text, const std::string& script_key,
               const std::string& template_name, val options) {
    AnnotateOptions annotate;
    annotate.line_breaks = options["lineBreaks"].as<bool>();
    annotate.row_mark = TextOf(options["rowMark"].as<std::string>());
    annotate.row_end_mark = TextOf(options["rowEndMark"].as<std::string>());
    const std::size_t previewed = options["previewed"].as<std::size_t>();
    val out = Run(TextOf(text), script_key, template_name, annotate, previewed);
    if (out["ok"].as<bool>() && !options["keepCorrections"].as<bool>()) undo_.clear();
    return out;
  }

  // The readings menu of cell `number` (as --inspect numbers them) of
  // document `document` of the last run: {ok, placed, character, readings:
  // [the current first, in tone marks], words: [for each reading, [{word,
  // readings}]]}; with `typed` (a reading the user typed, as 其他读音...
  // takes it), that reading alone, or {ok: false, error: {code:
  // 'noSyllable'}}. {ok: false} without an error for a cell with no
  // character.
  val CellReadings(std::size_t document, double number, const std::string& typed) const {
    val none = val::object();
    none.set("ok", false);
    if (document >= documents_.size()) return none;
    Result<render::CellPages> pages =
        render::ReadCellPages(documents_.Document(document), ShippedLayout(), export_data_.pages);
    if (!pages.ok()) return Failure(pages.status().As(FileRole::kDocument), "");
    std::size_t index = pages->cells.size();
    for (std::size_t i = 0; i < pages->cells.size(); ++i) {
      if (static_cast<double>(pages->cells[i].number) == number) index = i;
    }
    std::size_t before = 0;
    for (std::size_t d = 0; d < document; ++d) before += documents_.placed(d);
    const Script* script = run_script_ ? &*run_script_ : nullptr;
    std::optional<job::CellReadings> cell = job::CellReadingsAt(
        pages.value(), index, before,
        [script](char16_t c) { return script ? KnownReadings(*script, c) : std::u16string(); });
    if (!cell) return none;
    if (!typed.empty()) {
      Result<Syllable> s = ParseSyllable(TextOf(typed));
      if (!s.ok()) return PageFailure("noSyllable", typed);
      cell->readings = {std::move(s).value()};
    }
    val words = val::array();
    for (const Syllable& reading : cell->readings) {
      val choices = val::array();
      for (const job::WordChoice& w : job::WordChoicesOf(*cell, reading)) {
        val choice = val::object();
        choice.set("word", ToUtf8(w.word));
        choice.set("readings", MarkedList(w.readings));
        choices.call<void>("push", choice);
      }
      words.call<void>("push", choices);
    }
    val out = Success();
    out.set("placed", Number(cell->placed));
    out.set("character", ToUtf8(cell->characters.substr(cell->at, 1)));
    out.set("readings", MarkedList(cell->readings));
    out.set("words", words);
    return out;
  }

  // 只改这一处: the run's `placed`-th placed character read `reading` (in
  // tone marks), the documents filled again from the run's marked-up text
  // with it, as the window's correction does. The result is Annotate's;
  // {code: 'cellGone'} when the last run has no such character.
  val Correct(double placed, const std::string& reading) {
    Result<Syllable> s = ParseSyllable(TextOf(reading));
    std::optional<std::u16string> corrected;
    if (s.ok() && run_) {
      corrected =
          WithReading(run_->marked_up, static_cast<std::size_t>(placed), SyllableKeys(s.value()));
    }
    if (!corrected) return PageFailure("cellGone", "");
    std::u16string before = run_->marked_up;
    val out = Rerun(*corrected);
    if (out["ok"].as<bool>()) undo_.push_back(std::move(before));
    return out;
  }

  // Takes back the last correction of a cell: the documents filled again from
  // the marked-up text before it. {ok: true, nothing: true} when there is
  // none.
  val UndoCorrection() {
    if (undo_.empty() || !run_) {
      val out = Success();
      out.set("nothing", true);
      return out;
    }
    const std::u16string before = std::move(undo_.back());
    undo_.pop_back();
    return Rerun(before);
  }

  // Document `i` of the last run, as a Uint8Array; null past the last. Its
  // pieces (the template's spans and the filled stretches) go straight into
  // the array, so that a document is copied once, not assembled in the
  // module's memory first.
  val Document(std::size_t i) const {
    if (i >= documents_.size()) return val::null();
    const std::vector<std::string_view> pieces = documents_.Pieces(i);
    std::size_t size = 0;
    for (std::string_view piece : pieces) size += piece.size();
    val out = val::global("Uint8Array").new_(size);
    std::size_t at = 0;
    for (std::string_view piece : pieces) {
      out.call<void>("set",
                     emscripten::typed_memory_view(
                         piece.size(), reinterpret_cast<const unsigned char*>(piece.data())),
                     at);
      at += piece.size();
    }
    return out;
  }

  // The exports `names` (an array of rows of the exporter table,
  // job/exporters.h) of the first `most` documents of the last run, titled
  // `title`, from the pages the run read back from the documents' bytes, as
  // the command line's exports are read (job::RenderPagesExports): {ok,
  // exports: {name: bytes}}, each a string for an export that is text (the
  // HTML), else a Uint8Array. The PDF fails: the page has no painter.
  val Exports(const val& names, const std::string& title, std::size_t most) const {
    std::vector<const job::Exporter*> exporters;
    for (std::size_t i = 0; i < names["length"].as<std::size_t>(); ++i) {
      const std::string name = names[i].as<std::string>();
      const job::Exporter* exporter = job::FindExporter(name);
      if (exporter == nullptr) return Failure(Status::InvalidData("no export " + name), "");
      exporters.push_back(exporter);
    }
    Result<std::vector<std::string>> made =
        most >= pages_.size()
            ? job::RenderPagesExports(export_data_, pages_, exporters, title)
            : job::RenderPagesExports(
                  export_data_,
                  std::vector<render::CellPages>(
                      pages_.begin(), pages_.begin() + static_cast<std::ptrdiff_t>(most)),
                  exporters, title);
    if (!made.ok()) return Failure(made.status().As(FileRole::kDocument), "");
    val exports = val::object();
    for (std::size_t i = 0; i < exporters.size(); ++i) {
      const std::string key(exporters[i]->name);
      if (exporters[i]->name == "html") {
        exports.set(key, made->at(i));
      } else {
        exports.set(key, BytesOf(made->at(i)));
      }
    }
    val out = Success();
    out.set("exports", exports);
    return out;
  }

  // Lets go of the last run's pages once its exports are made (its
  // documents stay).
  void ForgetPages() { pages_ = {}; }

 private:
  struct LoadedScript {
    std::string name;  // the file's name, which errors give
    Script script;
  };

  // What a correction runs again: the last run's session, settings and
  // marked-up text.
  struct LastRun {
    std::string script_key;
    std::string template_name;
    AnnotateOptions options;
    std::size_t previewed = 0;
    std::u16string marked_up;
  };

  // The user's word list as the job reads it: none when empty.
  static std::vector<WordListFile> ListsOf(std::string bytes) {
    std::vector<WordListFile> lists;
    if (!bytes.empty()) lists.push_back({kWordListName, std::move(bytes)});
    return lists;
  }

  // The JobData of a session over the script and the template of these
  // names: no files, no cache folder; the names are what errors give.
  static job::JobData DataOf(const std::string& script_name, const std::string& template_name) {
    job::JobData data;
    data.script = script_name;
    data.template_path = template_name;
    return data;
  }

  void KeepScript(const std::string& key, const std::string& name, Script script) {
    std::erase_if(sessions_, [&](const auto& s) { return s.first.first == key; });
    if (run_ && run_->script_key == key) {
      run_.reset();
      run_script_.reset();
    }
    scripts_[key] = {name, std::move(script)};
  }

  // The session of the script and the template of those keys, made on
  // first use from what the page loaded; a key not loaded fails with
  // kNotFound.
  Result<job::JobSession*> SessionOf(const std::string& script_key,
                                     const std::string& template_name) {
    const std::pair<std::string, std::string> key(script_key, template_name);
    if (auto found = sessions_.find(key); found != sessions_.end()) return &found->second;
    auto script = scripts_.find(script_key);
    auto templ = templates_.find(template_name);
    if (script == scripts_.end()) {
      return Status::NotFound(script_key).About(FileRole::kScript, script_key);
    }
    if (templ == templates_.end()) {
      return Status::NotFound(template_name).About(FileRole::kTemplate, template_name);
    }
    job::JobSession session = job::JobSession::InMemory(DataOf(script->second.name, template_name),
                                                        script->second.script, templ->second);
    return &sessions_.emplace(key, std::move(session)).first->second;
  }

  // The documents of `text` (marked-up text when options.marked_up) and
  // the result the page reads.
  val Run(const std::u16string& text, const std::string& script_key,
          const std::string& template_name, const AnnotateOptions& options, std::size_t previewed) {
    Result<job::JobSession*> session = SessionOf(script_key, template_name);
    if (!session.ok()) return FailureOf(session.status());
    job::JobReport run = job::RunJob(*session.value(), {text, {}}, {}, options, nullptr);
    if (!run.ok()) return FailureOf(run.status);
    // The pages of every document, read once for the marks and the exports.
    Result<std::vector<render::CellPages>> pages =
        job::ReadSeriesPages(session.value()->data(), run.series);
    if (!pages.ok()) return Failure(pages.status().As(FileRole::kDocument), "");
    pages_ = std::move(pages).value();
    documents_ = std::move(run.series);
    export_data_ = session.value()->data();
    run_script_.reset();
    if (Result<const Script*> script = session.value()->script(); script.ok()) {
      run_script_ = *script.value();
    }
    AnnotateReport& report = run.annotate;
    run_ = LastRun{script_key, template_name, options, previewed, std::move(report.marked_up)};
    run_->options.marked_up = false;
    val counts = val::object();
    counts.set("placed", Number(report.counts.characters_placed));
    counts.set("withPinyin", Number(report.counts.characters_with_pinyin));
    counts.set("knownWithoutPinyin", Number(report.counts.known_without_pinyin));
    counts.set("dropped", Number(report.counts.characters_dropped));
    counts.set("skipped", Number(report.counts.triples_skipped));
    counts.set("unmarked", Number(report.counts.characters_unmarked));
    counts.set("pinyinBlanked", Number(report.counts.pinyin_blanked));
    val notes = val::array();
    for (const Note& note : NotesOf(report)) {
      val item = val::object();
      item.set("kind", NoteName(note.kind));
      item.set("count", Number(note.count));
      item.set("total", Number(note.total));
      item.set("shown", ToUtf8(note.shown));
      item.set("cut", note.cut);
      notes.call<void>("push", item);
    }
    std::vector<std::size_t> placed_per_document;
    val placed = val::array();
    for (std::size_t i = 0; i < documents_.size(); ++i) {
      placed_per_document.push_back(documents_.placed(i));
      placed.call<void>("push", Number(documents_.placed(i)));
    }
    val out = Success();
    out.set("documents", Number(documents_.size()));
    out.set("placed", placed);
    out.set("textLength", Number(report.text_length));
    out.set("sections", Number(report.sections));
    out.set("counts", counts);
    out.set("notes", notes);
    out.set("rowsUnknown", RowsUnknownName(run.rows_unknown));
    out.set("doubts", Number(report.doubts.size()));
    out.set("marks", Marks(DoubtsByDocument(report.doubts, placed_per_document), previewed));
    out.set("canUndo", !undo_.empty());
    return out;
  }

  // The last run's documents filled again from `marked_up`.
  val Rerun(const std::u16string& marked_up) {
    LastRun last = std::move(*run_);
    last.options.marked_up = true;
    val out = Run(marked_up, last.script_key, last.template_name, last.options, last.previewed);
    if (!out["ok"].as<bool>()) run_ = std::move(last);  // the documents are the run's still
    out.set("canUndo", !undo_.empty());
    return out;
  }

  // The marks of the first `previewed` documents, as the preview (the HTML
  // export of those documents) shows them: for each document, the pages it
  // shows (render::PagesWithText) and the numbers of the cells whose
  // readings are doubtful (`doubts`, each document's places).
  val Marks(const std::vector<std::vector<std::size_t>>& doubts, std::size_t previewed) const {
    val marks = val::array();
    for (std::size_t d = 0; d < std::min(previewed, pages_.size()); ++d) {
      val cells = val::array();
      if (d < doubts.size()) {
        for (std::size_t i : job::CellsOfPlaces(pages_[d], doubts[d])) {
          cells.call<void>("push", Number(pages_[d].cells[i].number));
        }
      }
      val mark = val::object();
      mark.set("pages", Number(render::PagesWithText(pages_[d])));
      mark.set("doubtful", cells);
      marks.call<void>("push", mark);
    }
    return marks;
  }

  std::map<std::string, LoadedScript> scripts_;
  std::map<std::string, std::string> templates_;  // checked as a job's load checks them
  std::map<std::pair<std::string, std::string>, job::JobSession> sessions_;
  DocumentSeries documents_;
  std::vector<render::CellPages> pages_;  // of documents_, until ForgetPages
  job::JobData export_data_;              // of the session that made documents_
  std::optional<Script> run_script_;      // of that session (sharing its image)
  std::optional<LastRun> run_;
  std::vector<std::u16string> undo_;  // the marked-up texts before each correction
};

EMSCRIPTEN_BINDINGS(glossa) {
  // The largest text file read, for the page to refuse a larger one unread.
  emscripten::constant("kMaxUserTextBytes", static_cast<double>(kMaxUserTextBytes));
  emscripten::class_<Session>("Session")
      .constructor<>()
      .function("loadScript", &Session::LoadScript)
      .function("loadScriptImage", &Session::LoadScriptImage)
      .function("scriptImage", &Session::ScriptImage)
      .function("hasScript", &Session::HasScript)
      .function("hasTemplate", &Session::HasTemplate)
      .function("forgetScripts", &Session::ForgetScripts)
      .function("checkWords", &Session::CheckWords)
      .function("hashOf", &Session::HashOfBytes)
      .function("loadTemplate", &Session::LoadTemplate)
      .function("decodeText", &Session::DecodeText)
      .function("annotate", &Session::Annotate)
      .function("cellReadings", &Session::CellReadings)
      .function("correct", &Session::Correct)
      .function("undoCorrection", &Session::UndoCorrection)
      .function("document", &Session::Document)
      .function("exports", &Session::Exports)
      .function("forgetPages", &Session::ForgetPages);
}

}  // namespace glossa::web
