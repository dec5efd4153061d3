/*
 * Reads the `PageMaker` stream back into a Document, or into a PageSetup when only the pages
 * matter. ReadDocument takes the stream from its container, indexes the records and lets a
 * DocumentReader collect fonts and text blocks, then follow each page to its shapes, text blocks
 * and stories. These links are sequence numbers and block ids looked up in the index or a map.
 * Budgets shared by the whole read stop files that name the same data repeatedly. The stream's
 * place in the file is filled in last, for FileOffsetOf.
 */
#include <array>
#include <map>
#include <set>
#include <utility>

#include "pm6/compound_file.h"
#include "pm6/document.h"
#include "pm6/little_endian.h"
#include "pm6/stream.h"

namespace glossa::pm6 {
namespace {

// Unlike the function of the same name in document_file.h, this gives an InvalidData status with
// the prefix already in its message, not a kNotPageMaker error.
Status NotPageMaker(const std::string& why) {
  return Status::InvalidData("not a PageMaker document: " + why);
}

// The values are signed because the origin is the page centre: the left half and the upper half of
// a page have negative coordinates.
Box BoxAt(std::string_view element, std::size_t at) {
  return {GetS16(element, at), GetS16(element, at + 2), GetS16(element, at + 4),
          GetS16(element, at + 6)};
}

// Holds a view of the stream and a reference to its index, so both must outlive the reader. The
// Document it returns owns copies and offsets only. The members below gather state over one Read,
// so a reader serves one call.
class DocumentReader {
 public:
  DocumentReader(std::string_view stream, const StreamIndex& index)
      : stream_(stream), index_(index) {}
  Result<Document> Read();

 private:
  using StorySeqs = std::array<std::uint16_t, TextBlockRecord::kStorySeqs>;
  std::optional<std::size_t> StoryOf(std::uint32_t text_block_id, Document& doc);

  std::string_view stream_;
  const StreamIndex& index_;
  // From a text block's id to the sequence numbers of its story records. Read fills it before it
  // walks the pages, as StoryOf depends on it.
  std::map<std::uint32_t, StorySeqs> text_blocks_;
  // From the sequence numbers of text, runs and paragraphs to an index into Document::stories. Two
  // blocks that name the same three records share one story.
  std::map<std::array<std::uint16_t, 3>, std::size_t> story_of_records_;
  // Bytes and elements copied into stories. Real files name each story's
  // records once; a file whose text blocks name the same records over and
  // over would make copies without end, so a budget stops it.
  std::size_t copied_ = 0;
  // Tells apart the two cases in which StoryOf returns nothing: false means the block does not
  // exist and its frame is skipped, true means the whole read must end.
  bool over_budget_ = false;
};

Result<Document> DocumentReader::Read() {
  Document doc;
  doc.version = index_.version();
  doc.record_count = index_.record_count();

  const std::vector<const RecordRef*> info = index_.OfType(GlobalInfoRecord::kType);
  if (info.empty()) return NotPageMaker("it has no global information record");
  {
    const Box page = BoxAt(index_.Element(*info[0], 0), GlobalInfoRecord::kLeftPageAt);
    doc.page_width = page.width();
    doc.page_height = page.height();
  }
  for (const RecordRef* r : index_.OfType(FontRecord::kType)) {
    for (std::size_t i = 0; i < r->count; ++i) {
      std::string_view e = index_.Element(*r, i);
      std::string_view name = e.substr(FontRecord::kNameAt, FontRecord::kNameSize);
      // Without a NUL, find gives npos and substr takes the whole name field.
      doc.fonts.push_back(
          {std::string(name.substr(0, name.find('\0'))), GetU8(e, FontRecord::kCharsetAt)});
    }
  }
  for (const RecordRef* r : index_.OfType(TextBlockRecord::kType)) {
    for (std::size_t i = 0; i < r->count; ++i) {
      std::string_view e = index_.Element(*r, i);
      StorySeqs seqs;
      for (std::size_t k = 0; k < seqs.size(); ++k)
        seqs[k] = GetU16(e, TextBlockRecord::kStoryAt + 2 * k);
      // emplace keeps the first entry, so a later block with an id already seen is ignored.
      text_blocks_.emplace(GetU32(e, TextBlockRecord::kIdAt), seqs);
    }
  }

  const std::vector<const RecordRef*> pages = index_.OfType(PageRecord::kType);
  if (pages.empty()) return NotPageMaker("it has no page record");
  doc.page_count = pages[0]->count;
  std::set<const RecordRef*> shape_lists_used;
  // Real files give each page shapes of its own, so the shapes read take no
  // more bytes than the stream has; shape lists that overlap over and over
  // would make billions of frames from a small file.
  std::size_t shapes_read = 0;
  const std::size_t shapes_budget = index_.stream_size() / ShapeRecord::kSize;
  for (std::size_t p = 0; p < doc.page_count; ++p) {
    const std::uint16_t shapes_seq = GetU16(index_.Element(*pages[0], p), PageRecord::kShapesAt);
    // A sequence number that no shape record carries leaves the page empty, without a warning.
    for (const RecordRef* r : index_.WithSeq(shapes_seq, ShapeRecord::kType)) {
      // Each shape list belongs to one page; a second page naming it would
      // only repeat its frames.
      if (!shape_lists_used.insert(r).second) {
        doc.warnings.push_back("page " + std::to_string(p + 1) +
                               " names the shape list of an earlier page; skipped");
        continue;
      }
      // The count is charged before any element is looked at, so a list that breaks the budget
      // adds no frames.
      shapes_read += r->count;
      if (shapes_read > shapes_budget)
        return NotPageMaker("its pages name the same shapes over and over");
      for (std::size_t i = 0; i < r->count; ++i) {
        std::string_view e = index_.Element(*r, i);
        const std::uint8_t kind = GetU8(e, ShapeRecord::kKindAt);
        if (kind == ShapeRecord::kLineKind || kind == ShapeRecord::kBoxKind) {
          const bool box = kind == ShapeRecord::kBoxKind;
          // Width and stroke type lie in different fields for boxes and lines, as RuleShape writes
          // them. Any stroke that is not solid counts as dashed.
          doc.rules.push_back(
              {p, box, BoxAt(e, ShapeRecord::kBoxAt),
               GetU16(e, box ? ShapeRecord::kStrokeWidthAt : ShapeRecord::kLineStrokeWidthAt),
               GetU8(e, box ? ShapeRecord::kStrokeTypeAt : ShapeRecord::kLineStrokeTypeAt) !=
                   ShapeRecord::kSolidStroke});
          continue;
        }
        // Shapes of other kinds are passed over without a warning.
        if (kind != ShapeRecord::kTextKind) continue;
        const std::uint32_t block_id = GetU32(e, ShapeRecord::kTextBlockAt);
        std::optional<std::size_t> story = StoryOf(block_id, doc);
        // Must come before the test of `story`: a spent budget also gives no story, and would
        // otherwise be reported as a missing block while the reading went on.
        if (over_budget_)
          return NotPageMaker("its text blocks name the same records over and over");
        if (!story) {
          doc.warnings.push_back("a text frame on page " + std::to_string(p + 1) +
                                 " names text block " + std::to_string(block_id) +
                                 ", which does not exist; skipped");
          continue;
        }
        doc.frames.push_back({p, BoxAt(e, ShapeRecord::kBoxAt), *story});
      }
    }
  }
  return doc;
}

// The story of a text block, read once however many frames show it.
std::optional<std::size_t> DocumentReader::StoryOf(std::uint32_t text_block_id, Document& doc) {
  auto block = text_blocks_.find(text_block_id);
  if (block == text_blocks_.end()) return std::nullopt;
  const StorySeqs& seqs = block->second;
  const std::uint16_t text_seq = seqs[TextBlockRecord::kTextSeq];
  const std::uint16_t runs_seq = seqs[TextBlockRecord::kRunsSeq];
  const std::uint16_t paragraphs_seq = seqs[TextBlockRecord::kParagraphsSeq];
  const std::array<std::uint16_t, 3> key{text_seq, runs_seq, paragraphs_seq};
  if (auto known = story_of_records_.find(key); known != story_of_records_.end())
    return known->second;
  // The limit holds for all stories together, since copied_ is a member. Text bytes, runs and
  // paragraphs each cost 1: a stream of 100000 bytes allows 265536.
  const std::size_t budget = 2 * stream_.size() + 65536;
  auto spend = [&](std::size_t n) {
    copied_ += n;
    over_budget_ = copied_ > budget;
    return !over_budget_;
  };
  Story story;
  // Several text records may share the number; their bytes are joined in index order. If none
  // carries it, the story's text stays empty.
  for (const RecordRef* r : index_.WithSeq(text_seq, TextRecord::kType)) {
    // Charged before the copy is made. Giving up here leaves the document as it was, because the
    // story is added only once complete.
    if (!spend(r->count)) return std::nullopt;
    // Taken before the append, the text's size is the story byte at which this piece starts: after
    // a first piece of 300 bytes, the next one starts at 300.
    story.pieces.push_back({story.text.size(), r->offset, r->count});
    story.text.append(stream_.substr(r->offset, r->count));
  }
  for (const RecordRef* r : index_.WithSeq(runs_seq, CharacterRunRecord::kType)) {
    if (!spend(r->count)) return std::nullopt;
    for (std::size_t i = 0; i < r->count; ++i) {
      std::string_view e = index_.Element(*r, i);
      story.runs.push_back(
          {GetU16(e, CharacterRunRecord::kLengthAt), GetU16(e, CharacterRunRecord::kFontAt),
           GetU16(e, CharacterRunRecord::kPointsAt), GetU16(e, CharacterRunRecord::kLeadingAt)});
    }
  }
  for (const RecordRef* r : index_.WithSeq(paragraphs_seq, ParagraphRecord::kType)) {
    if (!spend(r->count)) return std::nullopt;
    for (std::size_t i = 0; i < r->count; ++i) {
      std::string_view e = index_.Element(*r, i);
      story.paragraphs.push_back(
          {GetU16(e, ParagraphRecord::kLengthAt), GetU8(e, ParagraphRecord::kAlignAt)});
    }
  }
  doc.stories.push_back(std::move(story));
  // Recorded only for a finished story, so that later frames with the same records get its index
  // and cost no budget.
  story_of_records_.emplace(key, doc.stories.size() - 1);
  return doc.stories.size() - 1;
}

}  // namespace

std::optional<std::size_t> Document::FileOffsetOf(const Story& story,
                                                  std::size_t story_byte) const {
  for (const TextPiece& piece : story.pieces) {
    // The first test keeps the subtraction from going below zero, and comparing the difference
    // with the length avoids a sum that could overflow.
    if (story_byte < piece.story_byte || story_byte - piece.story_byte >= piece.length) continue;
    // With a piece of story byte 300 at stream offset 2000, story byte 310 lies at 2010. If the
    // stream comes in pieces of 512 bytes, that is byte 474 of piece 3.
    const std::size_t at = piece.stream_offset + (story_byte - piece.story_byte);
    // A Document that did not come from ReadDocument has piece size 0, which would divide by zero
    // below; it gets no offset.
    if (stream_piece_size == 0 || at / stream_piece_size >= stream_piece_offsets.size())
      return std::nullopt;
    return stream_piece_offsets[at / stream_piece_size] + at % stream_piece_size;
  }
  return std::nullopt;
}

Result<Document> ReadDocument(std::string_view file_bytes) {
  Result<StreamInFile> stream = ReadCompoundStreamInFile(file_bytes, "PageMaker");
  if (!stream.ok()) return NotPageMaker(stream.status().message());
  Result<StreamIndex> index = StreamIndex::Read(stream->bytes);
  if (!index.ok()) return NotPageMaker(index.status().message());
  Result<Document> doc = DocumentReader(stream->bytes, index.value()).Read();
  if (!doc.ok()) return doc;
  // The reader knows only offsets within the stream; these two fields let FileOffsetOf turn them
  // into offsets within the file.
  doc->stream_piece_size = stream->piece_size;
  doc->stream_piece_offsets = std::move(stream->piece_offsets);
  return doc;
}

// Looks up two records directly instead of building a StreamIndex. It takes the size and count
// from the same fields as DocumentReader::Read, so a change to one needs the same change in the
// other.
Result<PageSetup> ReadPageSetup(std::string_view file_bytes) {
  Result<std::string> stream = ReadCompoundStream(file_bytes, "PageMaker");
  if (!stream.ok()) return NotPageMaker(stream.status().message());
  const std::string_view bytes = stream.value();
  Result<std::optional<RecordRef>> info = StreamIndex::FindFirst(bytes, GlobalInfoRecord::kType);
  if (!info.ok()) return NotPageMaker(info.status().message());
  // A lookup can fail in two ways: the result is an error when the search itself fails, and an
  // empty optional when there is no such record.
  if (!info.value()) return NotPageMaker("it has no global information record");
  Result<std::optional<RecordRef>> pages = StreamIndex::FindFirst(bytes, PageRecord::kType);
  if (!pages.ok()) return NotPageMaker(pages.status().message());
  if (!pages.value()) return NotPageMaker("it has no page record");
  const Box page = BoxAt(bytes.substr(info.value()->offset, GlobalInfoRecord::kSize),
                         GlobalInfoRecord::kLeftPageAt);
  return PageSetup{pages.value()->count, page.width(), page.height()};
}

}  // namespace glossa::pm6
