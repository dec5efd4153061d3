// A template through its index in the cache folder: indexed at the first
// load and read from the index after, an index that is damaged, cut short,
// of another template or with a placeholder where none stands is replaced by
// a fresh one, an edited template gets its own, and a template that fails the
// check is never indexed.
#include "pm6/loaded_template.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

#include "pm6/document_file.h"
#include "pm6/template_design.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_template.h"

namespace glossa {
namespace {

namespace fs = std::filesystem;

// A kept file's bytes replaced, as another writer would (the cache writes its
// files read-only).
void Replace(const fs::path& file, std::string_view bytes) {
  // Writing into a read-only file in place would fail for an ordinary user, so the old file goes
  // first and a new one takes its name.
  fs::remove(file);
  testing::WriteBytes(file, bytes);
}

// The error_code overload makes a missing folder give an empty list instead of an exception, so a
// cache that was never created counts as holding no index. Directory order is unspecified, so
// callers take an element only where a single file is expected.
std::vector<fs::path> IndexFiles(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) files.push_back(entry.path());
  return files;
}

// A loaded template carries the cell offsets twice, in its derived layout and in its placeholder
// index. Both are held against the one wanted layout, so the two copies cannot drift apart
// unnoticed.
void ExpectSameLayout(const pm6::LoadedTemplate& got, const pm6::DerivedLayout& want) {
  EXPECT_EQ(got.derived.rows_unknown, want.rows_unknown);
  EXPECT_EQ(got.derived.detail, want.detail);
  EXPECT_EQ(got.derived.layout.character_cells, want.layout.character_cells);
  EXPECT_EQ(got.derived.layout.pinyin_cells, want.layout.pinyin_cells);
  EXPECT_EQ(got.derived.layout.row_starts, want.layout.row_starts);
  EXPECT_EQ(got.derived.layout.centres_first_line, want.layout.centres_first_line);
  EXPECT_EQ(got.indexed.placeholders.characters, want.layout.character_cells);
  EXPECT_EQ(got.indexed.placeholders.pinyin, want.layout.pinyin_cells);
}

class LoadedTemplateTest : public ::testing::Test {
 protected:
  // Each test starts with the large-print template on disk and no index made by the fixture. The
  // wanted layout is derived straight from the bytes, without the cache, so it can serve as the
  // reference for whatever a load returns.
  void SetUp() override {
    Result<std::string> built = pm6::BuildTemplate(pm6::LargePrintDesign());
    ASSERT_TRUE(built.ok()) << built.status().message();
    bytes_ = built.value();
    testing::WriteBytes(path_, bytes_);
    fresh_ = pm6::DeriveLayout(bytes_);
    // The tests compare row starts, which mean something only when the rows could be worked out,
    // so a template without known rows stops the test here.
    ASSERT_EQ(fresh_.rows_unknown, pm6::RowsUnknown::kKnown) << fresh_.detail;
  }
  Result<pm6::LoadedTemplate> Load(bool check = true) {
    return pm6::LoadTemplateFile(path_, check, cache_);
  }
  // The index as a forger would write it: `change` applied, sealed again.
  std::string ForgedIndex(const std::function<void(pm6::LoadedTemplate&)>& change) {
    // This goes through the normal load, so it also writes an index if the cache has none. The
    // change touches only the copy in memory. The seal is made with the hash of the unchanged
    // template, so the changed content is the one thing left for a reader to object to.
    Result<pm6::LoadedTemplate> loaded = Load();
    EXPECT_TRUE(loaded.ok());
    change(loaded.value());
    return pm6::TemplateIndexBytes(loaded.value(), HashOf(bytes_));
  }

  // Members are initialised in the order of declaration, and the two paths below are built from
  // this folder, so it must stay above them.
  testing::ScratchDir dir_;
  const fs::path path_ = dir_ / "RUBETA.PRO";
  const fs::path cache_ = dir_ / "cache" / "glossa";
  std::string bytes_;
  pm6::DerivedLayout fresh_;
};

TEST_F(LoadedTemplateTest, IndexedOnceThenReadFromTheIndex) {
  Result<pm6::LoadedTemplate> first = Load();
  ASSERT_TRUE(first.ok()) << first.status().message();
  ExpectSameLayout(first.value(), fresh_);
  EXPECT_EQ(first->indexed.bytes, bytes_);
  const std::vector<fs::path> files = IndexFiles(cache_);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(files[0].filename().string().starts_with("template-"));

  // A sealed index of other rows is what the next load gives: it reads the
  // index, not the document's frames.
  const std::string other_rows = ForgedIndex([](pm6::LoadedTemplate& t) {
    // These rows are wrong for the template but well formed: they begin at cell 0, rise, and stay
    // below the cell count. The index therefore passes its checks, and its rows can be told from
    // freshly derived ones.
    t.derived.layout.row_starts = {0, 5};
    t.derived.layout.centres_first_line = true;
  });
  Replace(files[0], other_rows);
  Result<pm6::LoadedTemplate> second = Load();
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(second->derived.layout.row_starts, (std::vector<std::size_t>{0, 5}));
  EXPECT_TRUE(second->derived.layout.centres_first_line);
  // The forged index changes the rows alone; the document bytes must still be those of the
  // template file.
  EXPECT_EQ(second->indexed.bytes, bytes_);
}

TEST_F(LoadedTemplateTest, AnIndexThatDoesNotHoldIsReplaced) {
  ASSERT_TRUE(Load().ok());
  const fs::path file = IndexFiles(cache_).at(0);
  // The reference for the end of each case: a replacement index must equal this one byte for byte,
  // so writing an index has to be deterministic.
  const std::string good = testing::ReadBytes(file);

  Result<std::string> other = pm6::BuildTemplate(pm6::StandardDesign());
  ASSERT_TRUE(other.ok());
  // Built in memory and not through a load, so the cache folder still holds just the one index.
  pm6::LoadedTemplate other_loaded{IndexTemplate(other.value(), SpliceLayout()).value(),
                                   pm6::DeriveLayout(other.value())};

  // The forged entries are all made while this array is initialised, when the good index is still
  // in place, and before the loop starts to overwrite it.
  const struct {
    const char* what;
    std::string index;
  } cases[] = {
      {"empty", ""},
      {"cut short", good.substr(0, good.size() / 2)},
      {"a byte changed",
       [&] {
         // Flipping one bit in the middle always changes the byte and keeps the length, so this
         // case differs from the one cut short.
         std::string s = good;
         s[s.size() / 2] ^= 0x20;
         return s;
       }()},
      {"of another template", pm6::TemplateIndexBytes(other_loaded, HashOf(other.value()))},
      {"a cell a byte off",
       ForgedIndex([](pm6::LoadedTemplate& t) { ++t.indexed.placeholders.characters[3]; })},
      {"a pinyin cell past the end", ForgedIndex([](pm6::LoadedTemplate& t) {
         // Dropping one offset and adding another keeps the count right. The new offset is the
         // document's last byte, so a placeholder starting there would run past the end.
         t.indexed.placeholders.pinyin.pop_back();
         t.indexed.placeholders.pinyin.push_back(t.indexed.bytes.size() - 1);
       })},
      {"rows not from the first cell",
       ForgedIndex([](pm6::LoadedTemplate& t) { t.derived.layout.row_starts[0] = 1; })},
      {"rows past the last cell", ForgedIndex([](pm6::LoadedTemplate& t) {
         // Row starts are cell indexes, so the cell count itself is the first value out of range:
         // with 864 cells the last valid index is 863, and 864 must be refused.
         t.derived.layout.row_starts.push_back(t.indexed.placeholders.characters.size());
       })},
      {"rows known and a reason",
       ForgedIndex([](pm6::LoadedTemplate& t) { t.derived.detail = "none"; })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Asking the index reader directly shows that it refuses the bytes; the load below then shows
    // that a refusal leads to a fresh layout and a rewritten index, not to an error.
    EXPECT_FALSE(pm6::ReadTemplateIndex(c.index, bytes_, HashOf(bytes_)).ok());
    Replace(file, c.index);
    Result<pm6::LoadedTemplate> loaded = Load();
    ASSERT_TRUE(loaded.ok()) << loaded.status().message();
    ExpectSameLayout(loaded.value(), fresh_);
    EXPECT_EQ(testing::ReadBytes(file), good);
  }
}

// What another writer could have put there is never read: a folder open to
// others, or a link or a FIFO named as the index.
TEST_F(LoadedTemplateTest, AnIndexIsReadOnlyFromAFolderOfTheUsersAloneAndOnlyAsAFile) {
  ASSERT_TRUE(Load().ok());
  const fs::path file = IndexFiles(cache_).at(0);
  // A sealed index with acceptable rows, so nothing in its content would give it away. If a load
  // read it, the row starts would come out as 0 and 5 and the layout comparison would fail.
  const std::string other_rows = ForgedIndex([](pm6::LoadedTemplate& t) {
    t.derived.layout.row_starts = {0, 5};
  });
  const fs::path notes = dir_ / "notes.txt";
  testing::WriteBytes(notes, other_rows);
  const struct {
    const char* what;
    std::function<void()> make;
    bool replaced;  // by a new index; else left as it was
  } cases[] = {
      {"in a folder writable by its group",
       [&] {
         Replace(file, other_rows);
         fs::permissions(cache_, fs::perms::group_write, fs::perm_options::add);
       },
       false},
      {"a link to a file that holds it", [&] { fs::create_symlink(notes, file); }, true},
      {"a FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case leaves the folder writable by its group. Without this reset the later cases
    // would be refused for the folder and never reach the check on the kind of file.
    fs::permissions(cache_, fs::perms::owner_all, fs::perm_options::replace);
    // Removing a link removes the link and not its target, so the notes file survives. The name
    // must be free because creating a link or a FIFO fails where something already stands.
    fs::remove(file);
    c.make();
    // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so the
    // load must also return without waiting.
    Result<pm6::LoadedTemplate> loaded = Load();
    ASSERT_TRUE(loaded.ok()) << loaded.status().message();
    ExpectSameLayout(loaded.value(), fresh_);
    if (c.replaced) {
      // symlink_status does not follow links, so a link left in place fails here even though its
      // target is a regular file.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
    } else {
      EXPECT_EQ(testing::ReadBytes(file), other_rows);
    }
    // A load that wrote its new index through the link would have overwritten this file.
    EXPECT_EQ(testing::ReadBytes(notes), other_rows);
  }
}

TEST_F(LoadedTemplateTest, AnEditedTemplateGetsItsOwnIndex) {
  ASSERT_TRUE(Load().ok());
  Result<std::string> shipped = pm6::BuildTemplate(pm6::StandardDesign());
  ASSERT_TRUE(shipped.ok());
  testing::WriteBytes(path_, shipped.value());
  Result<pm6::LoadedTemplate> loaded = Load();
  ASSERT_TRUE(loaded.ok());
  ExpectSameLayout(loaded.value(), pm6::DeriveLayout(shipped.value()));
  // The index of the earlier template stays beside the new one, so the file name has to depend on
  // the template and not just on its path.
  EXPECT_EQ(IndexFiles(cache_).size(), 2u);
}

TEST_F(LoadedTemplateTest, ATemplateThatFailsTheCheckIsNeverIndexed) {
  // These bytes hold 40 placeholders but are no PageMaker document, so the checked load refuses
  // them, while the unchecked one finds the cells and reports the rows as unknown.
  testing::WriteBytes(
      path_, testing::MakeLaidOutTemplateBytes(ShippedLayout().MinimumTemplateSize() + 512, 40));
  Result<pm6::LoadedTemplate> checked = Load(/*check=*/true);
  EXPECT_TRUE(checked.status().Is(pm6::kNotPageMaker));
  EXPECT_EQ(checked.status().path(), path_);
  Result<pm6::LoadedTemplate> unchecked = Load(/*check=*/false);
  ASSERT_TRUE(unchecked.ok()) << unchecked.status().message();
  EXPECT_EQ(unchecked->derived.rows_unknown, pm6::RowsUnknown::kNotADocument);
  EXPECT_EQ(unchecked->indexed.placeholders.characters.size(), 40u);
  EXPECT_TRUE(IndexFiles(cache_).empty());

  // No cache folder at all: loaded, nothing kept anywhere.
  testing::WriteBytes(path_, bytes_);
  Result<pm6::LoadedTemplate> uncached = pm6::LoadTemplateFile(path_, true, {});
  ASSERT_TRUE(uncached.ok());
  ExpectSameLayout(uncached.value(), fresh_);
  EXPECT_TRUE(IndexFiles(cache_).empty());
}

}  // namespace
}  // namespace glossa
