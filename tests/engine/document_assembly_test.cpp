/*
 * Runs WriteDocument on real files in a scratch folder: a write that succeeds replaces the
 * target's whole contents, one that fails leaves it as it was. Counting the folder's entries
 * afterwards shows any stray temporary file.
 */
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

}  // namespace
}  // namespace glossa
