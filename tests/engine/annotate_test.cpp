#include "engine/annotate.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "base/gbk_codec.h"
#include "tests/engine/scratch_dir.h"
#include "tests/engine/test_template.h"

namespace glossa {
namespace {

// A bar that remembers every value it was given.
class RecordingBar final : public ProgressBar {
 public:
  float Maximum() const override { return maximum_; }
  void SetMaximum(float maximum) override { maximum_ = maximum; }
  float Value() const override { return value_; }
  void SetValue(float value) override {
    value_ = value;
    values.push_back(value);
  }
  std::vector<float> values;

 private:
  float maximum_ = 100.0f;
  float value_ = 0.0f;
};

const std::u16string kScript =
    u"; two characters\r\n[Found]\r\n银\r\n\r\n[F]银[C]yin2[HK]\r\n"
    u"[Found]\r\n行\r\n\r\n[F]行[C]xing2[HK]\r\n"
    u"[Found]\r\n[F]银[C]yin2[HK][F]行[C]xing2[HK]\r\nword\r\n[F]银[C]yin2[HK][F]行[C]hang2[HK]"
    u"\r\n";

class AnnotateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteScript(kScript);
    templ_ = testing::MakeTemplateBytes(kSpliceEndForTests + 2000, 4, 3);
    testing::WriteBytes(dir_ / "RUBETA.PRO", templ_);
    std::filesystem::create_directory(dir_ / "save");
    request_.text = u"银行，银!";
    request_.script_path = dir_ / "RUBETA.DAT";
    request_.template_path = dir_ / "RUBETA.PRO";
    request_.text_image_path = dir_ / "output.pm6";
    request_.output_path = dir_ / "save" / "PMOUTPUT.pm6";
  }
  void WriteScript(std::u16string_view script) {
    testing::WriteBytes(dir_ / "RUBETA.DAT", gbk::Encode(script).value());
  }
  static constexpr std::size_t kSpliceEndForTests = 185232;

  testing::ScratchDir dir_;
  std::string templ_;
  AnnotateRequest request_;
  RecordingBar bar_;
  DocumentStore store_;
};

TEST_F(AnnotateTest, WritesTheFilledDocumentAndRemovesTheTextImage) {
  Result<AnnotateReport> r = Annotate(request_, bar_, store_);
  ASSERT_TRUE(r.ok()) << r.status().message();
  EXPECT_FALSE(std::filesystem::exists(request_.text_image_path));
  const std::string doc = testing::ReadBytes(request_.output_path);
  EXPECT_EQ(doc, store_.DocumentBytes);

  std::string expected = templ_;
  const auto cell = [](std::size_t k) { return testing::kCharacterCellsStart + 64 * k; };
  const auto slot = [](std::size_t k) { return testing::kPinyinCellsStart + 64 * k; };
  expected.replace(cell(0), 2, gbk::Encode(u"银").value());
  expected.replace(cell(1), 2, gbk::Encode(u"行").value());
  expected.replace(cell(2), 2, gbk::Encode(u"银").value());
  expected.replace(cell(3), 2, std::string(2, '\0'));
  expected.replace(slot(0), 8, std::string("\x04\x00yin2\x00\x00", 8));
  expected.replace(slot(1), 8, std::string("\x05\x00hang2\x00", 8));
  expected.replace(slot(2), 8, std::string("\x04\x00yin2\x00\x00", 8));
  EXPECT_EQ(doc, expected);

  EXPECT_EQ(r->output_path, request_.output_path);
  EXPECT_EQ(r->sections, 3u);
  EXPECT_FALSE(r->script_incomplete);
  EXPECT_EQ(r->counts.triples, 3u);
  EXPECT_EQ(r->counts.characters_placed, 3u);
  EXPECT_EQ(r->marked_up, u"[F]银[C]yin2[HK][F]行[C]hang2[HK]，[F]银[C]yin2[HK]!");
}

TEST_F(AnnotateTest, ReportsProgressWithinTheBarAndEndsAtTheMaximum) {
  request_.text = u"银";  // a step of 47001 for each of the three triples below
  WriteScript(u"[Found]\r\n银\r\n\r\n[F]银[C]a[HK][F]银[C]b[HK][F]银[C]c[HK]\r\n");
  ASSERT_TRUE(Annotate(request_, bar_, store_).ok());
  EXPECT_EQ(bar_.Maximum(), 100000.0f);
  ASSERT_GE(bar_.values.size(), 5u);
  const std::vector<float> tail(bar_.values.end() - 3, bar_.values.end());
  EXPECT_EQ(tail, (std::vector<float>{80000.0f, 90000.0f, 100000.0f}));
  const std::vector<float> fill(bar_.values.end() - 6, bar_.values.end() - 3);
  EXPECT_EQ(fill, (std::vector<float>{47002.0f, 94003.0f, 100000.0f}));  // after 1 section
  for (float v : bar_.values) EXPECT_LE(v, 100000.0f);
}

TEST_F(AnnotateTest, CutsTheTextToTheLimitButStepsByTheWholeText) {
  WriteScript(u"no sections\r\n");
  for (std::size_t length : {kTextLimit, kTextLimit + 1}) {
    request_.text = std::u16string(length - 1, u'a') + u"银";
    Result<AnnotateReport> r = Annotate(request_, bar_, store_);
    ASSERT_TRUE(r.ok()) << r.status().message();
    EXPECT_EQ(r->marked_up.size(), kTextLimit);
    EXPECT_EQ(r->marked_up.back(), length == kTextLimit ? u'银' : u'a');
  }
}

TEST_F(AnnotateTest, RepeatedRunsAreIdenticalAndReadTheScriptAfresh) {
  ASSERT_TRUE(Annotate(request_, bar_, store_).ok());
  const std::string first = testing::ReadBytes(request_.output_path);
  ASSERT_TRUE(Annotate(request_, bar_, store_).ok());
  EXPECT_EQ(testing::ReadBytes(request_.output_path), first);
  WriteScript(u"[Found]\r\n行\r\n\r\n[F]行[C]hang2[HK]\r\n");
  Result<AnnotateReport> r = Annotate(request_, bar_, store_);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->marked_up, u"银[F]行[C]hang2[HK]，银!");
  EXPECT_NE(testing::ReadBytes(request_.output_path), first);
}

TEST_F(AnnotateTest, EmptyTextDoesNothing) {
  request_.text.clear();
  EXPECT_FALSE(Annotate(request_, bar_, store_).ok());
  EXPECT_TRUE(bar_.values.empty());
  EXPECT_FALSE(std::filesystem::exists(request_.output_path));
}

TEST_F(AnnotateTest, FailedRunKeepsThePreviousDocumentAndLeavesNoTextImage) {
  ASSERT_TRUE(Annotate(request_, bar_, store_).ok());
  const std::string previous = store_.DocumentBytes;
  request_.text = u"行行";  // would give another document

  struct Breakage {
    const char* what;
    std::function<void(AnnotateRequest&)> apply;
    Status::Code code;
  };
  const Breakage breakages[] = {
      {"missing script", [&](AnnotateRequest& r) { r.script_path = dir_ / "none.DAT"; },
       Status::Code::kNotFound},
      {"missing template", [&](AnnotateRequest& r) { r.template_path = dir_ / "none.PRO"; },
       Status::Code::kNotFound},
      {"short template",
       [&](AnnotateRequest& r) {
         testing::WriteBytes(dir_ / "short.PRO", templ_.substr(0, 185231));
         r.template_path = dir_ / "short.PRO";
       },
       Status::Code::kInvalidData},
      {"missing save folder",
       [&](AnnotateRequest& r) { r.output_path = dir_ / "gone" / "PMOUTPUT.pm6"; },
       Status::Code::kIoError},
      {"output is a folder",
       [&](AnnotateRequest& r) {
         std::filesystem::create_directory(dir_ / "folder.pm6");
         r.output_path = dir_ / "folder.pm6";
       },
       Status::Code::kIoError},
  };
  for (const Breakage& b : breakages) {
    AnnotateRequest broken = request_;
    b.apply(broken);
    testing::WriteBytes(broken.text_image_path, "stale image of a crashed run");
    Result<AnnotateReport> r = Annotate(broken, bar_, store_);
    ASSERT_FALSE(r.ok()) << b.what;
    EXPECT_EQ(r.status().code(), b.code) << b.what << ": " << r.status().message();
    EXPECT_FALSE(r.status().message().empty()) << b.what;
    EXPECT_EQ(store_.DocumentBytes, previous) << b.what;
    EXPECT_FALSE(std::filesystem::exists(broken.text_image_path)) << b.what;
    EXPECT_EQ(testing::ReadBytes(request_.output_path), previous) << b.what;
    EXPECT_EQ(bar_.Value(), 0.0f) << b.what;
  }
}

}  // namespace
}  // namespace glossa
