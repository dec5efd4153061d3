#include "engine/annotate.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <vector>

#include "base/gbk_codec.h"
#include "base/user_text.h"
#include "engine/annotate_notes.h"
#include "engine/data_files.h"
#include "engine/script_pass.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/test_template.h"

namespace glossa {
namespace {

// Every report, in order.
class RecordingProgress final : public Progress {
 public:
  void Report(Phase phase, double done) override { reports.push_back({phase, done}); }
  std::vector<std::pair<Phase, double>> reports;
};

// A section is a marker line, the text to find, a line that has no part in the result, and the
// replacement. Order matters: the third section finds only what the first two have written. 银行
// first becomes the triples with yin2 and xing2, and then the word section turns xing2 into hang2.
const std::u16string kScriptText =
    u"; two characters\r\n[Found]\r\n银\r\n\r\n[F]银[C]yin2[HK]\r\n"
    u"[Found]\r\n行\r\n\r\n[F]行[C]xing2[HK]\r\n"
    u"[Found]\r\n[F]银[C]yin2[HK][F]行[C]xing2[HK]\r\nword\r\n[F]银[C]yin2[HK][F]行[C]hang2[HK]"
    u"\r\n";

class AnnotateTest : public ::testing::Test {
 protected:
  // Must stay declared before templ_, whose initializer reads it; members are initialized in the
  // order of declaration.
  const TemplateLayout& layout_ = ShippedLayout();
  const Script script_ = Script::FromText(kScriptText);
  // Four character cells and three pinyin cells, so a text with three placed characters leaves one
  // character cell over and shows how it is blanked.
  const std::string templ_ = testing::MakeTemplateBytes(layout_.MinimumTemplateSize() + 2000, 4, 3);
};

TEST_F(AnnotateTest, FillsTheTemplatesCellsAndKeepsEveryOtherByte) {
  Result<AnnotatedDocument> r = AnnotateBytes(script_, templ_, layout_, u"银行，银!", nullptr);
  ASSERT_TRUE(r.ok()) << r.status().message();

  std::string expected = templ_;
  const std::size_t first_row = layout_.filled_ranges.front().first;
  const auto cell = [&](std::size_t k) { return first_row + 64 * k; };
  const auto slot = [&](std::size_t k) { return layout_.pinyin_cells[k]; };
  expected.replace(cell(0), 2, gbk::Encode(u"银").value());
  expected.replace(cell(1), 2, gbk::Encode(u"行").value());
  expected.replace(cell(2), 2, gbk::Encode(u"银").value());
  expected.replace(cell(3), 2, std::string(2, '\0'));
  expected.replace(slot(0), 8, std::string("\x04\x00yin2\x00\x00", 8));
  expected.replace(slot(1), 8, std::string("\x05\x00hang2\x00", 8));
  expected.replace(slot(2), 8, std::string("\x04\x00yin2\x00\x00", 8));
  EXPECT_EQ(r->bytes, expected);

  const AnnotateReport& report = r->report;
  EXPECT_EQ(report.text_length, 5u);
  EXPECT_EQ(report.text_used, 5u);
  EXPECT_EQ(report.sections, 3u);
  EXPECT_FALSE(report.script_incomplete);
  EXPECT_EQ(report.counts.triples, 3u);
  EXPECT_EQ(report.counts.characters_placed, 3u);
  EXPECT_EQ(report.marked_up, u"[F]银[C]yin2[HK][F]行[C]hang2[HK]，[F]银[C]yin2[HK]!");
  // "，" and "!" have no section: they are named, not lost unseen; "!", one
  // byte in GBK, could not be set even with one.
  const std::vector<Note> notes = NotesOf(report);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].kind, NoteKind::kCharactersSkipped);
  EXPECT_EQ(notes[0].shown, u"!");
  EXPECT_EQ(notes[1].kind, NoteKind::kCharactersUnmarked);
  EXPECT_EQ(notes[1].count, 1u);
  EXPECT_EQ(notes[1].shown, u"，");
}

// Characters outside GBK (emoji, CJK Extension A and B, Hangul), control
// characters and others that are not two bytes in GBK cannot be set, with a
// section or without; a character of GBK that the script does not know has
// no pinyin. Each is counted once (a surrogate pair is one character), line
// ends are no characters, and a control character is shown by its code.
TEST_F(AnnotateTest, NamesTheCharactersThatGotNoTripleByWhy) {
  Result<AnnotatedDocument> r =
      AnnotateBytes(script_, templ_, layout_, u"银😀𠮷㐀\r\n€한½\t中行\x01", nullptr);
  ASSERT_TRUE(r.ok()) << r.status().message();
  EXPECT_EQ(r->report.counts.characters_placed, 2u);
  const std::vector<Note> notes = NotesOf(r->report);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].kind, NoteKind::kCharactersSkipped);
  EXPECT_EQ(notes[0].count, 8u);
  EXPECT_EQ(notes[0].shown, u"😀𠮷㐀€한½<U+0009><U+0001>");
  EXPECT_EQ(notes[1].kind, NoteKind::kCharactersUnmarked);
  EXPECT_EQ(notes[1].count, 1u);
  EXPECT_EQ(notes[1].shown, u"中");
}

// A run that places nothing fails rather than write a document of empty
// cells, and says how many characters the text had and which came first.
TEST_F(AnnotateTest, ARunThatPlacesNothingFails) {
  const Script no_sections = Script::FromText(u"");
  const Script emoji_triples = Script::FromText(u"[Found]\r\n😀\r\n\r\n[F]😀[C]x[HK]\r\n");
  const std::string no_cells = testing::MakeTemplateBytes(layout_.MinimumTemplateSize(), 0, 0);
  struct Case {
    const char* what;
    const Script& script;
    const std::string& templ;
    std::u16string text;
    std::size_t characters;
    char32_t first;
  };
  const Case cases[] = {
      {"emoji only", script_, templ_, u"😀😀\r\n😀", 3, U'😀'},
      {"script without sections", no_sections, templ_, u"银行", 2, U'银'},
      {"triples of characters outside GBK", emoji_triples, templ_, u"😀", 1, U'😀'},
      {"template without free cells", script_, no_cells, u"银", 1, U'银'},
      {"line breaks only", script_, templ_, u"\r\n\n", 0, 0},
  };
  for (const Case& c : cases) {
    const Status status = AnnotateBytes(c.script, c.templ, layout_, c.text, nullptr).status();
    EXPECT_TRUE(status.Is(kNothingPlaced)) << c.what;
    EXPECT_EQ(status.count(), c.characters) << c.what;
    EXPECT_EQ(status.character(), c.first) << c.what;
  }
}

// "a" to "aa" forty times over would ask for 2^40 units: the section that
// passes the limit stops the run, and the error names it and its line.
TEST_F(AnnotateTest, AScriptThatGrowsTheTextWithoutEndStopsWithAnError) {
  std::u16string text;
  for (int i = 0; i < 40; ++i) text += u"[Found]\r\na\r\n\r\naa\r\n";
  const Script growing = Script::FromText(text);
  // 2^22 units are the limit itself; the 23rd section would double them.
  const Status annotated = AnnotateBytes(growing, templ_, layout_, u"a", nullptr).status();
  const Status marked_up = MarkUp(growing, u"a").status();
  for (const Status& status : {annotated, marked_up}) {
    EXPECT_TRUE(status.Is(kWorkingTextTooLong));
    EXPECT_EQ(status.role(), FileRole::kScript);
    EXPECT_EQ(status.count(), 23u);
    EXPECT_EQ(status.line(), 89u);
    EXPECT_EQ(status.limit(), kWorkingTextLimit);
  }
}

TEST_F(AnnotateTest, ReportsEachPhaseInOrderFromStartToEnd) {
  RecordingProgress progress;
  // The 5000 added sections look for q, which the text never holds. They lengthen the script phase
  // without changing the text, so a report for each section would break the bound checked below.
  const Script many = Script::FromText([] {
    std::u16string text = kScriptText;
    for (int i = 0; i < 5000; ++i) text += u"[Found]\r\nq\r\n\r\nq\r\n";
    return text;
  }());
  ASSERT_TRUE(AnnotateBytes(many, templ_, layout_, u"银行", &progress).ok());
  ASSERT_FALSE(progress.reports.empty());
  // At most about kProgressReportsPerPhase a phase, however long the script.
  EXPECT_LE(progress.reports.size(), 3u * (kProgressReportsPerPhase + 2));
  Phase phase = Phase::kScript;
  double done = 0;
  for (const auto& [p, d] : progress.reports) {
    // Phases are compared by their enum values, so the enumerators must stand in the order in
    // which the phases run.
    ASSERT_GE(static_cast<int>(p), static_cast<int>(phase));
    if (p != phase) {
      EXPECT_EQ(done, 1.0) << "a phase ends at 1 before the next begins";
      phase = p;
      // Progress counts from 0 again in each phase; without the reset, the first report of a new
      // phase would look like a step back.
      done = 0;
    }
    EXPECT_GE(d, done);
    EXPECT_LE(d, 1.0);
    done = d;
  }
  // The loop checks that a phase ended at 1 only when another follows, so the last phase is
  // checked here.
  EXPECT_EQ(phase, Phase::kAssemble);
  EXPECT_EQ(done, 1.0);
}

TEST_F(AnnotateTest, TakesTheFirstTextLimitUnitsAndSaysSo) {
  // Without sections the marked-up text is just the part of the text that was used, so its size
  // and last unit show where the cut fell.
  const Script none = Script::FromText(u"no sections\r\n");
  AnnotateOptions single;
  single.single_document = true;
  for (std::size_t length : {kTextLimit, kTextLimit + 1}) {
    // 银 is the last unit. At exactly kTextLimit units it is kept; with one unit more it is the one
    // cut off, and the result ends in a.
    const std::u16string text = std::u16string(length - 1, u'a') + u"银";
    Result<AnnotateReport> r = MarkUp(none, text, single);
    ASSERT_TRUE(r.ok()) << r.status().message();
    EXPECT_EQ(r->marked_up.size(), kTextLimit);
    EXPECT_EQ(r->marked_up.back(), length == kTextLimit ? u'银' : u'a');
    EXPECT_EQ(r->text_length, length);
    EXPECT_EQ(r->text_used, kTextLimit);
    const std::vector<Note> notes = NotesOf(r.value());
    if (length == kTextLimit) {
      EXPECT_TRUE(notes.empty());
    } else {
      ASSERT_EQ(notes.size(), 1u);
      EXPECT_EQ(notes[0].kind, NoteKind::kTextCut);
      EXPECT_EQ(notes[0].count, kTextLimit);
      EXPECT_EQ(notes[0].total, length);
    }
  }
}

TEST_F(AnnotateTest, RefusesAnEmptyTextAndATooShortTemplate) {
  EXPECT_EQ(AnnotateBytes(script_, templ_, layout_, u"", nullptr).status().code(),
            ErrorCode::kNoText);
  const Status short_template =
      AnnotateBytes(script_, templ_.substr(0, layout_.MinimumTemplateSize() - 1), layout_, u"银",
                    nullptr)
          .status();
  EXPECT_EQ(short_template.code(), ErrorCode::kTooShort);
  EXPECT_EQ(short_template.role(), FileRole::kTemplate);
}

// Texts longer than a template and texts in lines: a template of two rows of
// three cells, whose documents are shown row by row, _ for a blank cell.
class AnnotateDocumentsTest : public ::testing::Test {
 protected:
  // Rows begin at cells 0 and 3. layout_ is a copy here, so the change does not reach the shipped
  // layout, and it comes after the member initializers, so templ_ is built before the rows are
  // set.
  AnnotateDocumentsTest() { layout_.row_starts = {0, 3}; }

  // Reads the six cells at the layout's own offsets and puts a bar between the rows, giving for
  // example 银行_|中__. The pair of zero bytes is tested first, so that only filled cells are
  // decoded.
  std::string Cells(const std::string& document) const {
    std::string shown;
    for (std::size_t k = 0; k < 6; ++k) {
      if (k == 3) shown += "|";
      const std::string bytes = document.substr(layout_.character_cells[k], 2);
      shown += bytes == std::string(2, '\0') ? std::string("_") : ToUtf8(gbk::Decode(bytes));
    }
    return shown;
  }
  // Returns one string of cells for each document. Failures are EXPECTs with an early return,
  // because ASSERT works only in functions returning void; callers then see an empty list. The
  // report is written only after a run that succeeded, so on failure it keeps its former content.
  std::vector<std::string> Run(std::u16string_view text, const AnnotateOptions& options,
                               AnnotateReport* report = nullptr) {
    Result<AnnotatedDocuments> r =
        AnnotateDocuments(script_, templ_, layout_, text, options, nullptr);
    EXPECT_TRUE(r.ok()) << r.status().message();
    if (!r.ok()) return {};
    std::vector<std::string> shown;
    for (std::size_t i = 0; i < r->documents.size(); ++i) {
      const std::string document = r->documents.Document(i);
      EXPECT_EQ(document.size(), templ_.size());
      shown.push_back(Cells(document));
    }
    if (report != nullptr) *report = r->report;
    return shown;
  }
  // Uses the three-byte form for each unit, which is right only from U+0800 to U+FFFF outside the
  // surrogates. The characters of this fixture lie there: 银, U+94F6, gives E9 93 B6. An ASCII
  // character in a cell would need a shorter form.
  static std::string ToUtf8(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
  }

  TemplateLayout layout_ = ShippedLayout();
  // The last section would turn # into a triple with ＃, so a row mark that stayed in the text
  // would show up in a cell.
  const Script script_ = Script::FromText(
      u"[Found]\r\n银\r\n\r\n[F]银[C]yin[HK]\r\n[Found]\r\n行\r\n\r\n[F]行[C]xing[HK]\r\n"
      u"[Found]\r\n中\r\n\r\n[F]中[C]zhong[HK]\r\n[Found]\r\n#\r\n\r\n[F]＃[C][HK]\r\n");
  const std::string templ_ =
      testing::MakeLaidOutTemplateBytes(layout_.MinimumTemplateSize() + 100, 6);
};

TEST_F(AnnotateDocumentsTest, GoesOnIntoFurtherDocumentsRowByRow) {
  struct Case {
    const char* name;
    std::u16string text;
    AnnotateOptions options;
    std::vector<std::string> documents;
  };
  AnnotateOptions flow;
  flow.line_breaks = false;
  AnnotateOptions single;
  single.single_document = true;
  AnnotateOptions marks;
  // The row mark ends a row and vanishes, while the row end mark is placed and then ends its row.
  // 银#行中银 thus gives the rows 银, then 行中, and the last 银 opens a second document.
  marks.row_mark = u"#";
  marks.row_end_mark = u"中";
  // A document takes six characters in two rows. In the first case the three lines need three
  // rows, so the last goes on in a second document; without line breaks the same four characters
  // fit into one.
  const Case cases[] = {
      {"one line a row", u"银行\n中\r\n银", {}, {"银行_|中__", "银__|___"}},
      {"runs on without line breaks", u"银行\n中\r\n银", flow, {"银行中|银__"}},
      {"no character lost", u"银行中银行中银", {}, {"银行中|银行中", "银__|___"}},
      {"a break at a document's end: the next starts on its first row",
       u"银行中银行中\n银",
       {},
       {"银行中|银行中", "银__|___"}},
      {"an empty line after the end: one empty row",
       u"银行中银行中\n\n银",
       {},
       {"银行中|银行中", "___|银__"}},
      {"one document drops the rest", u"银行中银行中银\n银", single, {"银行中|银行中"}},
      {"marks: the control mark is not placed, the auxiliary one is",
       u"银#行中银",
       marks,
       {"银__|行中_", "银__|___"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.text, c.options), c.documents) << c.name;
}

TEST_F(AnnotateDocumentsTest, ReportsOverAllDocuments) {
  AnnotateReport report;
  const std::u16string text = std::u16string(20, u'银') + u"中";
  // 21 characters at six a document need three full documents and a fourth with three characters.
  ASSERT_EQ(Run(text, {}, &report).size(), 4u);
  EXPECT_EQ(report.text_used, text.size());
  EXPECT_EQ(report.counts.characters_placed, 21u);
  EXPECT_EQ(report.counts.characters_dropped, 0u);
  EXPECT_TRUE(NotesOf(report).empty());

  AnnotateOptions single;
  single.single_document = true;
  ASSERT_EQ(Run(text, single, &report).size(), 1u);
  EXPECT_EQ(report.counts.characters_placed, 6u);
  // The one document takes the first six 银, so fourteen 银 and the final 中 are left, listed in the
  // order of the text.
  EXPECT_EQ(report.counts.dropped, std::u16string(14, u'银') + u"中");
}

// A run writes at most so many documents; the last takes what it can and the
// rest is named as without a cell.
TEST_F(AnnotateDocumentsTest, StopsAtTheMostDocumentsARunWrites) {
  AnnotateOptions options;
  options.most_documents = 2;
  AnnotateReport report;
  // Two documents have twelve cells for fourteen characters, so the thirteenth 银 and the 行 remain.
  EXPECT_EQ(Run(std::u16string(13, u'银') + u"行", options, &report),
            (std::vector<std::string>{"银银银|银银银", "银银银|银银银"}));
  EXPECT_EQ(report.documents, 2u);
  EXPECT_TRUE(report.document_limit_reached);
  EXPECT_EQ(report.counts.dropped, u"银行");
  const std::vector<Note> notes = NotesOf(report);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0].kind, NoteKind::kDocumentLimit);
  EXPECT_EQ(notes[0].count, 2u);
  EXPECT_EQ(notes[1].kind, NoteKind::kCharactersDropped);

  // Exactly as many as fit is no limit reached.
  EXPECT_EQ(Run(std::u16string(12, u'银'), options, &report).size(), 2u);
  EXPECT_FALSE(report.document_limit_reached);
}

// A text far longer than the most documents hold is passed only a little
// beyond the last document: what was not passed is reported as not taken,
// and the first characters left out are named.
TEST_F(AnnotateDocumentsTest, PassesNoFurtherThanTheMostDocumentsNeed) {
  AnnotateOptions options;
  options.most_documents = 2;
  AnnotateReport report;
  const std::u16string text(100 * kTextLimit, u'银');
  EXPECT_EQ(Run(text, options, &report),
            (std::vector<std::string>{"银银银|银银银", "银银银|银银银"}));
  EXPECT_TRUE(report.document_limit_reached);
  EXPECT_EQ(report.text_length, text.size());
  EXPECT_GT(report.text_used, 12u);
  EXPECT_LE(report.text_used, 2 * kTextLimit);
  EXPECT_EQ(report.counts.characters_dropped, report.text_used - 12);
  const std::vector<Note> notes = NotesOf(report);
  ASSERT_EQ(notes.size(), 3u);
  EXPECT_EQ(notes[0].kind, NoteKind::kTextCut);
  EXPECT_EQ(notes[0].count, report.text_used);
  EXPECT_EQ(notes[1].kind, NoteKind::kDocumentLimit);
  EXPECT_EQ(notes[2].kind, NoteKind::kCharactersDropped);
  EXPECT_EQ(notes[2].shown, std::u16string(kCharactersShown, u'银'));
}

// A run given the template to share holds it, not a copy, and makes the same
// documents, which come out whole or as pieces alike.
TEST_F(AnnotateDocumentsTest, DocumentsShareTheTemplateTheyAreGiven) {
  const auto indexed =
      std::make_shared<const IndexedTemplate>(IndexTemplate(templ_, layout_).value());
  const std::u16string text = u"银行中，银行\n中银行中银行中银";
  Result<AnnotatedDocuments> shared =
      AnnotateDocuments(script_, indexed, layout_, text, {}, nullptr);
  Result<AnnotatedDocuments> copied =
      AnnotateDocuments(script_, templ_, layout_, text, {}, nullptr);
  ASSERT_TRUE(shared.ok() && copied.ok());
  EXPECT_EQ(shared->documents.template_bytes().data(), indexed->bytes.data());
  ASSERT_EQ(shared->documents.size(), 3u);
  ASSERT_EQ(copied->documents.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string document = shared->documents.Document(i);
    EXPECT_EQ(document, copied->documents.Document(i));
    std::string joined;
    for (std::string_view piece : shared->documents.Pieces(i)) joined += piece;
    EXPECT_EQ(joined, document);
  }
}

// A template whose rows are not known runs the text on and says how many
// breaks it could not keep.
TEST_F(AnnotateDocumentsTest, WithoutRowsTheTextRunsOnAndSaysSo) {
  // Undoes the rows set by the constructor; the cells themselves stay known.
  layout_.row_starts.clear();
  AnnotateReport report;
  EXPECT_EQ(Run(u"银\n行\r\n", {}, &report), std::vector<std::string>{"银行_|___"});
  // CR LF counts as one break, and a break at the very end of the text counts too.
  EXPECT_EQ(report.row_breaks_ignored, 2u);
  const std::vector<Note> notes = NotesOf(report);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].kind, NoteKind::kRowBreaksIgnored);
  EXPECT_EQ(notes[0].count, 2u);
}

// A text longer than one pass takes is passed in pieces, each after a line
// break or a punctuation mark where there is one, whole words kept.
TEST(PassPieces, CutAfterLineBreaksOrPunctuationAndNeverInsideAPair) {
  struct Case {
    const char* name;
    std::u16string text;
    std::vector<std::u16string> pieces;
  };
  // The limit is six units. A line break in the second half of the window is taken, as after
  // abc\nd\n, but one after only two units would make too short a piece, so the cut falls at six.
  // Where six would part a CR LF or a surrogate pair, the cut moves back to five. For punctuation
  // the cut comes after the mark, at four.
  const Case cases[] = {
      {"short", u"银行", {u"银行"}},
      {"after the last line break", u"abc\nd\nefgh", {u"abc\nd\n", u"efgh"}},
      {"only in the second half", u"a\nbcdefgh", {u"a\nbcde", u"fgh"}},
      {"CR LF stays whole", u"abcde\r\nf", {u"abcde", u"\r\nf"}},
      {"after punctuation", u"abc，defgh", {u"abc，", u"defgh"}},
      {"at the limit, not inside a surrogate pair",
       u"abcde\xD842\xDFB7z",
       {u"abcde", u"\xD842\xDFB7z"}},
  };
  for (const Case& c : cases) {
    std::vector<std::u16string> got;
    // The pieces are views into c.text, copied here into strings so that they can be compared with
    // the expected ones.
    for (std::u16string_view piece : PassPieces(c.text, 6)) got.emplace_back(piece);
    EXPECT_EQ(got, c.pieces) << c.name;
  }
}

TEST(AnnotateNotes, NameTheCharactersThatDidNotReachTheDocument) {
  AnnotateReport report;
  report.text_length = report.text_used = 100;
  report.script_incomplete = true;
  report.counts.characters_dropped = 41;
  // 39 characters, then a surrogate pair across the cut at 40, then more.
  report.counts.dropped = std::u16string(39, u'字') + u"\xD842\xDFB7" + u"尾";
  report.counts.triples_skipped = 2;
  report.counts.skipped = u"😀";
  report.counts.characters_unmarked = 4;
  report.counts.unmarked =
      u"\x1B\xDC81"
      u"a中";  // ESC, a kept raw byte, a letter: none of them can be set; 中 can
  report.counts.pinyin_blanked = 1;
  report.counts.malformed_end = true;
  const std::vector<Note> notes = NotesOf(report);
  ASSERT_EQ(notes.size(), 6u);
  EXPECT_EQ(notes[0].kind, NoteKind::kScriptIncomplete);
  EXPECT_EQ(notes[1].kind, NoteKind::kCharactersDropped);
  EXPECT_EQ(notes[1].count, 41u);
  EXPECT_EQ(notes[1].shown, std::u16string(39, u'字') + u"\xD842\xDFB7")
      << "forty characters, the pair whole";
  EXPECT_TRUE(notes[1].cut);
  EXPECT_EQ(notes[2].kind, NoteKind::kCharactersSkipped);
  EXPECT_EQ(notes[2].count, 5u);
  EXPECT_EQ(notes[2].shown, u"😀<U+001B><U+DC81>a") << "nothing that moves a terminal's cursor";
  EXPECT_FALSE(notes[2].cut);
  EXPECT_EQ(notes[3].kind, NoteKind::kCharactersUnmarked);
  EXPECT_EQ(notes[3].count, 1u);
  EXPECT_EQ(notes[3].shown, u"中");
  EXPECT_EQ(notes[4].kind, NoteKind::kPinyinBlanked);
  EXPECT_EQ(notes[5].kind, NoteKind::kMalformedEnd);
}

TEST(DataFiles, ErrorsNameTheRoleAndThePath) {
  testing::ScratchDir dir;
  const TemplateLayout& layout = ShippedLayout();
  testing::WriteBytes(dir / "short.PRO", std::string(layout.MinimumTemplateSize() - 1, 'x'));
  std::filesystem::create_directory(dir / "folder.PRO");
  testing::WriteBytes(dir / "empty.DAT", "");
  testing::WriteBytes(dir / "binary.DAT", std::string("\x7F"
                                                      "ELF\x02\x01\x01\0\0\xFF[Found",
                                                      17));
  testing::WriteBytes(dir / "lf.DAT", "[Found]\na\n\nb\n");
  ASSERT_EQ(::mkfifo((dir / "fifo.DAT").c_str(), 0600), 0);
  // Sparse files: refused by their size before a byte is read.
  testing::WriteBytes(dir / "huge.DAT", "");
  std::filesystem::resize_file(dir / "huge.DAT", kMaxScriptBytes + 1);
  testing::WriteBytes(dir / "huge.PRO", "");
  std::filesystem::resize_file(dir / "huge.PRO", kMaxTemplateBytes + 1);
  struct Case {
    const char* what;
    Status status;
    ErrorCode code;
    FileRole role;
    std::filesystem::path path;
  };
  const Case cases[] = {
      {"missing script", LoadScript(dir / "none.DAT").status(), ErrorCode::kNotFound,
       FileRole::kScript, dir / "none.DAT"},
      {"missing template", LoadTemplate(dir / "none.PRO", layout).status(), ErrorCode::kNotFound,
       FileRole::kTemplate, dir / "none.PRO"},
      {"template is a folder", LoadTemplate(dir / "folder.PRO", layout).status(),
       ErrorCode::kNotAFile, FileRole::kTemplate, dir / "folder.PRO"},
      {"short template", LoadTemplate(dir / "short.PRO", layout).status(), ErrorCode::kTooShort,
       FileRole::kTemplate, dir / "short.PRO"},
      {"empty script", LoadScript(dir / "empty.DAT").status(), ErrorCode::kOfLayer,
       FileRole::kScript, dir / "empty.DAT"},
      {"binary script", LoadScript(dir / "binary.DAT").status(), ErrorCode::kOfLayer,
       FileRole::kScript, dir / "binary.DAT"},
      {"script is a FIFO", LoadScript(dir / "fifo.DAT").status(), ErrorCode::kNotAFile,
       FileRole::kScript, dir / "fifo.DAT"},
      {"huge script", LoadScript(dir / "huge.DAT").status(), ErrorCode::kTooLarge,
       FileRole::kScript, dir / "huge.DAT"},
      {"huge template", LoadTemplate(dir / "huge.PRO", layout).status(), ErrorCode::kTooLarge,
       FileRole::kTemplate, dir / "huge.PRO"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.status.code(), c.code) << c.what;
    // The only layer's own code here: the script without sections.
    if (c.code == ErrorCode::kOfLayer) {
      EXPECT_TRUE(c.status.Is(kNoSections)) << c.what;
    }
    EXPECT_EQ(c.status.role(), c.role) << c.what;
    EXPECT_EQ(c.status.path(), c.path) << c.what;
    EXPECT_NE(c.status.message().find(PathForMessage(c.path)), std::string::npos)
        << c.what << ": " << c.status.message();
  }
  EXPECT_EQ(cases[6].status.file_kind(), FileKind::kFifo);
  EXPECT_NE(cases[6].status.message().find("named pipe"), std::string::npos);
  // A script saved without any CR has its sections.
  Result<Script> lf = LoadScript(dir / "lf.DAT");
  ASSERT_TRUE(lf.ok()) << lf.status().message();
  EXPECT_EQ(lf->size(), 1u);
}

// The placeholders count only where the fill finds them and a document takes
// them: as whole characters of the decoded bytes, inside the filled ranges.
// A script saved as UTF-8 by a modern editor reads as it was written, from
// the file and from the compiled form kept for it alike; a byte that is no
// text in the script's encoding is named by its line in a note of every run.
TEST(DataFiles, AScriptSavedAsUtf8WorksAndADamagedByteNamesItsLine) {
  testing::ScratchDir dir;
  const TemplateLayout& layout = ShippedLayout();
  const std::string templ = testing::MakeTemplateBytes(layout.MinimumTemplateSize() + 2000, 4, 3);
  // A comment line after the sections, line 14, with a lead byte before its CR.
  const std::string damaged = gbk::Encode(kScriptText).value() + "; \x81\r\n";
  const struct {
    const char* name;
    std::string bytes;
    std::size_t damaged_line;
  } cases[] = {
      {"GBK", gbk::Encode(kScriptText).value(), 0},
      {"UTF-8", ToUtf8(kScriptText), 0},
      {"UTF-8 with its mark", "\xEF\xBB\xBF" + ToUtf8(kScriptText), 0},
      {"GBK with a damaged byte", damaged, 14},
  };
  for (const auto& c : cases) {
    const std::filesystem::path path = dir / (std::string(c.name) + ".DAT");
    testing::WriteBytes(path, c.bytes);
    for (const char* run : {"compiled", "from the cache"}) {
      Result<Script> script = LoadScript(path);
      ASSERT_TRUE(script.ok()) << c.name << ", " << run << ": " << script.status().message();
      Result<AnnotatedDocument> r = AnnotateBytes(script.value(), templ, layout, u"银行", nullptr);
      ASSERT_TRUE(r.ok()) << c.name << ", " << run << ": " << r.status().message();
      EXPECT_EQ(r->report.marked_up, u"[F]银[C]yin2[HK][F]行[C]hang2[HK]") << c.name << ", " << run;
      const std::vector<Note> notes = NotesOf(r->report);
      if (c.damaged_line == 0) {
        EXPECT_TRUE(notes.empty()) << c.name << ", " << run;
      } else {
        ASSERT_EQ(notes.size(), 1u) << c.name << ", " << run;
        EXPECT_EQ(notes[0].kind, NoteKind::kScriptDamaged);
        EXPECT_EQ(notes[0].count, c.damaged_line) << c.name << ", " << run;
      }
    }
  }
}

TEST(DataFiles, ATemplateNeedsACellOfEachKindWhereTheDocumentTakesTheFilledText) {
  const TemplateLayout& layout = ShippedLayout();
  const std::size_t size = layout.MinimumTemplateSize();
  const std::size_t first = layout.filled_ranges.front().first;
  std::string before_the_ranges = testing::MakeTemplateBytes(size, 0, 1);
  before_the_ranges.replace(100, 2, "\xE0\xED");
  std::string misaligned = testing::MakeTemplateBytes(size, 0, 1);
  misaligned.replace(first + 1, 3, "\x81\xE0\xED");  // 81 E0 is one character, ED the next
  struct Case {
    const char* what;
    std::string bytes;
    const ErrorKind* kind;  // null: no error
  };
  const Case cases[] = {
      {"one cell of each kind", testing::MakeTemplateBytes(size, 1, 1), nullptr},
      {"no character cell", testing::MakeTemplateBytes(size, 0, 1), &kNoCharacterCells},
      {"no pinyin cell", testing::MakeTemplateBytes(size, 1, 0), &kNoPinyinCells},
      {"a character cell before the ranges", before_the_ranges, &kNoCharacterCells},
      {"a character cell split by a lead byte", misaligned, &kNoCharacterCells},
  };
  for (const Case& c : cases) {
    const Status checked = CheckPlaceholders(c.bytes, layout);
    EXPECT_EQ(checked.kind(), c.kind) << c.what << ": " << checked.message();
    EXPECT_EQ(checked.ok(), c.kind == nullptr) << c.what;
  }
}

}  // namespace
}  // namespace glossa
