// The web page's one entry into Glossa, compiled to WebAssembly and bound to
// JavaScript with embind. It runs the jobs of the command line in memory,
// through the job API (job/job.h): the scripts and templates come as bytes
// (fetched by the page) into a job::JobSession::InMemory for each script and
// template run together, a text is decoded as base/user_text.h decodes a
// file, job::RunJob with no targets makes the documents, and
// job::RenderSeriesExports gives the exports the page offers (the exporter
// table's rows but the PDF's) and the preview from the documents' bytes.
//
// Every result is a JavaScript object: {ok: true, ...} or {ok: false, error}
// where error carries the Status's fields (code, role, count, ...) for the
// page to put into the window's words. Nothing here throws.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/status.h"
#include "base/user_text.h"
#include "engine/annotate.h"
#include "engine/annotate_notes.h"
#include "engine/data_files.h"
#include "engine/document_assembly.h"
#include "engine/script.h"
#include "job/exporters.h"
#include "job/job.h"
#include "pm6/derived_layout.h"
#include "pm6/document_file.h"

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

}  // namespace

// The scripts and templates the page has loaded, by the names it gives them,
// a job session for each script and template run together, and the
// documents of the last run.
class Session {
 public:
  // Compiles the script in `bytes` (a file's bytes, GBK) under `name`.
  val LoadScript(const std::string& name, const val& bytes) {
    Script script = Script::FromBytes(BytesFrom(bytes));
    if (script.size() == 0) return Failure(Status::Of(kNoSections).As(FileRole::kScript), name);
    KeepScript(name, std::move(script));
    return Success();
  }

  // The script of a compiled image kept by the page (ScriptImage of an
  // earlier visit), which must be the compilation of a file of `source_size`
  // bytes: anything else fails with kInvalidData and the page fetches the
  // script again. The script reads the image in place and keeps it alive.
  val LoadScriptImage(const std::string& name, const val& image, double source_size) {
    auto owner = std::make_shared<const std::string>(BytesFrom(image));
    Result<Script> script = Script::FromImage(*owner, owner);
    if (!script.ok()) return Failure(script.status().As(FileRole::kScript), name);
    if (static_cast<double>(script->source_size()) != source_size || script->size() == 0) {
      return Failure(Status::InvalidData("the image is of another script").As(FileRole::kScript),
                     name);
    }
    KeepScript(name, std::move(script).value());
    return Success();
  }

  // The compiled image of the script `name`, for the page to keep.
  val ScriptImage(const std::string& name) const {
    auto found = scripts_.find(name);
    if (found == scripts_.end()) return val::null();
    return BytesOf(found->second.image());
  }

  bool HasScript(const std::string& name) const { return scripts_.count(name) != 0; }
  bool HasTemplate(const std::string& name) const { return templates_.count(name) != 0; }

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

  // Annotates `text` (UTF-8) with the script and template of those names,
  // as a job of the command line does but writing nothing (job::RunJob with
  // no targets). `options`: {lineBreaks, rowMark, rowEndMark}. On success
  // the documents stay for Document() and Exports(), and the result holds
  // the report.
  val Annotate(const std::string& text, const std::string& script_name,
               const std::string& template_name, val options) {
    Result<job::JobSession*> session = SessionOf(script_name, template_name);
    if (!session.ok()) return FailureOf(session.status());
    AnnotateOptions annotate;
    annotate.line_breaks = options["lineBreaks"].as<bool>();
    annotate.row_mark = TextOf(options["rowMark"].as<std::string>());
    annotate.row_end_mark = TextOf(options["rowEndMark"].as<std::string>());
    const std::u16string utf16 = TextOf(text);
    job::JobReport run = job::RunJob(*session.value(), {utf16, {}}, {}, annotate, nullptr);
    if (!run.ok()) return FailureOf(run.status);
    documents_ = std::move(run.series);
    export_data_ = session.value()->data();
    const AnnotateReport& report = run.annotate;
    val counts = val::object();
    counts.set("placed", Number(report.counts.characters_placed));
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
    val placed = val::array();
    for (std::size_t i = 0; i < documents_.size(); ++i)
      placed.call<void>("push", Number(documents_.placed(i)));
    val out = Success();
    out.set("documents", Number(documents_.size()));
    out.set("placed", placed);
    out.set("textLength", Number(report.text_length));
    out.set("sections", Number(report.sections));
    out.set("counts", counts);
    out.set("notes", notes);
    out.set("rowsUnknown", RowsUnknownName(run.rows_unknown));
    return out;
  }

  // Document `i` of the last run, as a Uint8Array; null past the last.
  val Document(std::size_t i) const {
    if (i >= documents_.size()) return val::null();
    return BytesOf(documents_.Document(i));
  }

  // The exports `names` (an array of rows of the exporter table,
  // job/exporters.h) of the first `most` documents of the last run, titled
  // `title`, read back from the documents' bytes as the command line's
  // exports are (job::RenderSeriesExports): {ok, exports: {name: bytes}},
  // each a string for an export that is text (the HTML), else a Uint8Array.
  // The PDF fails: the page has no painter.
  val Exports(const val& names, const std::string& title, std::size_t most) const {
    std::vector<const job::Exporter*> exporters;
    for (std::size_t i = 0; i < names["length"].as<std::size_t>(); ++i) {
      const std::string name = names[i].as<std::string>();
      const job::Exporter* exporter = job::FindExporter(name);
      if (exporter == nullptr) return Failure(Status::InvalidData("no export " + name), "");
      exporters.push_back(exporter);
    }
    Result<std::vector<std::string>> made =
        job::RenderSeriesExports(export_data_, documents_, exporters, title, most);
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

 private:
  // The JobData of a session over the script and the template of these
  // names: no files, no cache folder; the names are what errors give.
  static job::JobData DataOf(const std::string& script_name, const std::string& template_name) {
    job::JobData data;
    data.script = script_name;
    data.template_path = template_name;
    return data;
  }

  void KeepScript(const std::string& name, Script script) {
    std::erase_if(sessions_, [&](const auto& s) { return s.first.first == name; });
    scripts_[name] = std::move(script);
  }

  // The session of the script and the template of those names, made on
  // first use from what the page loaded; a name not loaded fails with
  // kNotFound.
  Result<job::JobSession*> SessionOf(const std::string& script_name,
                                     const std::string& template_name) {
    const std::pair<std::string, std::string> key(script_name, template_name);
    if (auto found = sessions_.find(key); found != sessions_.end()) return &found->second;
    auto script = scripts_.find(script_name);
    auto templ = templates_.find(template_name);
    if (script == scripts_.end()) {
      return Status::NotFound(script_name).About(FileRole::kScript, script_name);
    }
    if (templ == templates_.end()) {
      return Status::NotFound(template_name).About(FileRole::kTemplate, template_name);
    }
    job::JobSession session = job::JobSession::InMemory(DataOf(script_name, template_name),
                                                        script->second, templ->second);
    return &sessions_.emplace(key, std::move(session)).first->second;
  }

  std::map<std::string, Script> scripts_;
  std::map<std::string, std::string> templates_;  // checked as a job's load checks them
  std::map<std::pair<std::string, std::string>, job::JobSession> sessions_;
  DocumentSeries documents_;
  job::JobData export_data_;  // of the session that made documents_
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
      .function("loadTemplate", &Session::LoadTemplate)
      .function("decodeText", &Session::DecodeText)
      .function("annotate", &Session::Annotate)
      .function("document", &Session::Document)
      .function("exports", &Session::Exports);
}

}  // namespace glossa::web
