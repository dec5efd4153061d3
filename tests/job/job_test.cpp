// The job API as every front end calls it: what a failure at each stage
// leaves on disk, and the exports in memory and on disk alike.
#include "job/job.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "base/gbk_codec.h"
#include "engine/data_files.h"
#include "pm6/document_file.h"
#include "tests/support/scratch_dir.h"

namespace glossa::job {
namespace {
namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::WriteBytes;

// The shipped template and a script of two characters.
class JobTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteBytes(dir_ / "script.dat", gbk::Encode(u"[Found]\r\n中\r\n-\r\n[F]中[C]zh8ng[HK]\r\n"
                                                u"[Found]\r\n文\r\n-\r\n[F]文[C]w5n[HK]\r\n")
                                        .value());
    data_.script = dir_ / "script.dat";
    data_.template_path = fs::path(GLOSSA_SOURCE_DATA_DIR) / "RUBETA.PRO";
  }
  JobReport Run(std::u16string_view text, const JobTargets& targets, TakenPaths* taken = nullptr) {
    JobSession session(data_);
    return RunJob(session, {text, "poem"}, targets, AnnotateOptions(), nullptr, taken);
  }

  testing::ScratchDir dir_;
  JobData data_;
};

TEST_F(JobTest, AFailureBeforeTheWritesLeavesEveryFileAsItWas) {
  const fs::path document = dir_ / "poem.pm6";
  WriteBytes(document, "the previous document");
  const Exporter* html = FindExporter("html");
  ASSERT_NE(html, nullptr);
  const struct {
    const char* what;
    JobTargets targets;
    JobStage stage;
  } cases[] = {
      // An export into a folder that does not exist: found before any write.
      {"unwritable export", {document, {{html, dir_ / "gone" / "poem.html"}}}, JobStage::kWrite},
      // No PDF painter: the export cannot be made, so nothing is written.
      {"no painter", {document, {{FindExporter("pdf"), dir_ / "poem.pdf"}}}, JobStage::kRender},
  };
  for (const auto& c : cases) {
    const JobReport report = Run(u"中文", c.targets);
    EXPECT_FALSE(report.ok()) << c.what;
    EXPECT_EQ(report.failed_at, c.stage) << c.what;
    EXPECT_TRUE(report.documents.empty()) << c.what;
    EXPECT_EQ(ReadBytes(document), "the previous document") << c.what;
  }
  EXPECT_FALSE(fs::exists(dir_ / "poem.pdf"));

  // A script that is not there fails at the load, before anything is made.
  data_.script = dir_ / "missing.dat";
  const JobReport missing = Run(u"中文", {document, {}});
  EXPECT_EQ(missing.failed_at, JobStage::kLoad);
  EXPECT_EQ(missing.status.code(), ErrorCode::kNotFound);
  EXPECT_EQ(ReadBytes(document), "the previous document");
}

// A further document that would replace a file the batch reads fails the
// plan: the job writes nothing, its first document included.
TEST_F(JobTest, AFurtherDocumentThatWouldReplaceATakenFileWritesNothing) {
  std::u16string long_text;
  for (int i = 0; i < 1600; ++i) long_text += u"中";  // more than the 1533 cells
  TakenPaths taken;
  taken.Take(dir_ / "poem-2.pm6", "an input");
  const JobReport report = Run(long_text, {dir_ / "poem.pm6", {}}, &taken);
  EXPECT_EQ(report.failed_at, JobStage::kPlan);
  EXPECT_NE(report.status.message().find("which would replace an input"), std::string::npos)
      << report.status.message();
  EXPECT_FALSE(fs::exists(dir_ / "poem.pm6"));
}

// The export a front end hands on itself is the one a job writes.
TEST_F(JobTest, AnExportInMemoryIsTheExportWritten) {
  const Exporter* html = FindExporter("html");
  const JobReport report = Run(u"中文", {dir_ / "poem.pm6", {{html, dir_ / "poem.html"}}});
  ASSERT_TRUE(report.ok()) << report.status.message();
  ASSERT_EQ(report.exports.size(), 1u);
  EXPECT_EQ(report.exports[0].placed, 1u);  // one page with text
  const Result<std::string> in_memory = RenderExport(data_, report.series, *html, "poem");
  ASSERT_TRUE(in_memory.ok()) << in_memory.status().message();
  EXPECT_EQ(in_memory.value(), ReadBytes(dir_ / "poem.html"));
}

// Several exports in memory at once are those written, and of the first
// documents only, those of the first documents written alone.
TEST_F(JobTest, ExportsInMemoryOfASeriesAreTheExportsWritten) {
  const Exporter* html = FindExporter("html");
  const Exporter* docx = FindExporter("docx");
  std::u16string text;
  for (int i = 0; i < 1600; ++i) text += u"中";  // two documents
  const JobReport report =
      Run(text, {dir_ / "poem.pm6", {{html, dir_ / "poem.html"}, {docx, dir_ / "poem.docx"}}});
  ASSERT_TRUE(report.ok()) << report.status.message();
  ASSERT_EQ(report.series.size(), 2u);
  const Exporter* const both[] = {html, docx};
  const Result<std::vector<std::string>> all =
      RenderSeriesExports(data_, report.series, both, "poem");
  ASSERT_TRUE(all.ok()) << all.status().message();
  EXPECT_EQ(all->at(0), ReadBytes(dir_ / "poem.html"));
  EXPECT_EQ(all->at(1), ReadBytes(dir_ / "poem.docx"));

  const std::string first = ReadBytes(dir_ / "poem.pm6");
  const JobReport alone =
      ExportDocuments(data_, {first}, {"poem.pm6"}, {{html, dir_ / "first.html"}}, "poem");
  ASSERT_TRUE(alone.ok()) << alone.status.message();
  const Exporter* const only_html[] = {html};
  const Result<std::vector<std::string>> of_first =
      RenderSeriesExports(data_, report.series, only_html, "poem", 1);
  ASSERT_TRUE(of_first.ok()) << of_first.status().message();
  EXPECT_EQ(of_first->at(0), ReadBytes(dir_ / "first.html"));
  EXPECT_NE(of_first->at(0), all->at(0));
}

// A session over a script and a template held in memory runs as the one
// over their files does, and writes nothing.
TEST_F(JobTest, ASessionInMemoryRunsAsTheSessionOverTheFiles) {
  const std::string template_bytes = ReadBytes(data_.template_path);
  JobSession in_memory =
      JobSession::InMemory(data_, Script::FromBytes(ReadBytes(data_.script)), template_bytes);
  JobSession from_files(data_);
  std::u16string text;
  for (int i = 0; i < 1600; ++i) text += i % 40 == 39 ? u"\n" : u"中文";  // more than one document
  const JobReport got = RunJob(in_memory, {text, "poem"}, {}, AnnotateOptions(), nullptr);
  const JobReport expected = RunJob(from_files, {text, "poem"}, {}, AnnotateOptions(), nullptr);
  ASSERT_TRUE(got.ok()) << got.status.message();
  ASSERT_TRUE(expected.ok()) << expected.status.message();
  ASSERT_GT(got.series.size(), 1u);
  ASSERT_EQ(got.series.size(), expected.series.size());
  for (std::size_t i = 0; i < got.series.size(); ++i) {
    EXPECT_EQ(got.series.Document(i), expected.series.Document(i)) << i;
    EXPECT_EQ(got.series.placed(i), expected.series.placed(i)) << i;
  }
  EXPECT_EQ(got.annotate.counts.characters_placed, expected.annotate.counts.characters_placed);
  EXPECT_EQ(got.rows_unknown, pm6::RowsUnknown::kKnown);
  EXPECT_TRUE(got.documents.empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1)
      << "only the script";
}

// What a session in memory refuses, it refuses at the load of every job,
// naming the script or the template as the front end named them.
TEST_F(JobTest, ASessionInMemoryRefusesWhatTheFilesWouldBeRefusedFor) {
  const std::string template_bytes = ReadBytes(data_.template_path);
  const Script script = Script::FromBytes(ReadBytes(data_.script));
  JobData named;
  named.script = "RUBETA.DAT";
  named.template_path = "RUBETA.PRO";
  const struct {
    const char* what;
    Script script;
    std::string template_bytes;
    Status expected;
    FileRole role;
  } cases[] = {
      {"a script of no sections", Script(), template_bytes, Status::Of(kNoSections),
       FileRole::kScript},
      {"a template cut short", script, template_bytes.substr(0, 1000),
       Status::TooShort(1000, SpliceLayout().MinimumTemplateSize()), FileRole::kTemplate},
      {"no PageMaker document", script, std::string(template_bytes.size(), 'x'),
       Status::Of(pm6::kNotPageMaker), FileRole::kTemplate},
  };
  for (const auto& c : cases) {
    JobSession session = JobSession::InMemory(named, c.script, c.template_bytes);
    const JobReport report = RunJob(session, {u"中文", "poem"}, {}, AnnotateOptions(), nullptr);
    EXPECT_EQ(report.failed_at, JobStage::kLoad) << c.what;
    EXPECT_EQ(report.status.code(), c.expected.code()) << c.what << ": " << report.status.message();
    if (c.expected.code() == ErrorCode::kOfLayer) {
      EXPECT_TRUE(report.status.Is(*c.expected.kind()))
          << c.what << ": " << report.status.message();
    }
    EXPECT_EQ(report.status.role(), c.role) << c.what;
    EXPECT_EQ(report.status.path(),
              c.role == FileRole::kScript ? named.script : named.template_path)
        << c.what;
  }
}

}  // namespace
}  // namespace glossa::job
