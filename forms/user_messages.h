// The window's words for what the engine and the file layer report as data:
// an error (its code, the file's role and path, the system's reason) and the
// notes of a finished run. The Chinese texts are the source texts of the
// translation (context "glossa::UserMessages"): a message box shows them in
// the program's language, and never the engine's own English.
#pragma once

#include <QString>
#include <QStringList>

#include "base/status.h"
#include "base/user_text.h"
#include "engine/annotate_notes.h"
#include "engine/cache_folder.h"
#include "engine/user_words.h"
#include "pm6/derived_layout.h"

namespace glossa {

// One sentence that says what failed, on which file and why, e.g.
// "找不到替换脚本：/x/RUBETA.DAT". Empty for an ok status.
QString errorText(const Status& status);

// The closing message's line for one note of an annotate run.
QString noteText(const Note& note);
// A wrong line of a word list (engine/user_words.h): the file, the line and
// what is wrong.
QString wordListProblemText(const WordListProblem& problem);

// Why the template's rows could not be read, for the note that its line
// breaks ran on.
QString rowsUnknownText(pm6::RowsUnknown why);

// Why the cache folder was not used, for the closing message, e.g.
// "缓存文件夹 /x 可被其他用户写入，本次不保存编译好的脚本。".
QString cacheRefusalText(const CacheRefusal& refusal);

// The question asked before existing files are replaced, one name a line,
// e.g. "“/x/a.pm6”已经存在。\n要替换它吗？".
QString replaceQuestion(const QStringList& existing);

// What the reading of a text file did not keep, e.g. "文件按 UTF-8 读取，其中 1
// 个字节无效（第一个在第 21 字节），已替换为 �。"; empty when it kept every byte.
QString decodingText(const TextDecoding& decoding);

}  // namespace glossa
