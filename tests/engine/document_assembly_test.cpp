#include "engine/document_assembly.h"

#include <gtest/gtest.h>

#include <random>

#include "base/gbk_codec.h"
#include "tests/engine/scratch_dir.h"
#include "tests/engine/test_template.h"

namespace glossa {
namespace {

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& b : s) b = static_cast<char>(rng() & 0xFF);
  return s;
}

TEST(SpliceDocumentBytes, TakesRangesTwoAndFourFromTheImageAndTheRestFromTheTemplate) {
  for (std::size_t length : {kSpliceEnd, kSpliceEnd + 1, kSpliceEnd + 5000}) {
    const std::string templ = RandomBytes(length, 1);
    const std::string image = RandomBytes(kSpliceEnd + 300, 2);
    Result<std::string> doc = SpliceDocumentBytes(image, templ);
    ASSERT_TRUE(doc.ok()) << doc.status().message();
    ASSERT_EQ(doc->size(), length);
    for (std::size_t i = 0; i < length; ++i) {
      const bool from_image = (i >= 29760 && i < 34460) || (i >= 34880 && i < 185232);
      ASSERT_EQ(doc.value()[i], from_image ? image[i] : templ[i])
          << "offset " << i << " of " << length;
    }
  }
}

TEST(SpliceDocumentBytes, RefusesATemplateOrImageThatEndsBeforeTheLastRange) {
  const std::string full(kSpliceEnd, 'x');
  const std::string short_one(kSpliceEnd - 1, 'x');
  EXPECT_EQ(SpliceDocumentBytes(full, short_one).status().code(), Status::Code::kInvalidData);
  EXPECT_EQ(SpliceDocumentBytes(short_one, full).status().code(), Status::Code::kInvalidData);
  EXPECT_EQ(SpliceDocumentBytes("", "").status().code(), Status::Code::kInvalidData);
}

TEST(WriteTextImage, WritesGbkFollowedByCrLf) {
  testing::ScratchDir dir;
  const std::string templ = testing::MakeTemplateBytes(kSpliceEnd + 10, 3, 3);
  const std::u16string text = gbk::Decode(templ);
  ASSERT_TRUE(WriteTextImage(text, dir / "output.pm6").ok());
  EXPECT_EQ(testing::ReadBytes(dir / "output.pm6"), templ + "\r\n");
}

TEST(WriteTextImage, RefusesUnencodableTextAndLeavesTheFileAlone) {
  testing::ScratchDir dir;
  testing::WriteBytes(dir / "output.pm6", "old");
  Status s = WriteTextImage(u"ok \xD83D", dir / "output.pm6");
  EXPECT_EQ(s.code(), Status::Code::kInvalidData);
  EXPECT_EQ(testing::ReadBytes(dir / "output.pm6"), "old");
}

TEST(SpliceDocument, ReadsBothFilesAndNamesTheOneThatFails) {
  testing::ScratchDir dir;
  const std::string templ = testing::MakeTemplateBytes(kSpliceEnd + 64, 1, 1);
  testing::WriteBytes(dir / "RUBETA.PRO", templ);
  testing::WriteBytes(dir / "output.pm6", RandomBytes(kSpliceEnd + 2, 3));
  Result<std::string> doc = SpliceDocument(dir / "output.pm6", dir / "RUBETA.PRO");
  ASSERT_TRUE(doc.ok()) << doc.status().message();
  EXPECT_EQ(doc.value(),
            SpliceDocumentBytes(testing::ReadBytes(dir / "output.pm6"), templ).value());

  Result<std::string> missing = SpliceDocument(dir / "output.pm6", dir / "missing.PRO");
  EXPECT_EQ(missing.status().code(), Status::Code::kNotFound);
  EXPECT_NE(missing.status().message().find("missing.PRO"), std::string::npos);

  testing::WriteBytes(dir / "short.PRO", templ.substr(0, kSpliceEnd - 1));
  Result<std::string> too_short = SpliceDocument(dir / "output.pm6", dir / "short.PRO");
  EXPECT_EQ(too_short.status().code(), Status::Code::kInvalidData);
  EXPECT_NE(too_short.status().message().find("short.PRO"), std::string::npos);
}

TEST(WriteDocument, ReplacesALongerFileWholeAndLeavesNoTemporaryFile) {
  testing::ScratchDir dir;
  const auto target = dir / "PMOUTPUT.pm6";
  testing::WriteBytes(target, std::string(5000, 'o'));
  ASSERT_TRUE(WriteDocument("new document", target).ok());
  EXPECT_EQ(testing::ReadBytes(target), "new document");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(WriteDocument, FailsWithoutTouchingTheTarget) {
  testing::ScratchDir dir;
  const auto target = dir / "PMOUTPUT.pm6";
  testing::WriteBytes(target, "kept");
  EXPECT_FALSE(WriteDocument("", target).ok());  // no document yet
  EXPECT_EQ(testing::ReadBytes(target), "kept");
  EXPECT_FALSE(WriteDocument("doc", dir / "no-such-folder" / "PMOUTPUT.pm6").ok());
  std::filesystem::create_directory(dir / "a-folder");
  EXPECT_FALSE(WriteDocument("doc", dir / "a-folder").ok());  // a folder is no file to replace
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a-folder"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

}  // namespace
}  // namespace glossa
