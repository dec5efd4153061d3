/*
 * Turns a DocumentSpec into the bytes of a .pm6 file. Small helpers fill one fixed-size element at
 * a time, starting from zero bytes, so a field they do not set stays zero. BuildStream joins the
 * elements into records and hands them to a StreamBuilder, whose Add returns the sequence number
 * by which a later record names an earlier one. The order therefore runs from the leaves up: story
 * records, then text blocks, then the shapes of each page, then the pages. BuildDocument puts the
 * finished stream into its container.
 */
#include <array>
#include <utility>

#include "pm6/compound_file.h"
#include "pm6/document.h"
#include "pm6/little_endian.h"
#include "pm6/stream.h"

namespace glossa::pm6 {
namespace {

// Indexes into the colour list of BuildStream, counted from 0: [None] 0, [Paper] 1, [Black] 2,
// [Registration] 3, and the rule colour, appended last, 4. A colour inserted ahead of these shifts
// both constants.
constexpr std::uint16_t kTextColour = 2;       // [Black] in the colour list below
constexpr std::uint16_t kRuleColourIndex = 4;  // kRuleColourName, listed only with rules

// Writes four signed 16-bit values, eight bytes from `at`, in the order in which the reader's
// BoxAt takes them. The casts keep only the low 16 bits, so the values must fit.
void PutBox(std::string& r, std::size_t at, int left, int top, int right, int bottom) {
  PutS16(r, at, static_cast<std::int16_t>(left));
  PutS16(r, at + 2, static_cast<std::int16_t>(top));
  PutS16(r, at + 4, static_cast<std::int16_t>(right));
  PutS16(r, at + 6, static_cast<std::int16_t>(bottom));
}

std::string GlobalInfo(const DocumentSpec& spec) {
  using G = GlobalInfoRecord;
  std::string r(G::kSize, '\0');
  PutU8(r, G::kOptionsAt, 0);  // one-sided
  PutU16(r, G::kCurrentPageAt, 1);
  PutU16(r, G::kPageCountAt, static_cast<std::uint16_t>(spec.pages));
  PutU16(r, G::kFirstPageNumberAt, 1);
  // Left and right page around the page centre.
  const int half_w = spec.page_width / 2, half_h = spec.page_height / 2;
  // Right and bottom take what halving leaves over, so an odd size keeps its full extent: a width
  // of 11907 gives half_w 5953 and edges -5953 and 5954, whose difference is 11907 again. The
  // reader gets the page size back from that difference.
  for (std::size_t at : {G::kLeftPageAt, G::kRightPageAt})
    PutBox(r, at, -half_w, -half_h, spec.page_width - half_w, spec.page_height - half_h);
  PutBytes(r, G::kDisplayAt, "DISPLAY");
  return r;
}

std::string FontElement(const FontSpec& f) {
  std::string r(FontRecord::kSize, '\0');
  // Cut one byte short of the field, so that a zero byte always ends the name; the reader takes
  // the name up to that byte.
  PutBytes(r, FontRecord::kNameAt, f.name.substr(0, FontRecord::kNameSize - 1));
  PutU8(r, FontRecord::kCharsetAt, f.charset);
  PutU8(r, FontRecord::kPitchAndFamilyAt, f.pitch_and_family);
  PutU8(r, FontRecord::kTrueTypeAt, FontRecord::kTrueType);
  PutU16(r, FontRecord::kUnitsPerEmAt, f.units_per_em);
  return r;
}

// The name is written whole, not cut as FontElement does, so it has to fit the name field.
std::string Colour(std::string_view name, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  std::string r(ColourRecord::kSize, '\0');
  PutBytes(r, ColourRecord::kNameAt, name);
  PutU8(r, ColourRecord::kModelAt, ColourRecord::kRgbModel);
  PutU8(r, ColourRecord::kRgbAt, red);
  PutU8(r, ColourRecord::kRgbAt + 1, green);
  PutU8(r, ColourRecord::kRgbAt + 2, blue);
  return r;
}

// The fields of a page element whose meaning is unknown hold what real files
// hold.
std::string Page(std::uint16_t shapes_seq, std::uint32_t page_number) {
  std::string r(PageRecord::kSize, '\0');
  PutU16(r, 0, 8);
  // The link from a page to its shapes: the reader looks up the shape record by this sequence
  // number.
  PutU16(r, PageRecord::kShapesAt, shapes_seq);
  PutU16(r, 4, 7);
  PutU16(r, 16, 1);
  PutU16(r, 18, 1);
  PutU16(r, 28, 240);
  PutU16(r, 30, 240);
  PutU32(r, 444, 2);
  PutU32(r, PageRecord::kPageNumberAt, page_number);
  return r;
}

std::string TextShape(const FrameSpec& f, std::uint32_t text_block_id, std::uint32_t shape_id) {
  std::string r(ShapeRecord::kSize, '\0');
  PutU8(r, ShapeRecord::kKindAt, ShapeRecord::kTextKind);
  PutBox(r, ShapeRecord::kBoxAt, f.left, f.top, f.right, f.bottom);
  PutU32(r, ShapeRecord::kTransformAt, ShapeRecord::kNoTransform);
  // The shape holds no text itself. This id must equal the one TextBlock writes into the block's
  // element, or the frame finds no story.
  PutU32(r, ShapeRecord::kTextBlockAt, text_block_id);
  PutU32(r, ShapeRecord::kIdAt, shape_id);
  return r;
}

// Lines and boxes keep their stroke in different fields, so the function parts after the common
// ones. It relies on the rule colour being listed, which BuildStream does whenever there is a
// rule.
std::string RuleShape(const RuleSpec& rule, std::uint32_t shape_id) {
  using S = ShapeRecord;
  std::string r(S::kSize, '\0');
  const std::uint8_t stroke = rule.dashed ? S::kDashedStroke : S::kSolidStroke;
  PutU8(r, S::kKindAt, rule.box ? S::kBoxKind : S::kLineKind);
  // The ends are stored as given, not sorted: a line that rises to the right has a top greater
  // than its bottom, and sorting them would turn its slope round.
  PutBox(r, S::kBoxAt, rule.x1, rule.y1, rule.x2, rule.y2);
  PutU32(r, S::kTransformAt, S::kNoTransform);
  PutU32(r, S::kIdAt, shape_id);
  if (!rule.box) {
    // The colour index is one byte wide for a line and two bytes for a box, hence the cast here
    // and not below.
    PutU8(r, S::kLineColourAt, static_cast<std::uint8_t>(kRuleColourIndex));
    PutU16(r, S::kLineMirroredAt, 0);
    PutU8(r, S::kLineStrokeTypeAt, stroke);
    PutU16(r, S::kLineStrokeWidthAt, rule.width);
    PutU8(r, S::kLineStrokeTintAt, 100);
    return r;
  }
  PutU16(r, S::kFillColourAt, 0);  // [None]
  PutU8(r, S::kStrokeTypeAt, stroke);
  PutU16(r, S::kStrokeWidthAt, rule.width);
  PutU8(r, S::kFillTypeAt, 0);  // no fill
  PutU16(r, S::kStrokeColourAt, kRuleColourIndex);
  PutU16(r, S::kStrokeTintAt, 100);
  PutU16(r, S::kFillTintAt, 100);
  return r;
}

using StorySeqs = std::array<std::uint16_t, TextBlockRecord::kStorySeqs>;

std::string TextBlock(const StorySeqs& story_seqs, std::uint32_t id) {
  std::string r(TextBlockRecord::kSize, '\0');
  for (std::size_t i = 0; i < story_seqs.size(); ++i)
    PutU16(r, TextBlockRecord::kStoryAt + 2 * i, story_seqs[i]);
  PutU32(r, TextBlockRecord::kIdAt, id);
  return r;
}

std::string CharacterRunElement(const RunSpec& run) {
  using C = CharacterRunRecord;
  std::string r(C::kSize, '\0');
  PutU16(r, C::kLengthAt, run.length);
  PutU16(r, C::kFontAt, run.font);
  PutU16(r, C::kPointsAt, run.size);
  // RunSpec has no leading of its own, so each run written here gets automatic leading.
  PutU16(r, C::kLeadingAt, C::kAutoLeading);
  PutU16(r, C::kColourAt, kTextColour);
  PutU16(r, C::kWidthAt, 0xFFFF);  // normal width
  PutU8(r, C::kTrackingAt, 0x7F);  // no tracking
  for (std::size_t i = 0; i < 6; ++i) PutU16(r, C::kSeenAt + 2 * i, C::kSeen[i]);
  return r;
}

std::string ParagraphElement(std::uint16_t length, std::uint8_t align) {
  std::string r(ParagraphRecord::kSize, '\0');
  PutU16(r, ParagraphRecord::kLengthAt, length);
  PutU8(r, ParagraphRecord::kAlignAt, align);
  PutU32(r, ParagraphRecord::kStyleAt, 0xFFFFFFFF);  // no style
  return r;
}

// The per-story layout records: only their leading story length is filled.
std::string StoryHead(std::size_t size, std::uint16_t length) {
  std::string r(size, '\0');
  PutU16(r, kStoryLengthAt, length);
  return r;
}

}  // namespace

// Checks the spec while it builds, so an error may come after records were added; the local
// builder is then simply dropped.
Result<std::string> BuildStream(const DocumentSpec& spec) {
  // These bounds also keep the page and frame counts within the 16-bit counts of their records.
  if (spec.pages < 1 || spec.pages > 999) return Status::InvalidData("document: 1 to 999 pages");
  if (spec.frames.size() > 0xFFFF) return Status::InvalidData("document: too many frames");
  StreamBuilder b(spec.free_from);

  // Global info first: readers find it by type, never by sequence number.
  b.Add(GlobalInfoRecord::kType, 1, GlobalInfo(spec));
  std::string fonts;
  for (const FontSpec& f : spec.fonts) fonts += FontElement(f);
  b.Add(FontRecord::kType, static_cast<std::uint16_t>(spec.fonts.size()), std::move(fonts));
  std::string colours = Colour("[None]", 255, 255, 255) + Colour("[Paper]", 255, 255, 255) +
                        Colour("[Black]", 0, 0, 0) + Colour("[Registration]", 0, 0, 0);
  if (!spec.rules.empty())
    colours += Colour(kRuleColourName, kRuleColour.red, kRuleColour.green, kRuleColour.blue);
  // Counted before the string is moved away: 4 colours without rules, 5 with them.
  const auto colour_count = static_cast<std::uint16_t>(colours.size() / ColourRecord::kSize);
  b.Add(ColourRecord::kType, colour_count, std::move(colours));
  {
    std::string layer(LayerRecord::kSize, '\0');
    PutBytes(layer, LayerRecord::kNameAt, "Default");
    b.Add(LayerRecord::kType, 1, std::move(layer));
  }

  // Stories, six consecutive sequence numbers each, then their text blocks.
  std::string blocks;
  // One string of joined shape elements per page. The rules are appended first and the frames
  // after them, which gives the drawing order.
  std::vector<std::string> shapes(static_cast<std::size_t>(spec.pages));
  std::vector<std::uint16_t> shape_counts(shapes.size(), 0);
  // Shapes and text blocks draw from one counter, so no id occurs twice. A rule takes one id and a
  // frame two: after two rules (1 and 2), the first frame has block 3 and shape 4.
  std::uint32_t id = 1;
  for (const RuleSpec& rule : spec.rules) {
    if (rule.page < 0 || rule.page >= spec.pages)
      return Status::InvalidData("document: a rule names a page that does not exist");
    auto page = static_cast<std::size_t>(rule.page);
    shapes[page] += RuleShape(rule, id++);
    // The 16-bit count wraps to 0 at the 65536th shape, which is how an overfull page is noticed.
    if (++shape_counts[page] == 0)
      return Status::InvalidData("document: too many shapes on a page");
  }
  for (const FrameSpec& f : spec.frames) {
    if (f.page < 0 || f.page >= spec.pages)
      return Status::InvalidData("document: a frame names a page that does not exist");
    if (f.font >= spec.fonts.size())
      return Status::InvalidData("document: a frame names a font that does not exist");
    if (f.text.size() > 0xFFFF) return Status::InvalidData("document: a story over 65535 bytes");
    const auto length = static_cast<std::uint16_t>(f.text.size());
    // Without runs of its own, a frame gets one run over its whole text. An empty text then has a
    // single run of length 0, which passes the check below.
    const std::vector<RunSpec> runs =
        f.runs.empty() ? std::vector<RunSpec>{{length, f.font, f.size}} : f.runs;
    std::size_t covered = 0;
    std::string run_elements;
    for (const RunSpec& run : runs) {
      if (run.font >= spec.fonts.size())
        return Status::InvalidData("document: a run names a font that does not exist");
      // Summed as size_t, so that long runs cannot wrap round to a matching length: two runs of
      // 40000 bytes give 80000, not 14464.
      covered += run.length;
      run_elements += CharacterRunElement(run);
    }
    if (covered != f.text.size() || runs.size() > 0xFFFF)
      return Status::InvalidData("document: a frame's runs do not cover its text");
    using T = TextBlockRecord;
    StorySeqs seqs;
    seqs[T::kLayoutSeq] =
        b.Add(StoryLayoutRecord::kType, 1, StoryHead(StoryLayoutRecord::kSize, length));
    seqs[T::kTabsSeq] = b.Add(StoryTabsRecord::kType, 1, StoryHead(StoryTabsRecord::kSize, length));
    // A text record counts bytes, so its element count is the text's length. A pinned text goes
    // through AddAt, the others wherever the builder puts them.
    seqs[T::kTextSeq] = f.text_offset ? b.AddAt(TextRecord::kType, length, f.text, *f.text_offset)
                                      : b.Add(TextRecord::kType, length, f.text);
    seqs[T::kRunsSeq] = b.Add(CharacterRunRecord::kType, static_cast<std::uint16_t>(runs.size()),
                              std::move(run_elements));
    // One paragraph spans the whole text, so the frame's alignment holds for all of it.
    seqs[T::kParagraphsSeq] = b.Add(ParagraphRecord::kType, 1, ParagraphElement(length, f.align));
    seqs[T::kLinesSeq] =
        b.Add(StoryLinesRecord::kType, 1, StoryHead(StoryLinesRecord::kSize, length));
    const std::uint32_t block_id = id++;
    const std::uint32_t shape_id = id++;
    blocks += TextBlock(seqs, block_id);
    auto page = static_cast<std::size_t>(f.page);
    shapes[page] += TextShape(f, block_id, shape_id);
    if (++shape_counts[page] == 0)
      return Status::InvalidData("document: too many frames on a page");
  }
  b.Add(TextBlockRecord::kType, static_cast<std::uint16_t>(spec.frames.size()), std::move(blocks));

  std::string pages;
  // The shapes go in before the page element is made, because that element needs their sequence
  // number. A page without shapes still gets a record, with count 0, so that no two pages share a
  // list.
  for (std::size_t p = 0; p < shapes.size(); ++p) {
    std::uint16_t seq = b.Add(ShapeRecord::kType, shape_counts[p], std::move(shapes[p]));
    pages += Page(seq, static_cast<std::uint32_t>(p + 1));
  }
  // All pages go into one record, since the reader takes its pages from the first page record
  // alone.
  b.Add(PageRecord::kType, static_cast<std::uint16_t>(spec.pages), std::move(pages));
  // Add and AddAt return plain sequence numbers, so a layout that the builder refuses is reported
  // only here.
  return b.Finish(spec.version);
}

Result<std::string> BuildDocument(const DocumentSpec& spec) {
  Result<std::string> stream = BuildStream(spec);
  if (!stream.ok()) return stream.status();
  return WriteCompoundFile("PageMaker", stream.value());
}

}  // namespace glossa::pm6
