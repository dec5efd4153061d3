/*
 * Turns statuses, notes and other results into sentences for the user; it returns texts and shows
 * nothing itself. errorText picks the sentence by the status's code and hands kOfLayer on to
 * layerErrorText, while small helpers supply the words for the file's role, the system's reason
 * and the path. noteText and the functions after it work from their own arguments. The numbers in
 * a status or note change meaning with its code or kind, so a new sentence has to read the right
 * field.
 */
#include "forms/user_messages.h"

#include <QCoreApplication>
#include <cerrno>

#include "engine/annotate.h"
#include "engine/data_files.h"
#include "engine/known_characters.h"
#include "platform/qt/fs_path.h"
#include "pm6/design_file.h"
#include "pm6/document_file.h"
#include "pm6/template_design.h"

namespace glossa {

// The translation context of the words below.
class UserMessages {
  // Gives this class a static tr() without making it a QObject; the name in the macro is the
  // context translations are looked up under.
  Q_DECLARE_TR_FUNCTIONS(glossa::UserMessages)
};

namespace {

QString roleName(FileRole role) {
  // kUnnamed, like a value without a case, gets the general word for a file, so a sentence is not
  // left without a noun.
  switch (role) {
    case FileRole::kScript:
      return UserMessages::tr("替换脚本");
    case FileRole::kTemplate:
      return UserMessages::tr("模板文件");
    case FileRole::kText:
      return UserMessages::tr("文本文件");
    case FileRole::kDocument:
      return UserMessages::tr("文档");
    case FileRole::kSettings:
      return UserMessages::tr("设置文件");
    case FileRole::kHelp:
      return UserMessages::tr("帮助文件");
    case FileRole::kUnnamed:
      break;
  }
  return UserMessages::tr("文件");
}

// The system's reason in the user's words; the number where there are none.
QString reason(int systemError) {
  // 0 is no error number, so it gets the words for an unknown reason. A missing file has its own
  // code, kNotFound, so ENOENT here speaks of the folder.
  switch (systemError) {
    case EACCES:
    case EPERM:
      return UserMessages::tr("没有权限");
    case ENOENT:
    case ENOTDIR:
      return UserMessages::tr("文件夹不存在");
    case ENOSPC:
      return UserMessages::tr("磁盘已满");
    case EDQUOT:
      return UserMessages::tr("超出磁盘配额");
    case EROFS:
      return UserMessages::tr("磁盘是只读的");
    case EISDIR:
      return UserMessages::tr("这是一个文件夹");
    case ENAMETOOLONG:
      return UserMessages::tr("文件名太长");
    case EIO:
      return UserMessages::tr("读写出错");
    case 0:
      return UserMessages::tr("原因不明");
    default:
      return UserMessages::tr("系统错误 %1").arg(systemError);
  }
}

QString pathText(const Status& status) { return fromFsPath(status.path()); }

QString kindName(FileKind kind) {
  switch (kind) {
    case FileKind::kFile:
      return UserMessages::tr("文件");
    case FileKind::kFolder:
      return UserMessages::tr("文件夹");
    case FileKind::kFifo:
      return UserMessages::tr("命名管道");
    case FileKind::kCharacterDevice:
    case FileKind::kBlockDevice:
      return UserMessages::tr("设备");
    case FileKind::kSocket:
      return UserMessages::tr("套接字");
    case FileKind::kOther:
      break;
  }
  return UserMessages::tr("特殊文件");
}

// "U+1F600 “😀”" for a character a message names.
QString characterText(char32_t c) {
  // Pads to at least four digits: 0x41 gives U+0041, while 0x1F600 keeps its five.
  const QString code =
      QStringLiteral("U+%1").arg(QString::number(static_cast<uint>(c), 16).toUpper(), 4, u'0');
  // Control characters have no visible shape, so only the code is shown: a tab gives U+0009 with
  // no quotes.
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return code;
  return code + UserMessages::tr("“%1”").arg(QString::fromUcs4(&c, 1));
}

// " 路径" after a sentence, or nothing when the status names no file.
QString pathSuffix(const Status& status) {
  // The colon comes with the path, so a sentence can end with this directly and still read well
  // without a path.
  return status.path().empty() ? QString() : UserMessages::tr("：") + pathText(status);
}

// The words for an error of a layer above the base (its ErrorKind).
QString layerErrorText(const Status& status, const QString& role) {
  if (status.Is(kNoSections)) {
    // Both texts go in with one arg call, which fills the places in a single pass, so a “%2”
    // inside the role is not taken for a place.
    return UserMessages::tr("%1中没有任何替换节（没有一行是“[Found]”）%2")
        .arg(role, pathSuffix(status));
  }
  if (status.Is(pm6::kNotPageMaker)) {
    return UserMessages::tr("%1不是 PageMaker 文档%2").arg(role, pathSuffix(status));
  }
  if (status.Is(pm6::kNotADesignFile)) {
    return UserMessages::tr("这个文件不是版式文件（版式文件是 UTF-8 文本的“键 = 值”行）%1")
        .arg(pathSuffix(status));
  }
  if (status.Is(kNoCharacterCells)) {
    return UserMessages::tr("%1中没有可填入汉字的位置（“囗”）%2").arg(role, pathSuffix(status));
  }
  if (status.Is(kNoPinyinCells)) {
    return UserMessages::tr("%1中没有可填入拼音的位置%2").arg(role, pathSuffix(status));
  }
  if (status.Is(kWorkingTextTooLong)) {
    // For this kind count is the section's number, not an amount; line is its line in the script
    // and limit the longest text allowed.
    return UserMessages::tr("替换脚本的第 %1 节（第 %2 行）会使文字超过 %3 个字符，注音已停止%4")
        .arg(status.count())
        .arg(status.line())
        .arg(status.limit())
        .arg(pathSuffix(status));
  }
  if (status.Is(pm6::kTooManyColumns)) {
    // limit is the most characters a row can take. At 0, naming a maximum would not help, so the
    // sentence blames the character size. With count 30 and limit 24 it says that 30 does not fit
    // and 24 is the most.
    if (status.limit() == 0) {
      return UserMessages::tr("字太大，纸张的一行连一个字也放不下%1").arg(pathSuffix(status));
    }
    return UserMessages::tr("“每行字数”填的 %1 放不下：每行最多 %2 字%3")
        .arg(status.count())
        .arg(status.limit())
        .arg(pathSuffix(status));
  }
  if (status.Is(pm6::kTooManyRows)) {
    if (status.limit() == 0) {
      return UserMessages::tr("字太大，纸张上连一行也放不下%1").arg(pathSuffix(status));
    }
    return UserMessages::tr("“每页行数”填的 %1 放不下：每页最多 %2 行%3")
        .arg(status.count())
        .arg(status.limit())
        .arg(pathSuffix(status));
  }
  if (status.Is(kNotAChineseCharacter)) {
    const char32_t c = status.character();
    const QString shown = c < 0x20 || (c >= 0x7F && c <= 0x9F)
                              ? characterText(c)
                              : UserMessages::tr("“%1”").arg(QString::fromUcs4(&c, 1));
    return UserMessages::tr("熟字表第 %1 行的%2不是汉字%3")
        .arg(status.line())
        .arg(shown, pathSuffix(status));
  }
  if (status.Is(kNothingPlaced)) {
    // count is the number of characters left out, and character the first of them. At 0 there is
    // none to name, so the sentence speaks of line breaks instead.
    if (status.count() == 0) return UserMessages::tr("文字中只有换行，没有可排入文档的字符。");
    return UserMessages::tr("没有任何字符排入文档：文字中的 %1 个字符都没有排入（第一个是 %2）。")
        .arg(status.count())
        .arg(characterText(status.character()));
  }
  // A kind that matches none of the tests above gets the status's own message, with no role or
  // path added.
  return QString::fromStdString(status.message());
}

}  // namespace

QString errorText(const Status& status) {
  const QString role = roleName(status.role());
  const QString path = pathText(status);
  switch (status.code()) {
    case ErrorCode::kOk:
      return {};
    case ErrorCode::kNotFound:
      return UserMessages::tr("找不到%1：%2").arg(role, path);
    case ErrorCode::kNotAFile:
      return UserMessages::tr("%1是一个%2，不是文件：%3")
          .arg(role, kindName(status.file_kind()), path);
    case ErrorCode::kReadFailed:
      return UserMessages::tr("无法读取%1：%2（%3）")
          .arg(role, path, reason(status.system_error()));
    case ErrorCode::kWriteFailed:
      return UserMessages::tr("无法写入%1：%2（%3）")
          .arg(role, path, reason(status.system_error()));
    case ErrorCode::kUnencodable: {
      // The code is written without padding here, unlike in characterText: U+1F600 for 😀. The path
      // is added only if there is one.
      const char32_t c = status.character();
      const QString text = UserMessages::tr("字符“%1”（U+%2）无法用 GBK 编码，%3未能保存")
                               .arg(QString::fromUcs4(&c, 1))
                               .arg(QString::number(static_cast<uint>(c), 16).toUpper())
                               .arg(role);
      return path.isEmpty() ? text : text + UserMessages::tr("：") + path;
    }
    case ErrorCode::kInvalidData:
      return path.isEmpty() ? UserMessages::tr("%1的内容无法识别").arg(role)
                            : UserMessages::tr("%1的内容无法识别：%2").arg(role, path);
    case ErrorCode::kTooShort:
      return UserMessages::tr("%1不完整：%2 只有 %3 字节，至少需要 %4 字节")
          .arg(role, path)
          .arg(status.count())
          .arg(status.limit());
    case ErrorCode::kNoText:
      return UserMessages::tr("没有可注音的文字。");
    case ErrorCode::kTooLarge:
      return UserMessages::tr("%1太大：%2 超过了允许的 %3 字节")
          .arg(role, path)
          .arg(status.limit());
    case ErrorCode::kNotText:
      // count is a byte offset here, where kTooShort uses it for the file's size.
      return UserMessages::tr(
                 "这不是文本文件：偏移 %1 处的字节在 UTF-8、UTF-16 和 GBK 中都不是文字%2")
          .arg(status.count())
          .arg(pathSuffix(status));
    case ErrorCode::kOfLayer:
      return layerErrorText(status, role);
  }
  return {};
}

QString noteText(const Note& note) {
  // The ellipsis marks a list that was cut. Only the three notes that name characters left out use
  // this text.
  const QString shown =
      QString::fromStdU16String(note.shown) + (note.cut ? UserMessages::tr("……") : QString());
  switch (note.kind) {
    case NoteKind::kTextCut:
      // total is the whole length and count the part kept: 12000 and 10000 read as 12000
      // characters, of which the first 10000 were processed.
      return UserMessages::tr("全文 %1 个字符，只处理了前 %2 个。").arg(note.total).arg(note.count);
    case NoteKind::kDocumentLimit:
      return UserMessages::tr("全文排满了一次注音最多写的 %1 个文档，其余的字未排入。")
          .arg(note.count);
    case NoteKind::kScriptIncomplete:
      return UserMessages::tr("替换脚本的最后一节不完整，未执行。");
    case NoteKind::kScriptDamaged:
      return UserMessages::tr(
                 "替换脚本第 %1 行有损坏的字节（不是 GBK 或 UTF-8 "
                 "文字），该处的替换节可能不起作用。")
          .arg(note.count);
    case NoteKind::kCharactersDropped:
      return UserMessages::tr("%1 个字因模板已无空位未排入：%2").arg(note.count).arg(shown);
    case NoteKind::kCharactersSkipped:
      return UserMessages::tr("%1 个字不是 GBK 的双字节字符，无法排版，已跳过：%2")
          .arg(note.count)
          .arg(shown);
    case NoteKind::kCharactersUnmarked:
      return UserMessages::tr("%1 个字符在替换脚本中没有拼音，未排入：%2")
          .arg(note.count)
          .arg(shown);
    case NoteKind::kPinyinBlanked:
      return UserMessages::tr("%1 个拼音超过六个字母或含非 ASCII 字符，拼音格留空").arg(note.count);
    case NoteKind::kMalformedEnd:
      return UserMessages::tr("替换结果中有不完整的注音标记，其后的内容未排入");
    case NoteKind::kRowBreaksIgnored:
      return UserMessages::tr("模板的行无法识别，文中 %1 处换行未能另起一行，正文接排")
          .arg(note.count);
    case NoteKind::kReadingsDoubtful:
      return UserMessages::tr("其中 %1 个多音字按常用读音注出，已在预览中标出，请核对")
          .arg(note.count);
  }
  return {};
}

QString wordListProblemText(const WordListProblem& problem) {
  // Names the file without its folder. The sentence for each kind starts with this, and a kind
  // without a case returns it alone.
  const QString where = UserMessages::tr("词语表 %1 第 %2 行有误：")
                            .arg(QString::fromStdU16String(problem.file.filename().u16string()))
                            .arg(problem.line);
  const QString what = QString::fromStdU16String(problem.what);
  switch (problem.kind) {
    case WordListProblem::kBadByte:
      return where + UserMessages::tr("有不是 UTF-8 的字节。");
    case WordListProblem::kOutsideGbk:
      return where + UserMessages::tr("“%1”不在 GBK 字符集中，无法排版。").arg(what);
    case WordListProblem::kSyllableCount:
      return where + UserMessages::tr("“%1”有 %2 个字，却有 %3 个音节，应当一字一个音节。")
                         .arg(what)
                         .arg(problem.characters)
                         .arg(problem.syllables);
    case WordListProblem::kNoSyllable:
      return where + UserMessages::tr("“%1”不是普通话的音节。").arg(what);
  }
  return where;
}

QString rowsUnknownText(pm6::RowsUnknown why) {
  // kKnown gives an empty text. The other phrases have no closing mark, so they can be set into a
  // longer sentence.
  switch (why) {
    case pm6::RowsUnknown::kKnown:
      return {};
    case pm6::RowsUnknown::kNotADocument:
      return UserMessages::tr("模板不是本程序能读的 PageMaker 文档");
    case pm6::RowsUnknown::kNoCells:
      return UserMessages::tr("模板里没有字格");
    case pm6::RowsUnknown::kOutsideRanges:
      return UserMessages::tr("模板有字格不在程序填写的范围内");
    case pm6::RowsUnknown::kNotInFrames:
      return UserMessages::tr("模板有字格不在任何页面的文字框里");
    case pm6::RowsUnknown::kOutOfOrder:
      return UserMessages::tr("模板的字格填写次序与阅读次序不同");
    case pm6::RowsUnknown::kPinyinNotOver:
      return UserMessages::tr("模板的拼音格与字格对不上");
  }
  return {};
}

QString cacheRefusalText(const CacheRefusal& refusal) {
  const QString path = QString::fromStdString(PathForMessage(refusal.path));
  QString why;
  switch (refusal.reason) {
    case CacheRefusal::Reason::kNotTheUsers:
      why = UserMessages::tr("%1 属于其他用户").arg(path);
      break;
    case CacheRefusal::Reason::kOpenToOthers:
      why = UserMessages::tr("%1 可被其他用户写入").arg(path);
      break;
    case CacheRefusal::Reason::kNotAFolder:
      why = UserMessages::tr("%1 不是文件夹").arg(path);
      break;
  }
  return UserMessages::tr("缓存文件夹不可靠（%1），本次在内存中工作，不保存编译好的脚本。")
      .arg(why);
}

QString replaceQuestion(const QStringList& existing) {
  QStringList quoted;
  for (const QString& name : existing) quoted.append(UserMessages::tr("“%1”").arg(name));
  // A single name runs straight on into its sentence; with several, each has its own line and the
  // sentence starts a new one. An empty list would take the plural words with no names, so pass at
  // least one.
  return quoted.join(u'\n') + (quoted.size() == 1
                                   ? UserMessages::tr("已经存在。\n要替换它吗？")
                                   : UserMessages::tr("\n已经存在。\n要替换它们吗？"));
}

QString decodingText(const TextDecoding& decoding) {
  // The NUL sentence is independent of the bad bytes: it stands alone if those are 0, follows
  // their sentence otherwise, and is empty if no NUL was found.
  const QString nuls =
      decoding.nul_bytes == 0
          ? QString()
          : UserMessages::tr("文件中有 %1 个多余的 NUL 字节（第一个在偏移 %2 处），已删去。")
                .arg(decoding.nul_bytes)
                .arg(decoding.first_nul_byte);
  if (decoding.bad_bytes == 0) return nuls;
  const QString encoding = QString::fromLatin1(EncodingName(decoding.encoding));
  // For GBK the sentence says the bad bytes were kept in the text; for other encodings, that they
  // became the replacement character.
  const QString kept = decoding.encoding == TextEncoding::kGbk
                           ? UserMessages::tr("已原样保留，无法排版")
                           : UserMessages::tr("已替换为“�”");
  // %1 occurs twice, and the one arg call for encoding fills both.
  return UserMessages::tr(
             "文件按 %1 读取，其中 %2 个字节不是有效的 %1 文字（第一个在偏移 %3 处），%4。")
             .arg(encoding)
             .arg(decoding.bad_bytes)
             .arg(decoding.first_bad_byte)
             .arg(kept) +
         nuls;
}

}  // namespace glossa
