#include "forms/user_messages.h"

#include <cerrno>

#include "platform/qt/fs_path.h"

namespace glossa {
namespace {

QString roleName(FileRole role) {
  switch (role) {
    case FileRole::kScript:
      return QStringLiteral("替换脚本");
    case FileRole::kTemplate:
      return QStringLiteral("模板文件");
    case FileRole::kText:
      return QStringLiteral("文本文件");
    case FileRole::kDocument:
      return QStringLiteral("文档");
    case FileRole::kSettings:
      return QStringLiteral("设置文件");
    case FileRole::kHelp:
      return QStringLiteral("帮助文件");
    case FileRole::kUnnamed:
      break;
  }
  return QStringLiteral("文件");
}

// The system's reason in the user's words; the number where there are none.
QString reason(int systemError) {
  switch (systemError) {
    case EACCES:
    case EPERM:
      return QStringLiteral("没有权限");
    case ENOENT:
    case ENOTDIR:
      return QStringLiteral("文件夹不存在");
    case ENOSPC:
      return QStringLiteral("磁盘已满");
    case EDQUOT:
      return QStringLiteral("超出磁盘配额");
    case EROFS:
      return QStringLiteral("磁盘是只读的");
    case EISDIR:
      return QStringLiteral("这是一个文件夹");
    case ENAMETOOLONG:
      return QStringLiteral("文件名太长");
    case EIO:
      return QStringLiteral("读写出错");
    case 0:
      return QStringLiteral("原因不明");
    default:
      return QStringLiteral("系统错误 %1").arg(systemError);
  }
}

QString pathText(const Status& status) { return fromFsPath(status.path()); }

QString kindName(FileKind kind) {
  switch (kind) {
    case FileKind::kFile:
      return QStringLiteral("文件");
    case FileKind::kFolder:
      return QStringLiteral("文件夹");
    case FileKind::kFifo:
      return QStringLiteral("命名管道");
    case FileKind::kCharacterDevice:
    case FileKind::kBlockDevice:
      return QStringLiteral("设备");
    case FileKind::kSocket:
      return QStringLiteral("套接字");
    case FileKind::kOther:
      break;
  }
  return QStringLiteral("特殊文件");
}

// "U+1F600 “😀”" for a character a message names.
QString characterText(char32_t c) {
  const QString code =
      QStringLiteral("U+%1").arg(QString::number(static_cast<uint>(c), 16).toUpper(), 4, u'0');
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return code;
  return code + QStringLiteral("“%1”").arg(QString::fromUcs4(&c, 1));
}

// " 路径" after a sentence, or nothing when the status names no file.
QString pathSuffix(const Status& status) {
  return status.path().empty() ? QString() : QStringLiteral("：") + pathText(status);
}

}  // namespace

QString errorText(const Status& status) {
  const QString role = roleName(status.role());
  const QString path = pathText(status);
  switch (status.code()) {
    case ErrorCode::kOk:
      return {};
    case ErrorCode::kNotFound:
      return QStringLiteral("找不到%1：%2").arg(role, path);
    case ErrorCode::kNotAFile:
      return QStringLiteral("%1是一个%2，不是文件：%3")
          .arg(role, kindName(status.file_kind()), path);
    case ErrorCode::kReadFailed:
      return QStringLiteral("无法读取%1：%2（%3）").arg(role, path, reason(status.system_error()));
    case ErrorCode::kWriteFailed:
      return QStringLiteral("无法写入%1：%2（%3）").arg(role, path, reason(status.system_error()));
    case ErrorCode::kUnencodable: {
      const char32_t c = status.character();
      const QString text = QStringLiteral("字符“%1”（U+%2）无法用 GBK 编码，%3未能保存")
                               .arg(QString::fromUcs4(&c, 1))
                               .arg(QString::number(static_cast<uint>(c), 16).toUpper())
                               .arg(role);
      return path.isEmpty() ? text : text + QStringLiteral("：") + path;
    }
    case ErrorCode::kInvalidData:
      return path.isEmpty() ? QStringLiteral("%1的内容无法识别").arg(role)
                            : QStringLiteral("%1的内容无法识别：%2").arg(role, path);
    case ErrorCode::kTooShort:
      return QStringLiteral("%1不完整：%2 只有 %3 字节，至少需要 %4 字节")
          .arg(role, path)
          .arg(status.count())
          .arg(status.limit());
    case ErrorCode::kNoText:
      return QStringLiteral("没有可注音的文字。");
    case ErrorCode::kTooLarge:
      return QStringLiteral("%1太大：%2 超过了允许的 %3 字节").arg(role, path).arg(status.limit());
    case ErrorCode::kNotText:
      return QStringLiteral(
                 "这不是文本文件：偏移 %1 处的字节在 UTF-8、UTF-16 和 GBK 中都不是文字%2")
          .arg(status.count())
          .arg(pathSuffix(status));
    case ErrorCode::kNoSections:
      return QStringLiteral("%1中没有任何替换节（没有一行是“[Found]”）%2")
          .arg(role, pathSuffix(status));
    case ErrorCode::kNotPageMaker:
      return QStringLiteral("%1不是 PageMaker 文档%2").arg(role, pathSuffix(status));
    case ErrorCode::kNoCharacterCells:
      return QStringLiteral("%1中没有可填入汉字的位置（“囗”）%2").arg(role, pathSuffix(status));
    case ErrorCode::kNoPinyinCells:
      return QStringLiteral("%1中没有可填入拼音的位置%2").arg(role, pathSuffix(status));
    case ErrorCode::kWorkingTextTooLong:
      return QStringLiteral("替换脚本的第 %1 节（第 %2 行）会使文字超过 %3 个字符，注音已停止%4")
          .arg(status.count())
          .arg(status.line())
          .arg(status.limit())
          .arg(pathSuffix(status));
    case ErrorCode::kNothingPlaced:
      if (status.count() == 0) return QStringLiteral("文字中只有换行，没有可排入文档的字符。");
      return QStringLiteral("没有任何字符排入文档：文字中的 %1 个字符都没有排入（第一个是 %2）。")
          .arg(status.count())
          .arg(characterText(status.character()));
  }
  return {};
}

QString noteText(const Note& note) {
  const QString shown =
      QString::fromStdU16String(note.shown) + (note.cut ? QStringLiteral("……") : QString());
  switch (note.kind) {
    case NoteKind::kTextCut:
      return QStringLiteral("全文 %1 个字符，只处理了前 %2 个。").arg(note.total).arg(note.count);
    case NoteKind::kDocumentLimit:
      return QStringLiteral("全文排满了一次注音最多写的 %1 个文档，其余的字未排入。")
          .arg(note.count);
    case NoteKind::kScriptIncomplete:
      return QStringLiteral("替换脚本的最后一节不完整，未执行。");
    case NoteKind::kCharactersDropped:
      return QStringLiteral("%1 个字因模板已无空位未排入：%2").arg(note.count).arg(shown);
    case NoteKind::kCharactersSkipped:
      return QStringLiteral("%1 个字不是 GBK 的双字节字符，无法排版，已跳过：%2")
          .arg(note.count)
          .arg(shown);
    case NoteKind::kCharactersUnmarked:
      return QStringLiteral("%1 个字符在替换脚本中没有拼音，未排入：%2").arg(note.count).arg(shown);
    case NoteKind::kPinyinBlanked:
      return QStringLiteral("%1 个拼音超过六个字母或含非 ASCII 字符，拼音格留空").arg(note.count);
    case NoteKind::kMalformedEnd:
      return QStringLiteral("替换结果中有不完整的注音标记，其后的内容未排入");
    case NoteKind::kRowBreaksIgnored:
      return QStringLiteral("模板的行无法识别，文中 %1 处换行未能另起一行，正文接排")
          .arg(note.count);
    case NoteKind::kReadingsDoubtful:
      return QStringLiteral("其中 %1 个多音字按常用读音注出，已在预览中标出，请核对")
          .arg(note.count);
  }
  return {};
}

QString wordListProblemText(const WordListProblem& problem) {
  const QString where = QStringLiteral("词语表 %1 第 %2 行有误：")
                            .arg(QString::fromStdU16String(problem.file.filename().u16string()))
                            .arg(problem.line);
  const QString what = QString::fromStdU16String(problem.what);
  switch (problem.kind) {
    case WordListProblem::kBadByte:
      return where + QStringLiteral("有不是 UTF-8 的字节。");
    case WordListProblem::kOutsideGbk:
      return where + QStringLiteral("“%1”不在 GBK 字符集中，无法排版。").arg(what);
    case WordListProblem::kSyllableCount:
      return where + QStringLiteral("“%1”有 %2 个字，却有 %3 个音节，应当一字一个音节。")
                         .arg(what)
                         .arg(problem.characters)
                         .arg(problem.syllables);
    case WordListProblem::kNoSyllable:
      return where + QStringLiteral("“%1”不是普通话的音节。").arg(what);
  }
  return where;
}

QString rowsUnknownText(pm6::RowsUnknown why) {
  switch (why) {
    case pm6::RowsUnknown::kKnown:
      return {};
    case pm6::RowsUnknown::kNotADocument:
      return QStringLiteral("模板不是本程序能读的 PageMaker 文档");
    case pm6::RowsUnknown::kNoCells:
      return QStringLiteral("模板里没有字格");
    case pm6::RowsUnknown::kOutsideRanges:
      return QStringLiteral("模板有字格不在程序填写的范围内");
    case pm6::RowsUnknown::kNotInFrames:
      return QStringLiteral("模板有字格不在任何页面的文字框里");
    case pm6::RowsUnknown::kOutOfOrder:
      return QStringLiteral("模板的字格填写次序与阅读次序不同");
    case pm6::RowsUnknown::kPinyinNotOver:
      return QStringLiteral("模板的拼音格与字格对不上");
  }
  return {};
}

QString cacheRefusalText(const CacheRefusal& refusal) {
  const QString path = QString::fromStdString(PathForMessage(refusal.path));
  QString why;
  switch (refusal.reason) {
    case CacheRefusal::Reason::kNotTheUsers:
      why = QStringLiteral("%1 属于其他用户").arg(path);
      break;
    case CacheRefusal::Reason::kOpenToOthers:
      why = QStringLiteral("%1 可被其他用户写入").arg(path);
      break;
    case CacheRefusal::Reason::kNotAFolder:
      why = QStringLiteral("%1 不是文件夹").arg(path);
      break;
  }
  return QStringLiteral("缓存文件夹不可靠（%1），本次在内存中工作，不保存编译好的脚本。").arg(why);
}

QString replaceQuestion(const QStringList& existing) {
  QStringList quoted;
  for (const QString& name : existing) quoted.append(QStringLiteral("“%1”").arg(name));
  return quoted.join(u'\n') + (quoted.size() == 1 ? QStringLiteral("已经存在。\n要替换它吗？")
                                                  : QStringLiteral("\n已经存在。\n要替换它们吗？"));
}

QString decodingText(const TextDecoding& decoding) {
  const QString nuls =
      decoding.nul_bytes == 0
          ? QString()
          : QStringLiteral("文件中有 %1 个多余的 NUL 字节（第一个在偏移 %2 处），已删去。")
                .arg(decoding.nul_bytes)
                .arg(decoding.first_nul_byte);
  if (decoding.bad_bytes == 0) return nuls;
  const QString encoding = QString::fromLatin1(EncodingName(decoding.encoding));
  const QString kept = decoding.encoding == TextEncoding::kGbk
                           ? QStringLiteral("已原样保留，无法排版")
                           : QStringLiteral("已替换为“\uFFFD”");
  return QStringLiteral(
             "文件按 %1 读取，其中 %2 个字节不是有效的 %1 文字（第一个在偏移 %3 处），%4。")
             .arg(encoding)
             .arg(decoding.bad_bytes)
             .arg(decoding.first_bad_byte)
             .arg(kept) +
         nuls;
}

}  // namespace glossa
