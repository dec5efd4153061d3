// One job of any front end: a text in, its documents and exports written,
// one report back. The window, the command line, the benchmarks and the web
// page call only this layer; none of them loads a script or a template,
// names a series or writes a document itself.
//
//   JobSession (the script and the template, loaded once through the caches)
//   RunJob: text -> AnnotateDocuments -> the series' files named
//           (job/series_files.h) -> the exports rendered from the documents'
//           bytes (job/exporters.h) -> every target checked writable ->
//           the documents and the exports written, each atomically -> the
//           older members of the series removed -> JobReport
//
// Nothing is written before every document and export of the job is made
// and every target is known to be writable, so that a failure leaves the
// files as they were. A batch runs its jobs one after another, each written
// and released before the next is annotated, so that its memory does not
// grow with the number of files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/data_location.h"
#include "base/status.h"
#include "engine/annotate.h"
#include "engine/cache_folder.h"
#include "engine/document_assembly.h"
#include "engine/progress.h"
#include "engine/script.h"
#include "engine/user_words.h"
#include "job/exporters.h"
#include "job/taken_paths.h"
#include "pm6/loaded_template.h"
#include "render/cell_pages.h"

namespace glossa::job {

// The files a job reads.
struct JobData {
  std::filesystem::path script;
  std::filesystem::path template_path;
  bool check_template = true;   // refuse a template that is no PageMaker template (CheckTemplate)
  std::filesystem::path cache;  // the cache folder (engine/cache_folder.h); empty: none
  PdfPainter pdf;               // paints the PDF export; empty: a PDF is refused
  render::CellPagesOptions pages;   // how the exports show the pages (the tones' style)
  std::vector<WordListFile> words;  // the user's word lists, applied over the script
};

// The template of the page design `name_or_path` (a named design of the data
// folders `data`, or a design file), made in the cache folder `cache` the
// first time and found there after (pm6/design_template.h): what a job's
// JobData::template_path then names. Fails as pm6::FindDesign and
// pm6::DesignTemplateFile do.
Result<std::filesystem::path> DesignTemplate(const DataLocations& data,
                                             std::string_view name_or_path,
                                             const std::filesystem::path& cache);

// The script and the template of the jobs of a batch or a window's run,
// each loaded on first use and kept; a failure to load one stays and fails
// every job alike.
class JobSession {
 public:
  explicit JobSession(JobData data) : data_(std::move(data)) {}
  // A session over a script and a template that a front end already holds
  // in memory (the web page, which fetches its data and has no files): no
  // file is read and no cache folder used (data.cache is not read). The
  // template's bytes are refused by their size as LoadTemplate refuses a
  // file's, checked with CheckTemplate when data.check_template, indexed
  // and their layout derived, here, once, as pm6::LoadTemplateFile does; a
  // script of no sections is refused as LoadScript refuses one. A refusal
  // stays, as a failed load does: script() or loaded_template() returns it,
  // and every job fails at kLoad with it. data.script and
  // data.template_path are the names the errors give the two.
  static JobSession InMemory(JobData data, Script script, std::string template_bytes);

  const JobData& data() const { return data_; }
  Result<const Script*> script();
  Result<const pm6::LoadedTemplate*> loaded_template();
  // The same template's placeholders, shared: the documents of a run hold
  // the template's bytes through it instead of a copy of them.
  Result<std::shared_ptr<const IndexedTemplate>> indexed_template();
  // `status` with the script's path where it concerns the script (a
  // section that made the working text too long) and names no file.
  Status NamingTheScript(Status status) const;
  // Why the cache folder of data().cache is not used (another user's, open
  // to others, no folder), checked once; nothing when it is used or there
  // is none. The runs then work in memory and keep nothing.
  const std::optional<CacheRefusal>& cache_refusal();

 private:
  JobData data_;
  std::optional<std::optional<CacheRefusal>> cache_refusal_;
  std::optional<Result<Script>> script_;
  // Shared with the documents of its runs, which hold its bytes.
  std::optional<Result<std::shared_ptr<const pm6::LoadedTemplate>>> template_;
};

// One export of a job: the format and its file.
struct ExportTarget {
  const Exporter* exporter = nullptr;
  std::filesystem::path path;
};

// Where a job's files go. An empty `document` writes no document (exports
// only, or a run kept in memory for Save As); no exports is none.
struct JobTargets {
  std::filesystem::path document;  // the first document of the series
  std::vector<ExportTarget> exports;
};

struct JobInput {
  std::u16string_view text;
  std::string title;  // the exports' title: the text's name or first line
};

struct WrittenFile {
  std::filesystem::path path;
  std::size_t placed = 0;              // a document's characters; an export's pages
  const Exporter* exporter = nullptr;  // null for a document
};

// Where a job failed, so that a front end can tell a plan that cannot work
// (a further document that would replace an input) from a file that failed.
enum class JobStage { kNone, kLoad, kAnnotate, kPlan, kRender, kWrite };

struct JobReport {
  Status status;  // Ok, or what failed (with the file's role and path)
  JobStage failed_at = JobStage::kNone;
  AnnotateReport annotate;  // what the run placed, dropped and skipped
  pm6::RowsUnknown rows_unknown =
      pm6::RowsUnknown::kKnown;        // why the template's rows are not known
  std::string rows_unknown_detail;     // the same in English, with where
  DocumentSeries series;               // the documents made, in memory
  std::vector<WrittenFile> documents;  // written, in order (after a failure: those that were)
  std::vector<WrittenFile> exports;    // written, in order
  std::size_t documents_left_out = 0;  // further documents a device or pipe cannot take
  std::vector<std::filesystem::path> removed;  // older members of the series, removed
  std::vector<std::filesystem::path>
      kept;  // named as older members, but no document of its template
  // Older members of the series that could not be removed (each naming its
  // path and the system's error number): they still hold an earlier run's
  // pages beside the new documents.
  std::vector<Status> not_removed;
  bool ok() const { return status.ok(); }
};

// Annotates `input` into the template of `session` with `options`, names the
// series from targets.document, renders the exports from the documents'
// bytes, checks that every target can be written, writes the documents and
// then the exports, each atomically, and removes the older members of the
// series the documents replaced (job/series_files.h). `taken` (may be null)
// holds the files the series must not replace: the script and the template
// always, and whatever the caller adds (a batch's inputs and outputs); the
// job's own files are taken as it plans them. Progress: as AnnotateDocuments.
//
// Fails at kLoad as LoadScript and LoadTemplateFile do; at kAnnotate as
// AnnotateDocuments does (kNothingPlaced, kWorkingTextTooLong with the
// script's path); at kPlan when a further document would replace a taken
// file; at kRender when a document cannot be read back or an export cannot
// be made; at kWrite as CheckWritable and the writes do. Before kWrite,
// nothing was written.
JobReport RunJob(JobSession& session, const JobInput& input, const JobTargets& targets,
                 const AnnotateOptions& options, Progress* progress, TakenPaths* taken = nullptr);

// The text after the marks and the script alone, as --markup shows it
// (MarkUp, engine/annotate.h), with the script of `session`.
Result<AnnotateReport> MarkUpText(JobSession& session, std::u16string_view text,
                                  const AnnotateOptions& options);

// Writes the documents of `series`, made from the template of `session`, as
// the series whose first is `first` (Save As): named, written and the older
// members removed as RunJob does; report.annotate is left empty.
JobReport SaveSeries(JobSession& session, const DocumentSeries& series,
                     const std::filesystem::path& first);

// The pages of whole documents (their bytes, in order; `names` says what
// each is, for the errors) written as the exports `targets`, titled `title`,
// each atomically, after every one is rendered and its target checked. For
// the preview's commands and the command line's --render.
JobReport ExportDocuments(const JobData& data, const std::vector<std::string_view>& documents,
                          const std::vector<std::string>& names,
                          const std::vector<ExportTarget>& targets, std::string_view title);

// The export `exporter` of the documents of `series`, titled `title`, in
// memory, for a front end that hands the bytes on itself (the web page's
// downloads). Fails as ExportDocuments does, and writes nothing.
Result<std::string> RenderExport(const JobData& data, const DocumentSeries& series,
                                 const Exporter& exporter, std::string_view title);

// The exports `exporters` of the first `count` documents of `series` (all of
// them when it has no more), titled `title`, in memory, in the order given.
// The documents are read back once for all the exports, one document at a
// time, so that a long series is never built whole. Fails as RenderExport.
Result<std::vector<std::string>> RenderSeriesExports(const JobData& data,
                                                     const DocumentSeries& series,
                                                     std::span<const Exporter* const> exporters,
                                                     std::string_view title,
                                                     std::size_t count = SIZE_MAX);

// The pages of the first `count` documents of `series` (all of them when it
// has no more), as the exports read them: each document built and read in
// turn, so that no more than one is whole at a time. An error names the
// document, and what `what` says (" of poem", say).
Result<std::vector<render::CellPages>> ReadSeriesPages(const JobData& data,
                                                       const DocumentSeries& series,
                                                       std::size_t count = SIZE_MAX,
                                                       std::string_view what = "");

// The exports `exporters` of pages already read (ReadSeriesPages), in
// memory, in the order given: for a front end that shows the pages too
// (the web page marks its preview's cells), so that they are read once.
// Fails as RenderExport.
Result<std::vector<std::string>> RenderPagesExports(const JobData& data,
                                                    const std::vector<render::CellPages>& pages,
                                                    std::span<const Exporter* const> exporters,
                                                    std::string_view title);

// The same for pages already read (render::ReadCellPages), as the preview
// holds them.
JobReport ExportPages(const JobData& data, const std::vector<render::CellPages>& pages,
                      const std::vector<ExportTarget>& targets, std::string_view title);

}  // namespace glossa::job
