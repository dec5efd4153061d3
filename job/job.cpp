/*
 * Runs annotation jobs from loading to writing: it annotates a text, renders the exports in memory
 * and then writes documents and exports as one group. A JobSession keeps the script and the
 * template, so that several jobs share one load. RunJob goes through the stages in order and stops
 * at the first that fails, with the stage noted in the report. SaveSeries, ExportDocuments and
 * ExportPages enter later in the same path and end in WriteAll too, while the Render functions
 * return bytes and write no file.
 */
#include "job/job.h"

#include <algorithm>
#include <utility>

#include "base/file_io.h"
#include "engine/data_files.h"
#include "job/series_files.h"
#include "pm6/derived_layout.h"
#include "pm6/design_file.h"
#include "pm6/design_template.h"
#include "pm6/document_file.h"
#include "render/cell_pages.h"

namespace glossa::job {
namespace fs = std::filesystem;

Result<const Script*> JobSession::script() {
  // Loaded on the first call and kept, a failure included: later calls give the same status
  // without reading the files again. The pointer returned points into the session.
  if (!script_) script_.emplace(LoadScriptWithWords(data_.script, data_.words));
  if (!script_->ok()) return script_->status();
  return &script_->value();
}

Result<const pm6::LoadedTemplate*> JobSession::loaded_template() {
  if (!template_) {
    Result<pm6::LoadedTemplate> loaded =
        pm6::LoadTemplateFile(data_.template_path, data_.check_template, data_.cache);
    if (loaded.ok()) {
      // Held by a shared pointer to const, so that indexed_template can share it without copying
      // the bytes.
      template_.emplace(std::make_shared<const pm6::LoadedTemplate>(std::move(loaded).value()));
    } else {
      template_.emplace(loaded.status());
    }
  }
  if (!template_->ok()) return template_->status();
  return template_->value().get();
}

Result<std::shared_ptr<const IndexedTemplate>> JobSession::indexed_template() {
  if (Result<const pm6::LoadedTemplate*> loaded = loaded_template(); !loaded.ok()) {
    return loaded.status();
  }
  const std::shared_ptr<const pm6::LoadedTemplate>& shared = template_->value();
  // The aliasing constructor points at the `indexed` member but shares ownership of the whole
  // LoadedTemplate, which therefore lives on while a holder of this pointer does, even after the
  // session.
  return std::shared_ptr<const IndexedTemplate>(shared, &shared->indexed);
}

const std::optional<CacheRefusal>& JobSession::cache_refusal() {
  if (!cache_refusal_) {
    // Two optionals are nested: the outer one says whether the check was made, the inner one
    // whether the folder was refused. An empty cache path counts as checked and not refused.
    cache_refusal_.emplace(data_.cache.empty() ? std::nullopt : CheckCacheFolder(data_.cache));
  }
  return *cache_refusal_;
}

// Fills script_ and template_ at once, so that the getters find them set and load no file. A bad
// script or template does not stop the session from being made: its status is stored and comes out
// of the getter, and so out of RunJob as a failure to load.
JobSession JobSession::InMemory(JobData data, Script script, std::string template_bytes) {
  data.cache.clear();
  JobSession session(std::move(data));
  // `data` has been moved from, so the paths are read from the session's own copy.
  const JobData& named = session.data_;
  if (script.size() == 0) {
    session.script_.emplace(Status::Of(kNoSections).About(FileRole::kScript, named.script));
  } else {
    session.script_.emplace(std::move(script));
  }
  const auto refused = [&](Status status) {
    session.template_.emplace(status.About(FileRole::kTemplate, named.template_path));
    // The session is captured by reference and is no local of the lambda, so without the move the
    // return would copy it.
    return std::move(session);
  };
  const TemplateLayout& splice = SpliceLayout();
  // The sizes are checked first, so that the steps below work only on bytes within both limits.
  if (template_bytes.size() > kMaxTemplateBytes) {
    return refused(Status::TooLarge(template_bytes.size(), kMaxTemplateBytes));
  }
  if (template_bytes.size() < splice.MinimumTemplateSize()) {
    return refused(Status::TooShort(template_bytes.size(), splice.MinimumTemplateSize()));
  }
  if (named.check_template) {
    if (Status checked = pm6::CheckTemplate(template_bytes, splice); !checked.ok()) {
      return refused(std::move(checked));
    }
  }
  Result<IndexedTemplate> indexed = IndexTemplate(std::move(template_bytes), splice);
  if (!indexed.ok()) return refused(indexed.status());
  // The bytes were moved into `indexed` above, so the layout is derived from there and no longer
  // from template_bytes.
  pm6::DerivedLayout derived = pm6::DeriveLayout(indexed->bytes);
  session.template_.emplace(std::make_shared<const pm6::LoadedTemplate>(
      pm6::LoadedTemplate{std::move(indexed).value(), std::move(derived)}));
  return session;
}

Result<fs::path> DesignTemplate(const DataLocations& data, std::string_view name_or_path,
                                const fs::path& cache) {
  Result<pm6::NamedDesign> design = pm6::FindDesign(data, name_or_path);
  if (!design.ok()) return design.status();
  return pm6::DesignTemplateFile(design->design, cache);
}

// Adds the script's path to an error about the script that does not name one yet. Other statuses,
// and those that already have a path, pass through unchanged.
Status JobSession::NamingTheScript(Status status) const {
  if (status.role() != FileRole::kScript || !status.path().empty()) return status;
  return status.About(FileRole::kScript, data_.script);
}

namespace {

// Takes the report by value and hands it back, so what earlier stages filled in, such as the notes
// on the template's rows, stays with the failure.
JobReport Failed(JobReport report, JobStage stage, Status status) {
  report.status = std::move(status);
  report.failed_at = stage;
  return report;
}

Result<std::vector<std::string>> RenderPages(const JobData& data,
                                             const std::vector<render::CellPages>& read,
                                             const std::vector<ExportTarget>& targets,
                                             std::string_view title, std::size_t* pages);

// The exports of `documents` (whole documents' bytes), rendered in memory.
Result<std::vector<std::string>> RenderExports(const JobData& data,
                                               const std::vector<std::string_view>& documents,
                                               const std::vector<std::string>& names,
                                               const std::vector<ExportTarget>& targets,
                                               std::string_view title, std::size_t* pages) {
  *pages = 0;
  // Without targets no document is read at all, and the page count stays 0.
  if (targets.empty()) return std::vector<std::string>();
  std::vector<render::CellPages> read;
  for (std::size_t i = 0; i < documents.size(); ++i) {
    Result<render::CellPages> cells =
        render::ReadCellPages(documents[i], ShippedLayout(), data.pages);
    if (!cells.ok()) {
      // `names` must hold a name for each document; at() throws if it is shorter.
      return Status::InvalidData("cannot render " + names.at(i) + ": " + cells.status().message());
    }
    read.push_back(std::move(cells).value());
  }
  return RenderPages(data, read, targets, title, pages);
}

// The exports of pages read, in memory; `pages` gets the pages with text.
Result<std::vector<std::string>> RenderPages(const JobData& data,
                                             const std::vector<render::CellPages>& read,
                                             const std::vector<ExportTarget>& targets,
                                             std::string_view title, std::size_t* pages) {
  *pages = 0;
  // Counted once over all the documents, since each export holds the same pages.
  for (const render::CellPages& each : read) *pages += render::PagesWithText(each);
  std::vector<std::string> bytes;
  // The context only points to the title and the painter, both of which outlive the calls below.
  const ExportContext context{title, &data.pdf};
  for (const ExportTarget& target : targets) {
    Result<std::string> made = target.exporter->render(read, context);
    // The first format that fails ends the rendering, and the bytes made so far are dropped. On
    // success the result has one entry for each target, in their order.
    if (!made.ok()) return made.status();
    bytes.push_back(std::move(made).value());
  }
  return bytes;
}

// Checks every target, then writes the documents of report.series under
// `files` and the exports, then removes the older members of the series.
JobReport WriteAll(JobReport report, const SeriesFiles& files, const TemplateLayout& layout,
                   const std::vector<ExportTarget>& exports,
                   const std::vector<std::string>& export_bytes, std::size_t pages) {
  const DocumentSeries& series = report.series;
  // All targets are checked before the first is staged, so that one that cannot be written is
  // found before work starts on the others.
  for (const fs::path& path : files.paths) {
    if (Status writable = CheckWritable(path); !writable.ok()) {
      return Failed(std::move(report), JobStage::kWrite, std::move(writable));
    }
  }
  for (const ExportTarget& target : exports) {
    if (Status writable = CheckWritable(target.path); !writable.ok()) {
      return Failed(std::move(report), JobStage::kWrite, std::move(writable));
    }
  }
  // Every file is written and flushed before any is renamed over its
  // target, and each folder is flushed once (base/file_io.h): a failure
  // before the renames leaves every target as it was. The documents are
  // written from the template's bytes and their own filled ranges, never
  // built whole. The pieces of a document point into the series, which
  // outlives the group, and the group keeps its own list of them for a write
  // in place: one list at a time is enough, however many documents there are.
  AtomicWriteGroup group;
  for (std::size_t i = 0; i < files.paths.size(); ++i) {
    const std::vector<std::string_view> pieces = series.Pieces(i);
    if (Status staged = group.Stage(files.paths[i], pieces); !staged.ok()) {
      return Failed(std::move(report), JobStage::kWrite, staged.As(FileRole::kDocument));
    }
  }
  for (std::size_t i = 0; i < exports.size(); ++i) {
    // export_bytes runs parallel to `exports`: entry i holds the bytes for target i, as
    // RenderPages returns them.
    if (Status staged = group.Stage(exports[i].path, export_bytes[i]); !staged.ok()) {
      return Failed(std::move(report), JobStage::kWrite, std::move(staged));
    }
  }
  if (Status committed = group.Commit(); !committed.ok()) {
    return Failed(std::move(report), JobStage::kWrite, std::move(committed));
  }
  // The written files are listed only after the commit, so a report of a failed write names none.
  for (std::size_t i = 0; i < files.paths.size(); ++i) {
    report.documents.push_back({files.paths[i], series.placed(i), nullptr});
  }
  for (const ExportTarget& target : exports) {
    report.exports.push_back({target.path, pages, target.exporter});
  }
  // The older members go last: if the write fails, they are all still there. Exports without
  // documents pass no paths and skip this step.
  if (!files.paths.empty()) {
    OlderMembers older = OlderSeriesMembers(files, series.template_bytes(), layout);
    for (const fs::path& path : older.documents) {
      if (Status removed = RemoveFileIfExists(path); removed.ok()) {
        report.removed.push_back(path);
      } else {
        // A file that cannot be removed does not fail the job, since the new documents are already
        // in place; its status is kept for the closing message.
        report.not_removed.push_back(std::move(removed));
      }
    }
    report.kept = std::move(older.others);
  }
  report.documents_left_out = files.left_out;
  return report;
}

// The names a job's series takes: each further document must be free.
Status TakeFurtherDocuments(const SeriesFiles& files, TakenPaths* taken) {
  // A null `taken` means that the caller keeps no list of names, so there is nothing to compare
  // with.
  if (taken == nullptr) return Status::Ok();
  // Starts at 1 because the first path is the target the caller named; only the documents the text
  // runs on into are new names. For three documents, paths 1 and 2 are checked.
  for (std::size_t i = 1; i < files.paths.size(); ++i) {
    if (const std::string* what = taken->Find(files.paths[i])) {
      return Status::InvalidData("the text goes on into " + PathForMessage(files.paths[i]) +
                                 ", which would replace " + *what);
    }
  }
  // Taken in a second loop, once all are known to be free, so that a refusal leaves `taken` as it
  // was.
  for (std::size_t i = 1; i < files.paths.size(); ++i) taken->Take(files.paths[i], "a document");
  return Status::Ok();
}

}  // namespace

// The pages of the first `count` documents of `series`, each document built
// and read in turn, so that no more than one is whole at a time; an error
// names the document as `what` (" of poem", say) says.
Result<std::vector<render::CellPages>> ReadSeriesPages(const JobData& data,
                                                       const DocumentSeries& series,
                                                       std::size_t count, std::string_view what) {
  std::vector<render::CellPages> read;
  // `count` may exceed the number of documents; the min then reads them all. The error below
  // counts documents from 1.
  for (std::size_t i = 0; i < std::min(count, series.size()); ++i) {
    Result<render::CellPages> cells =
        render::ReadCellPages(series.Document(i), ShippedLayout(), data.pages);
    if (!cells.ok()) {
      return Status::InvalidData("cannot render document " + std::to_string(i + 1) +
                                 std::string(what) + ": " + cells.status().message());
    }
    read.push_back(std::move(cells).value());
  }
  return read;
}

// The stages are load, annotate, plan, render and write. No target is written before the last, so
// a failure in an earlier stage leaves the existing files alone.
JobReport RunJob(JobSession& session, const JobInput& input, const JobTargets& targets,
                 const AnnotateOptions& options, Progress* progress, TakenPaths* taken) {
  JobReport report;
  Result<const Script*> script = session.script();
  if (!script.ok()) return Failed(std::move(report), JobStage::kLoad, script.status());
  Result<const pm6::LoadedTemplate*> loaded = session.loaded_template();
  if (!loaded.ok()) return Failed(std::move(report), JobStage::kLoad, loaded.status());
  const pm6::LoadedTemplate& templ = *loaded.value();
  // Noted before the annotation starts, so that a report that fails there still says why the rows
  // are unknown.
  report.rows_unknown = templ.derived.rows_unknown;
  report.rows_unknown_detail = templ.derived.detail;

  Result<AnnotatedDocuments> run =
      AnnotateDocuments(*script.value(), session.indexed_template().value(), templ.derived.layout,
                        input.text, options, progress);
  if (!run.ok()) {
    return Failed(std::move(report), JobStage::kAnnotate, session.NamingTheScript(run.status()));
  }
  report.annotate = std::move(run->report);
  report.series = std::move(run->documents);

  SeriesFiles files;
  // Without a document target `files` stays empty, and WriteAll writes the exports alone.
  if (!targets.document.empty()) {
    files = PlanSeriesFiles(targets.document, report.series.size());
    if (Status free = TakeFurtherDocuments(files, taken); !free.ok()) {
      return Failed(std::move(report), JobStage::kPlan, std::move(free));
    }
  }
  // The exports are rendered from the documents' bytes before anything is
  // written, so that a document that cannot be rendered leaves no file.
  std::size_t pages = 0;
  // Starts as an empty list that counts as success, so that exports.value() below also holds when
  // no export is asked for.
  Result<std::vector<std::string>> exports = std::vector<std::string>();
  if (!targets.exports.empty()) {
    Result<std::vector<render::CellPages>> read =
        ReadSeriesPages(session.data(), report.series, report.series.size(), " of " + input.title);
    exports = read.ok()
                  ? RenderPages(session.data(), read.value(), targets.exports, input.title, &pages)
                  : Result<std::vector<std::string>>(read.status());
    if (!exports.ok()) return Failed(std::move(report), JobStage::kRender, exports.status());
  }
  return WriteAll(std::move(report), files, templ.derived.layout, targets.exports, exports.value(),
                  pages);
}

Result<AnnotateReport> MarkUpText(JobSession& session, std::u16string_view text,
                                  const AnnotateOptions& options) {
  Result<const Script*> script = session.script();
  if (!script.ok()) return script.status();
  // Marking up needs the script alone, so a template that cannot be loaded does not matter here.
  Result<AnnotateReport> report = MarkUp(*script.value(), text, options);
  if (!report.ok()) return session.NamingTheScript(report.status());
  return report;
}

JobReport SaveSeries(JobSession& session, const DocumentSeries& series, const fs::path& first) {
  JobReport report;
  // Nothing is annotated here; the template is loaded for its layout, which WriteAll passes on to
  // find the older members of the series.
  Result<const pm6::LoadedTemplate*> loaded = session.loaded_template();
  if (!loaded.ok()) return Failed(std::move(report), JobStage::kLoad, loaded.status());
  if (series.empty()) {
    return Failed(std::move(report), JobStage::kWrite,
                  Status::InvalidData("there is no document yet: annotate a text first"));
  }
  const SeriesFiles files = PlanSeriesFiles(first, series.size());
  // WriteAll takes the documents from the report, so the series has to be put there first.
  report.series = series;
  return WriteAll(std::move(report), files, loaded.value()->derived.layout, {}, {}, 0);
}

JobReport ExportDocuments(const JobData& data, const std::vector<std::string_view>& documents,
                          const std::vector<std::string>& names,
                          const std::vector<ExportTarget>& targets, std::string_view title) {
  JobReport report;
  std::size_t pages = 0;
  Result<std::vector<std::string>> exports =
      RenderExports(data, documents, names, targets, title, &pages);
  if (!exports.ok()) return Failed(std::move(report), JobStage::kRender, exports.status());
  // The empty SeriesFiles makes WriteAll write only the exports. It then never uses the layout, so
  // a default one will do.
  return WriteAll(std::move(report), SeriesFiles(), TemplateLayout(), targets, exports.value(),
                  pages);
}

Result<std::string> RenderExport(const JobData& data, const DocumentSeries& series,
                                 const Exporter& exporter, std::string_view title) {
  const Exporter* const exporters[] = {&exporter};
  Result<std::vector<std::string>> made = RenderSeriesExports(data, series, exporters, title);
  if (!made.ok()) return made.status();
  // front() exists whenever the call succeeded, because one exporter gives exactly one entry.
  return std::move(made->front());
}

Result<std::vector<std::string>> RenderSeriesExports(const JobData& data,
                                                     const DocumentSeries& series,
                                                     std::span<const Exporter* const> exporters,
                                                     std::string_view title, std::size_t count) {
  // The pages are read once and shared by all the exporters, however many formats are asked for.
  Result<std::vector<render::CellPages>> read = ReadSeriesPages(data, series, count, "");
  if (!read.ok()) return read.status();
  return RenderPagesExports(data, read.value(), exporters, title);
}

Result<std::vector<std::string>> RenderPagesExports(const JobData& data,
                                                    const std::vector<render::CellPages>& pages,
                                                    std::span<const Exporter* const> exporters,
                                                    std::string_view title) {
  std::vector<ExportTarget> targets;
  // The path stays empty because RenderPages uses only a target's exporter; nothing is written
  // here.
  for (const Exporter* exporter : exporters) targets.push_back({exporter, {}});
  std::size_t counted = 0;
  return RenderPages(data, pages, targets, title, &counted);
}

JobReport ExportPages(const JobData& data, const std::vector<render::CellPages>& pages,
                      const std::vector<ExportTarget>& targets, std::string_view title) {
  JobReport report;
  std::size_t count = 0;
  // The pages were read by the caller, so unlike ExportDocuments no document is parsed here, and a
  // failure comes from an exporter.
  Result<std::vector<std::string>> exports = RenderPages(data, pages, targets, title, &count);
  if (!exports.ok()) return Failed(std::move(report), JobStage::kRender, exports.status());
  return WriteAll(std::move(report), SeriesFiles(), TemplateLayout(), targets, exports.value(),
                  count);
}

}  // namespace glossa::job
