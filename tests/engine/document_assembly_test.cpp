#include "engine/document_assembly.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/scratch_dir.h"

namespace glossa {
namespace {

std::string RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& b : s) b = static_cast<char>(rng() & 0xFF);
  return s;
}

bool InFilledRange(const TemplateLayout& layout, std::size_t offset) {
  for (const ByteRange& range : layout.filled_ranges) {
    if (range.contains(offset)) return true;
  }
  return false;
}

TEST(SpliceDocument, TakesTheFilledRangesFromTheImageAndTheRestFromTheTemplate) {
  const TemplateLayout& layout = ShippedLayout();
  const std::size_t end = layout.MinimumTemplateSize();
  for (std::size_t length : {end, end + 1, end + 5000}) {
    const std::string templ = RandomBytes(length, 1);
    const std::string image = RandomBytes(end + 300, 2);
    Result<std::string> doc = SpliceDocument(layout, image, templ);
    ASSERT_TRUE(doc.ok()) << doc.status().message();
    ASSERT_EQ(doc->size(), length);
    for (std::size_t i = 0; i < length; ++i) {
      ASSERT_EQ(doc.value()[i], InFilledRange(layout, i) ? image[i] : templ[i])
          << "offset " << i << " of " << length;
    }
  }
}

TEST(SpliceDocument, RefusesATemplateOrImageThatEndsBeforeTheLastRange) {
  const TemplateLayout& layout = ShippedLayout();
  const std::string full(layout.MinimumTemplateSize(), 'x');
  const std::string short_one(layout.MinimumTemplateSize() - 1, 'x');
  const Status no_template = SpliceDocument(layout, full, short_one).status();
  EXPECT_EQ(no_template.code(), ErrorCode::kTooShort);
  EXPECT_EQ(no_template.role(), FileRole::kTemplate);
  EXPECT_EQ(no_template.count(), short_one.size());
  EXPECT_EQ(no_template.limit(), full.size());
  EXPECT_EQ(SpliceDocument(layout, short_one, full).status().code(), ErrorCode::kTooShort);
  EXPECT_EQ(SpliceDocument(layout, "", "").status().code(), ErrorCode::kTooShort);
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
  const Status no_folder = WriteDocument("doc", dir / "no-such-folder" / "PMOUTPUT.pm6");
  EXPECT_EQ(no_folder.code(), ErrorCode::kWriteFailed);
  EXPECT_EQ(no_folder.role(), FileRole::kDocument);
  EXPECT_EQ(no_folder.path(), dir / "no-such-folder" / "PMOUTPUT.pm6");
  EXPECT_EQ(no_folder.system_error(), ENOENT);
  std::filesystem::create_directory(dir / "a-folder");
  EXPECT_FALSE(WriteDocument("doc", dir / "a-folder").ok());  // a folder is no file to replace
  EXPECT_TRUE(std::filesystem::is_directory(dir / "a-folder"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

}  // namespace
}  // namespace glossa
