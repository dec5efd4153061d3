#include "rtf/rtf_reader.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rtf/rtf_charset.h"
#include "rtf/rtf_tokenizer.h"

namespace glossa {
namespace {

using rtf::Token;
using rtf::TokenKind;

// Groups nested deeper than this share the state of the deepest one kept, so
// a file of a million "{" costs no more memory than a sensible one.
constexpr std::size_t kMaxGroupDepth = 256;

// Indents and spacing beyond 22 inches (the largest page RTF knows) make no
// sense in a text box and are cut to it.
constexpr std::int32_t kMaxTwips = 31680;
// \fs beyond 1638 points is cut to it, as word processors do.
constexpr std::int32_t kMaxHalfPoints = 3276;

// The most font faces a document shows; text in further ones takes the box's
// font. Each new face costs work that grows with the faces before it: Qt's
// document compares a new format with every one that differs only in its
// face (a face list is hashed by its type alone), and its font cache scans
// itself for each face it looks up. 40,000 faces took 49 s to read and 29 s
// to lay out. Real documents use a handful.
constexpr std::size_t kMaxFontFaces = 64;

enum class Destination { kBody, kFontTable, kColorTable, kSkip };

// \loch, \hich, \dbch: which kind of character the following text is.
enum class Script { kLow, kHigh, kDouble };

// Which text the associated properties (\af \ab \ai \afs) describe: the most
// recent of \dbch, \loch, \hich, \rtlch and \ltrch decides. Only double-byte
// text takes them; for right-to-left and single-byte text the ordinary
// properties hold.
enum class AssociatedWith { kNone, kDouble, kOther };

struct CharState {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  bool hidden = false;
  int vertical = 0;             // -1 subscript, 0 none, 1 superscript
  std::int32_t halfPoints = 0;  // 0: not given, the box's size holds
  std::int32_t color = 0;       // index into the colour table; 0 is the default colour
  std::int32_t font = -1;       // index into the font table; -1: none given
  Script script = Script::kLow;
  AssociatedWith associated = AssociatedWith::kNone;
  // Properties of double-byte text; -1 or 0: as the ordinary ones.
  std::int32_t doubleFont = -1;
  int doubleBold = -1;
  int doubleItalic = -1;
  std::int32_t doubleHalfPoints = 0;
};

struct ParagraphState {
  Qt::Alignment alignment = Qt::AlignLeft;
  std::int32_t left = 0;  // twips, as all of these
  std::int32_t right = 0;
  std::int32_t first = 0;
  std::int32_t before = 0;
  std::int32_t after = 0;
};

struct GroupState {
  CharState chars;
  ParagraphState paragraph;
  Destination destination = Destination::kBody;
  std::int32_t unicodeSkip = 1;  // \ucN: fallback characters after each \uN
};

// The character format a run of text is shown in, with the associated
// properties already resolved. Runs of equal format are inserted at once.
struct RunFormat {
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  int vertical = 0;
  std::int32_t halfPoints = 0;
  std::int32_t color = 0;
  std::int32_t font = -1;
  bool operator==(const RunFormat&) const = default;
};

struct FontEntry {
  QString name;
  int codePage = 0;  // 0: the document's code page
};

enum class Word {
  kPar,
  kPard,
  kPlain,
  kBold,
  kItalic,
  kUnderline,
  kUnderlineNone,
  kStrike,
  kSuper,
  kSub,
  kNoSuperSub,
  kHidden,
  kFontSize,
  kColor,
  kFont,
  kDefaultFont,
  kAnsiCodePage,
  kFontTable,
  kColorTable,
  kRed,
  kGreen,
  kBlue,
  kCharset,
  kCodePage,
  kUnicode,
  kUnicodeSkip,
  kLowChars,
  kHighChars,
  kDoubleChars,
  kRtlChars,
  kLtrChars,
  kAssocFont,
  kAssocBold,
  kAssocItalic,
  kAssocSize,
  kAlignLeft,
  kAlignCenter,
  kAlignRight,
  kAlignJustify,
  kLeftIndent,
  kRightIndent,
  kFirstIndent,
  kSpaceBefore,
  kSpaceAfter,
  kTab,
  kLine,
  kCell,
  kRow,
  kSection,
  kPage,
  kEmDash,
  kEnDash,
  kLeftQuote,
  kRightQuote,
  kLeftDoubleQuote,
  kRightDoubleQuote,
  kBullet,
  kSpace,
  kSkipDestination,
};

const std::unordered_map<std::string_view, Word>& words() {
  static const auto* table = new std::unordered_map<std::string_view, Word>{
      {"par", Word::kPar},
      {"pard", Word::kPard},
      {"plain", Word::kPlain},
      {"b", Word::kBold},
      {"i", Word::kItalic},
      {"ul", Word::kUnderline},
      {"uld", Word::kUnderline},
      {"uldb", Word::kUnderline},
      {"uldash", Word::kUnderline},
      {"uldashd", Word::kUnderline},
      {"uldashdd", Word::kUnderline},
      {"ulth", Word::kUnderline},
      {"ulw", Word::kUnderline},
      {"ulwave", Word::kUnderline},
      {"ulnone", Word::kUnderlineNone},
      {"strike", Word::kStrike},
      {"striked", Word::kStrike},
      {"super", Word::kSuper},
      {"sub", Word::kSub},
      {"nosupersub", Word::kNoSuperSub},
      {"v", Word::kHidden},
      {"fs", Word::kFontSize},
      {"cf", Word::kColor},
      {"f", Word::kFont},
      {"deff", Word::kDefaultFont},
      {"ansicpg", Word::kAnsiCodePage},
      {"fonttbl", Word::kFontTable},
      {"colortbl", Word::kColorTable},
      {"red", Word::kRed},
      {"green", Word::kGreen},
      {"blue", Word::kBlue},
      {"fcharset", Word::kCharset},
      {"cpg", Word::kCodePage},
      {"u", Word::kUnicode},
      {"uc", Word::kUnicodeSkip},
      {"loch", Word::kLowChars},
      {"hich", Word::kHighChars},
      {"dbch", Word::kDoubleChars},
      {"rtlch", Word::kRtlChars},
      {"ltrch", Word::kLtrChars},
      {"af", Word::kAssocFont},
      {"ab", Word::kAssocBold},
      {"ai", Word::kAssocItalic},
      {"afs", Word::kAssocSize},
      {"ql", Word::kAlignLeft},
      {"qc", Word::kAlignCenter},
      {"qr", Word::kAlignRight},
      {"qj", Word::kAlignJustify},
      {"qd", Word::kAlignJustify},
      {"li", Word::kLeftIndent},
      {"ri", Word::kRightIndent},
      {"fi", Word::kFirstIndent},
      {"sb", Word::kSpaceBefore},
      {"sa", Word::kSpaceAfter},
      {"tab", Word::kTab},
      {"line", Word::kLine},
      {"cell", Word::kCell},
      {"nestcell", Word::kCell},
      {"row", Word::kRow},
      {"nestrow", Word::kRow},
      {"sect", Word::kSection},
      {"page", Word::kPage},
      {"column", Word::kPage},
      {"emdash", Word::kEmDash},
      {"endash", Word::kEnDash},
      {"lquote", Word::kLeftQuote},
      {"rquote", Word::kRightQuote},
      {"ldblquote", Word::kLeftDoubleQuote},
      {"rdblquote", Word::kRightDoubleQuote},
      {"bullet", Word::kBullet},
      {"emspace", Word::kSpace},
      {"enspace", Word::kSpace},
      {"qmspace", Word::kSpace},
      // Destinations whose content is not text of the document.
      {"stylesheet", Word::kSkipDestination},
      {"info", Word::kSkipDestination},
      {"pict", Word::kSkipDestination},
      {"object", Word::kSkipDestination},
      {"nonshppict", Word::kSkipDestination},
      {"shp", Word::kSkipDestination},
      {"header", Word::kSkipDestination},
      {"headerl", Word::kSkipDestination},
      {"headerr", Word::kSkipDestination},
      {"headerf", Word::kSkipDestination},
      {"footer", Word::kSkipDestination},
      {"footerl", Word::kSkipDestination},
      {"footerr", Word::kSkipDestination},
      {"footerf", Word::kSkipDestination},
      {"footnote", Word::kSkipDestination},
      {"annotation", Word::kSkipDestination},
      {"fldinst", Word::kSkipDestination},
      {"xe", Word::kSkipDestination},
      {"tc", Word::kSkipDestination},
      {"txe", Word::kSkipDestination},
      {"rxe", Word::kSkipDestination},
      {"template", Word::kSkipDestination},
      {"filetbl", Word::kSkipDestination},
      {"listtable", Word::kSkipDestination},
      {"listoverridetable", Word::kSkipDestination},
      {"revtbl", Word::kSkipDestination},
      {"rsidtbl", Word::kSkipDestination},
      {"generator", Word::kSkipDestination},
      {"pgdsctbl", Word::kSkipDestination},
      {"ftnsep", Word::kSkipDestination},
      {"ftnsepc", Word::kSkipDestination},
      {"aftnsep", Word::kSkipDestination},
      {"aftnsepc", Word::kSkipDestination},
      {"bkmkstart", Word::kSkipDestination},
      {"bkmkend", Word::kSkipDestination},
      {"userprops", Word::kSkipDestination},
      {"docvar", Word::kSkipDestination},
      {"themedata", Word::kSkipDestination},
      {"colorschememapping", Word::kSkipDestination},
      {"latentstyles", Word::kSkipDestination},
      {"datastore", Word::kSkipDestination},
      {"xmlnstbl", Word::kSkipDestination},
  };
  return *table;
}

std::int32_t twips(const Token& t) { return std::clamp(t.param, -kMaxTwips, kMaxTwips); }
bool flag(const Token& t) { return !t.hasParam || t.param != 0; }

// Interprets the tokens of one document and writes its text into a cursor.
class Reader {
 public:
  explicit Reader(QTextDocument* document) : cursor_(document) {}

  void run(std::string_view bytes) {
    cursor_.beginEditBlock();
    rtf::Tokenizer tokens(bytes);
    for (Token t = tokens.next(); t.kind != TokenKind::kEnd; t = tokens.next()) {
      if (!onToken(t)) break;
    }
    finish();
    cursor_.endEditBlock();
  }

 private:
  GroupState& state() { return stack_.back(); }

  // Text bytes, which wait to be decoded together: plain bytes, \'hh, and the
  // escaped \ { } (a GBK trail byte may be 0x5C, 0x7B or 0x7D).
  static bool isTextByte(const Token& t) {
    if (t.kind == TokenKind::kText || t.kind == TokenKind::kHexByte) return true;
    return t.kind == TokenKind::kControlSymbol &&
           (t.text[0] == '\\' || t.text[0] == '{' || t.text[0] == '}');
  }

  // False once the outermost group has closed: the document ends there.
  bool onToken(const Token& t) {
    if (!isTextByte(t)) flushBytes();
    if (stack_.empty() && t.kind != TokenKind::kGroupStart) return true;
    switch (t.kind) {
      case TokenKind::kGroupStart:
        fallbackLeft_ = 0;
        if (stack_.size() >= kMaxGroupDepth) {
          ++overflowDepth_;
        } else {
          stack_.push_back(stack_.empty() ? GroupState{} : state());
        }
        return true;
      case TokenKind::kGroupEnd:
        fallbackLeft_ = 0;
        if (overflowDepth_ > 0) {
          --overflowDepth_;
          return true;
        }
        if (state().destination == Destination::kFontTable) finishFontEntry();
        // The outermost group ends the document; its state stays for finish().
        if (stack_.size() == 1) return false;
        stack_.pop_back();
        return true;
      case TokenKind::kText:
        onBytes(t.text);
        return true;
      case TokenKind::kHexByte: {
        const char b = static_cast<char>(t.byte);
        onBytes(std::string_view(&b, 1));
        return true;
      }
      case TokenKind::kBinary:
        if (fallbackLeft_ > 0) --fallbackLeft_;  // the data stands for one character
        return true;
      case TokenKind::kControlSymbol:
      case TokenKind::kControlWord:
        if (fallbackLeft_ > 0) {
          --fallbackLeft_;  // part of the fallback of \uN: dropped
          return true;
        }
        if (t.kind == TokenKind::kControlSymbol) {
          onSymbol(t.text[0]);
        } else {
          onWord(t);
        }
        return true;
      case TokenKind::kEnd:
        return false;
    }
    return true;
  }

  void onSymbol(char c) {
    switch (c) {
      case '\\':
      case '{':
      case '}':
        onBytes(std::string_view(&c, 1));
        break;
      case '~':
        sendText(u"\u00A0");
        break;
      case '-':
        sendText(u"\u00AD");
        break;
      case '_':
        sendText(u"\u2011");
        break;
      case '*':
        state().destination = Destination::kSkip;
        break;
      default:
        break;  // \: \| and symbols of no meaning here
    }
  }

  void onWord(const Token& t) {
    const auto found = words().find(t.text);
    if (found == words().end()) return;  // words this reader does not know change nothing
    GroupState& s = state();
    CharState& c = s.chars;
    ParagraphState& p = s.paragraph;
    switch (found->second) {
      case Word::kPar:
        endParagraph();
        break;
      case Word::kPard:
        p = ParagraphState{};
        break;
      case Word::kPlain:
        c = CharState{};
        c.font = defaultFont_;
        break;
      case Word::kBold:
        c.bold = flag(t);
        break;
      case Word::kItalic:
        c.italic = flag(t);
        break;
      case Word::kUnderline:
        c.underline = flag(t);
        break;
      case Word::kUnderlineNone:
        c.underline = false;
        break;
      case Word::kStrike:
        c.strike = flag(t);
        break;
      case Word::kSuper:
        c.vertical = 1;
        break;
      case Word::kSub:
        c.vertical = -1;
        break;
      case Word::kNoSuperSub:
        c.vertical = 0;
        break;
      case Word::kHidden:
        c.hidden = flag(t);
        break;
      case Word::kFontSize:
        c.halfPoints = t.hasParam && t.param > 0 ? std::min(t.param, kMaxHalfPoints) : 0;
        break;
      case Word::kColor:
        c.color = t.param;
        break;
      case Word::kFont:
        if (s.destination == Destination::kFontTable) {
          finishFontEntry();
          fontEntry_ = t.param;
        } else {
          c.font = t.param;
        }
        break;
      case Word::kDefaultFont:
        defaultFont_ = t.param;
        for (GroupState& g : stack_) {
          if (g.chars.font < 0) g.chars.font = t.param;
        }
        break;
      case Word::kAnsiCodePage:
        ansiCodePage_ = t.param;
        break;
      case Word::kFontTable:
        s.destination = Destination::kFontTable;
        break;
      case Word::kColorTable:
        s.destination = Destination::kColorTable;
        break;
      case Word::kRed:
        setColorPart(red_, t);
        break;
      case Word::kGreen:
        setColorPart(green_, t);
        break;
      case Word::kBlue:
        setColorPart(blue_, t);
        break;
      case Word::kCharset:
        if (s.destination == Destination::kFontTable && fontCodePage_ == 0) {
          fontCodePage_ = rtf::codePageOfCharset(t.param);
        }
        break;
      case Word::kCodePage:
        if (s.destination == Destination::kFontTable) fontCodePage_ = t.param;
        break;
      case Word::kUnicode:
        onUnicode(t.param);
        break;
      case Word::kUnicodeSkip:
        s.unicodeSkip = std::clamp(t.param, 0, 1000);
        break;
      case Word::kLowChars:
      case Word::kHighChars:
        c.script = found->second == Word::kLowChars ? Script::kLow : Script::kHigh;
        c.associated = AssociatedWith::kOther;
        break;
      case Word::kDoubleChars:
        c.script = Script::kDouble;
        c.associated = AssociatedWith::kDouble;
        break;
      case Word::kRtlChars:
      case Word::kLtrChars:
        c.associated = AssociatedWith::kOther;
        break;
      case Word::kAssocFont:
        if (c.associated == AssociatedWith::kDouble) c.doubleFont = t.param;
        break;
      case Word::kAssocBold:
        if (c.associated == AssociatedWith::kDouble) c.doubleBold = flag(t) ? 1 : 0;
        break;
      case Word::kAssocItalic:
        if (c.associated == AssociatedWith::kDouble) c.doubleItalic = flag(t) ? 1 : 0;
        break;
      case Word::kAssocSize:
        if (c.associated == AssociatedWith::kDouble) {
          c.doubleHalfPoints = t.param > 0 ? std::min(t.param, kMaxHalfPoints) : 0;
        }
        break;
      case Word::kAlignLeft:
        p.alignment = Qt::AlignLeft;
        break;
      case Word::kAlignCenter:
        p.alignment = Qt::AlignHCenter;
        break;
      case Word::kAlignRight:
        p.alignment = Qt::AlignRight;
        break;
      case Word::kAlignJustify:
        p.alignment = Qt::AlignJustify;
        break;
      case Word::kLeftIndent:
        p.left = twips(t);
        break;
      case Word::kRightIndent:
        p.right = twips(t);
        break;
      case Word::kFirstIndent:
        p.first = twips(t);
        break;
      case Word::kSpaceBefore:
        p.before = twips(t);
        break;
      case Word::kSpaceAfter:
        p.after = twips(t);
        break;
      case Word::kTab:
      case Word::kCell:
        sendText(u"\t");
        break;
      case Word::kLine:
        sendText(u"\u2028");
        break;
      case Word::kRow:
        endParagraph();
        break;
      case Word::kSection:
      case Word::kPage:
        // A break ends the paragraph it stands in; right after \par it
        // adds no empty one.
        if (paragraphHasText_) endParagraph();
        break;
      case Word::kEmDash:
        sendText(u"\u2014");
        break;
      case Word::kEnDash:
        sendText(u"\u2013");
        break;
      case Word::kLeftQuote:
        sendText(u"\u2018");
        break;
      case Word::kRightQuote:
        sendText(u"\u2019");
        break;
      case Word::kLeftDoubleQuote:
        sendText(u"\u201C");
        break;
      case Word::kRightDoubleQuote:
        sendText(u"\u201D");
        break;
      case Word::kBullet:
        sendText(u"\u2022");
        break;
      case Word::kSpace:
        sendText(u" ");
        break;
      case Word::kSkipDestination:
        s.destination = Destination::kSkip;
        break;
    }
  }

  // \uN: N is a signed 16-bit number; characters beyond U+FFFF, which no
  // writer should send this way, are taken whole. Then the next \ucN
  // characters are the fallback for readers without Unicode and are dropped.
  void onUnicode(std::int32_t value) {
    std::int64_t code = value < 0 ? std::int64_t{value} + 0x10000 : value;
    if (code > 0 && code <= 0xFFFF) {
      const char16_t unit = static_cast<char16_t>(code);
      sendText(std::u16string_view(&unit, 1));
    } else if (code > 0xFFFF && code <= 0x10FFFF) {
      code -= 0x10000;
      const char16_t pair[2] = {static_cast<char16_t>(0xD800 + (code >> 10)),
                                static_cast<char16_t>(0xDC00 + (code & 0x3FF))};
      sendText(std::u16string_view(pair, 2));
    }
    fallbackLeft_ = state().unicodeSkip;
  }

  // Text bytes wait until the run ends, so that the two bytes of a GBK
  // character given as \'hh\'hh, or as plain bytes, decode as one.
  void onBytes(std::string_view bytes) {
    if (fallbackLeft_ > 0) {
      const std::size_t dropped = std::min<std::size_t>(bytes.size(), fallbackLeft_);
      fallbackLeft_ -= static_cast<std::int32_t>(dropped);
      bytes.remove_prefix(dropped);
      if (bytes.empty()) return;
    }
    const int codePage = currentCodePage();
    if (!bytes_.empty() && codePage != bytesCodePage_) flushBytes();
    bytesCodePage_ = codePage;
    bytes_.append(bytes);
  }

  void flushBytes() {
    if (bytes_.empty()) return;
    const std::u16string text = rtf::decodeBytes(bytes_, bytesCodePage_);
    bytes_.clear();
    sendText(text);
  }

  int resolveCodePage(int codePage) const { return codePage != 0 ? codePage : ansiCodePage_; }

  const FontEntry* findFont(std::int32_t index) const {
    const auto it = fonts_.find(index);
    return it == fonts_.end() ? nullptr : &it->second;
  }

  int currentCodePage() {
    if (stack_.empty()) return resolveCodePage(0);
    const GroupState& s = state();
    if (s.destination == Destination::kFontTable) return resolveCodePage(fontCodePage_);
    const FontEntry* font = findFont(currentRunFormat().font);
    return resolveCodePage(font ? font->codePage : 0);
  }

  RunFormat currentRunFormat() const {
    const CharState& c = stack_.back().chars;
    RunFormat f{c.bold, c.italic, c.underline, c.strike, c.vertical, c.halfPoints, c.color, c.font};
    if (c.script == Script::kDouble) {
      if (c.doubleBold >= 0) f.bold = c.doubleBold != 0;
      if (c.doubleItalic >= 0) f.italic = c.doubleItalic != 0;
      if (c.doubleHalfPoints > 0) f.halfPoints = c.doubleHalfPoints;
      if (c.doubleFont >= 0 && findFont(c.doubleFont)) f.font = c.doubleFont;
    }
    return f;
  }

  // Sends decoded text to the current destination.
  void sendText(std::u16string_view text) {
    if (stack_.empty()) return;
    GroupState& s = state();
    switch (s.destination) {
      case Destination::kBody: {
        if (s.chars.hidden) return;
        const RunFormat format = currentRunFormat();
        if (!run_.empty() && !(format == runFormat_)) flushRun();
        runFormat_ = format;
        run_.append(text);
        paragraphHasText_ = true;
        return;
      }
      case Destination::kFontTable:
        for (const char16_t ch : text) {
          if (ch == u';') {
            finishFontEntry();
          } else if (fontEntry_ >= 0) {
            fontName_.push_back(ch);
          }
        }
        return;
      case Destination::kColorTable:
        for (const char16_t ch : text) {
          if (ch == u';') finishColor();
        }
        return;
      case Destination::kSkip:
        return;
    }
  }

  void finishFontEntry() {
    if (fontEntry_ >= 0) {
      QString name = QString::fromStdU16String(fontName_).trimmed();
      fonts_[fontEntry_] = FontEntry{name, fontCodePage_};
    }
    fontEntry_ = -1;
    fontName_.clear();
    fontCodePage_ = 0;
  }

  void setColorPart(int& part, const Token& t) {
    if (state().destination != Destination::kColorTable) return;
    part = std::clamp(t.param, 0, 255);
    colorGiven_ = true;
  }

  void finishColor() {
    colors_.push_back(colorGiven_ ? std::optional<QColor>(QColor(red_, green_, blue_))
                                  : std::nullopt);
    red_ = green_ = blue_ = 0;
    colorGiven_ = false;
  }

  QTextCharFormat charFormat(const RunFormat& f) {
    QTextCharFormat format;
    format.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(f.italic);
    format.setFontUnderline(f.underline);
    format.setFontStrikeOut(f.strike);
    if (f.vertical != 0) {
      format.setVerticalAlignment(f.vertical > 0 ? QTextCharFormat::AlignSuperScript
                                                 : QTextCharFormat::AlignSubScript);
    }
    if (f.halfPoints > 0) format.setFontPointSize(f.halfPoints / 2.0);
    if (f.color > 0 && static_cast<std::size_t>(f.color) < colors_.size() && colors_[f.color]) {
      format.setForeground(*colors_[f.color]);
    }
    if (const FontEntry* font = findFont(f.font);
        font && !font->name.isEmpty() && showFace(font->name)) {
      format.setFontFamilies(QStringList{font->name});
    }
    return format;
  }

  // Whether text in the face `name` is shown in it: the first kMaxFontFaces
  // faces are.
  bool showFace(const QString& name) {
    if (faces_.count(name) > 0) return true;
    if (faces_.size() >= kMaxFontFaces) return false;
    faces_.insert(name);
    return true;
  }

  QTextBlockFormat blockFormat(const ParagraphState& p) const {
    QTextBlockFormat format;
    format.setAlignment(p.alignment);
    // A paragraph never starts left of the box: the first line may hang out
    // of the indent only as far as the indent reaches.
    const std::int32_t left = std::max(p.left, 0);
    format.setLeftMargin(left / 20.0);
    format.setRightMargin(std::max(p.right, 0) / 20.0);
    format.setTextIndent(std::max(p.first, -left) / 20.0);
    format.setTopMargin(std::max(p.before, 0) / 20.0);
    format.setBottomMargin(std::max(p.after, 0) / 20.0);
    return format;
  }

  void flushRun() {
    if (run_.empty()) return;
    cursor_.insertText(QString::fromStdU16String(run_), charFormat(runFormat_));
    run_.clear();
  }

  // The paragraph properties in force at \par are those of the paragraph it
  // ends.
  void endCurrentBlock() {
    flushRun();
    cursor_.setBlockFormat(blockFormat(state().paragraph));
    cursor_.setBlockCharFormat(charFormat(currentRunFormat()));
  }

  void endParagraph() {
    if (state().destination != Destination::kBody) return;
    endCurrentBlock();
    cursor_.insertBlock();
    paragraphHasText_ = false;
    endedParagraphs_ = true;
  }

  // The last \par of a document ends its last paragraph; it opens no new,
  // empty one.
  void finish() {
    flushBytes();
    if (stack_.empty()) return;  // no group was ever opened
    flushRun();
    if (endedParagraphs_ && !paragraphHasText_ && cursor_.block().length() == 1) {
      cursor_.deletePreviousChar();
    } else {
      endCurrentBlock();
    }
  }

  QTextCursor cursor_;
  std::vector<GroupState> stack_;
  std::size_t overflowDepth_ = 0;
  std::int32_t fallbackLeft_ = 0;

  int ansiCodePage_ = rtf::kCodePageWestern;
  std::int32_t defaultFont_ = -1;
  std::map<std::int32_t, FontEntry> fonts_;
  std::set<QString> faces_;  // the faces text has been shown in
  std::vector<std::optional<QColor>> colors_;

  // The font table entry being read.
  std::int32_t fontEntry_ = -1;
  std::u16string fontName_;
  int fontCodePage_ = 0;

  // The colour table entry being read.
  int red_ = 0;
  int green_ = 0;
  int blue_ = 0;
  bool colorGiven_ = false;

  // Text bytes not yet decoded, and the code page they are in.
  std::string bytes_;
  int bytesCodePage_ = 0;

  // Decoded text not yet inserted, and its format.
  std::u16string run_;
  RunFormat runFormat_;
  bool paragraphHasText_ = false;
  bool endedParagraphs_ = false;
};

}  // namespace

bool isRtf(std::string_view bytes) {
  const std::size_t start = bytes.find_first_not_of(" \t\r\n\f\v");
  return start != std::string_view::npos && bytes.substr(start).starts_with("{\\rtf");
}

Status readRtf(std::string_view bytes, QTextDocument* document) {
  if (document == nullptr) return Status::InvalidData("no document to read RTF into");
  // Reading replaces the content as a whole: nothing of it is to be undone.
  const bool undo = document->isUndoRedoEnabled();
  document->setUndoRedoEnabled(false);
  document->clear();
  Status status;
  if (isRtf(bytes)) {
    Reader(document).run(bytes.substr(bytes.find('{')));
  } else {
    status = Status::InvalidData("not an RTF document: it does not begin with {\\rtf");
  }
  document->setUndoRedoEnabled(undo);
  return status;
}

}  // namespace glossa
