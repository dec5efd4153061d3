#include "engine/document_assembly.h"

#include <gtest/gtest.h>

#include "tests/support/scratch_dir.h"

namespace glossa {
namespace {

TEST(WriteDocument, ReplacesALongerFileWholeAndLeavesNoTemporaryFile) {
  testing::ScratchDir dir;
  const auto target = dir / "PMOUTPUT.pm6";
  // 5000 bytes against the 12 written next: overwriting in place without cutting the file would
  // leave a tail of 'o'.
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
  // The two are the kept document and "a-folder".
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// A document is the template with the filled ranges of its fill, whole or as
// pieces; bytes outside the ranges never come from the fill, and a filled
// byte equal to the template's is the template's either way. Written from
// its pieces, it is the same file.
TEST(DocumentSeries, HandsOutEachDocumentWholeOrAsPieces) {
  TemplateLayout layout;
  layout.filled_ranges = {{10, 60}, {100, 400}};
  std::string templ(500, 't');
  for (std::size_t i = 0; i < templ.size(); ++i) templ[i] = static_cast<char>('a' + i % 26);
  std::string unchanged = templ;
  std::string scattered = templ;
  for (std::size_t at : {0, 10, 11, 30, 59, 60, 99, 100, 150, 170, 399, 450}) scattered[at] = '#';
  std::string everywhere = templ;
  for (std::size_t i = 0; i < everywhere.size(); ++i) everywhere[i] = '*';
  DocumentSeries series(templ, layout);
  for (const std::string* filled : {&unchanged, &scattered, &everywhere})
    series.Add(*filled, {1, 1, 0});

  testing::ScratchDir dir;
  for (std::size_t i = 0; i < series.size(); ++i) {
    const std::string& filled = i == 0 ? unchanged : i == 1 ? scattered : everywhere;
    std::string want = templ;
    for (const ByteRange& range : layout.filled_ranges) {
      want.replace(range.first, range.size(), filled, range.first, range.size());
    }
    EXPECT_EQ(series.Document(i), want) << i;
    std::string joined;
    for (std::string_view piece : series.Pieces(i)) joined += piece;
    EXPECT_EQ(joined, want) << i;
    const auto path = dir / ("doc" + std::to_string(i) + ".pm6");
    ASSERT_TRUE(WriteDocument(series, i, path).ok());
    EXPECT_EQ(testing::ReadBytes(path), want) << i;
  }
  EXPECT_EQ(series.Pieces(0), std::vector<std::string_view>{templ}) << "the template alone";
}

}  // namespace
}  // namespace glossa
