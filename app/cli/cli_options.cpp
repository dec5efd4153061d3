/*
 * Turns the command line's arguments into an Options value and builds the help text. ParseOptions
 * first reads the arguments one by one into fields, then checks which of them may stand together,
 * and last settles the mode that the run branches on; the first problem found ends it with a
 * message. The export options are not spelled out in the parsing code: job::Exporters() supplies
 * their names, help and extensions, and a row's position in that table is also the index of its
 * path in Options::exports. Reordering the table is therefore harmless only while both sides use
 * the same index.
 */
#include "app/cli/cli_options.h"

#include <algorithm>

#include "job/exporters.h"
#include "render/pinyin_marks.h"

namespace glossa::cli {

std::size_t ExportCount() { return job::Exporters().size(); }

// An export counts as requested when its path is not empty; there is no separate flag. This works
// because ParseOptions refuses an empty value, so an option that was given leaves a path behind.
bool Options::any_export() const {
  for (const std::filesystem::path& path : exports) {
    if (!path.empty()) return true;
  }
  return false;
}

namespace {

// "--pdf or --html", "--pdf, --html or --docx": the export options.
std::string ExportOptionList() {
  std::string list;
  const auto exporters = job::Exporters();
  for (std::size_t i = 0; i < exporters.size(); ++i) {
    // The separator goes before every name but the first, and " or " before the last. With three
    // names, i = 1 adds ", " and i = 2 adds " or "; with two, i = 1 is already the last, so no
    // comma appears.
    if (i > 0) list += i + 1 == exporters.size() ? " or " : ", ";
    list += exporters[i].option;
  }
  return list;
}

// `words` wrapped to lines of at most 79 characters, the first after
// `first` (padded to the help's column), the others indented to it.
std::string HelpLines(std::string first, const std::string& words) {
  constexpr std::size_t kColumn = 23;
  constexpr std::size_t kWidth = 79;
  // At least one space always follows `first`, even when it is too long for the column. "
  // --pdf PATH" has 16 characters and is filled up to 23; a `first` of 30 would become 31, and its
  // words would start further right.
  first.resize(std::max<std::size_t>(first.size() + 1, kColumn), ' ');
  std::string text, line = first;
  std::size_t at = 0;
  while (at < words.size()) {
    std::size_t end = words.find(' ', at);
    if (end == std::string::npos) end = words.size();
    const std::string word = words.substr(at, end - at);
    // A line no longer than the column holds no word yet, so it is never closed here; without that
    // test a word too wide for any line would first push out a blank one. The 1 is the joining
    // space: at 75 characters, a word of 3 makes 79 and stays, one of 4 makes 80 and wraps.
    if (line.size() > kColumn && line.size() + 1 + word.size() > kWidth) {
      text += line + "\n";
      line = std::string(kColumn, ' ');
    }
    line += (line.size() > kColumn ? " " : "") + word;
    at = end + 1;
  }
  return text + line + "\n";
}

// The --help lines of each export option, from the exporter table.
std::string ExportOptionsHelp() {
  // A new row in the exporter table shows up in the help with no change here. The extension is
  // appended directly to INPUT, so it has to bring its own dot.
  std::string text;
  for (const job::Exporter& exporter : job::Exporters()) {
    text += HelpLines("      " + std::string(exporter.option) + " PATH",
                      "also " + std::string(exporter.help) +
                          "; with several inputs, the folder for INPUT" +
                          std::string(exporter.extension));
  }
  return text;
}

}  // namespace

// The text is raw literals with two generated parts between them, so line breaks in the literals
// are printed as they stand. The render line's alternatives begin with a space because the literal
// before them ends right after "...". The export help ends each entry with a newline, which is why
// the literal after it starts at once with the indentation of --no-pm6.
std::string UsageText() {
  std::string render_usage;
  for (const job::Exporter& exporter : job::Exporters()) {
    render_usage += (render_usage.empty() ? " " : " | ") + std::string(exporter.option) + " FILE" +
                    std::string(exporter.extension);
  }
  return R"(Usage: glossa-annotate [OPTIONS] [INPUT.txt ...]
       glossa-annotate --inspect DOCUMENT.pm6 ...
       glossa-annotate --render DOCUMENT.pm6 ...)" +
         render_usage + R"(

Annotates Chinese text with pinyin into PageMaker 6 documents, through the
replacement script and the template that the window program uses.

Input files are read as their byte-order mark says (UTF-8, UTF-16), as UTF-16
when NUL bytes show it, as UTF-8 when they are UTF-8 (a damaged byte is
replaced and named), as GBK otherwise; --encoding decides instead. A file that
is no text (NUL bytes, bytes that are text in no encoding) is refused. Without
INPUT, or with "-", the text is read from standard input; a pipe such as
<(cat poem.txt) works as an input too. Each line of the text starts a new
row of the template. A text with more characters than the template has cells
goes on into further documents, each complete: poem.pm6, poem-2.pm6, ...

Options:
  -o, --output PATH    the document to write; with several inputs, the folder
                       to write them into (default: INPUT.pm6 beside each
                       input, PMOUTPUT.pm6 for standard input); a
                       document never replaces an input, the script or
                       the template
      --script PATH    the replacement script (default: data/RUBETA.DAT)
      --template PATH  the template document (default: data/RUBETA.PRO)
      --design NAME|FILE
                       the template of a page design: a named one (标准,
                       紧凑, 二年级, "一年级 大字") or a design file, made
                       and kept in the cache folder
      --known FILE     the characters the pupils know (UTF-8, one or more
                       a line): their cells get no pinyin, but
                       polyphones' keep theirs
      --tones STYLE    how the exports show the tones: marks (zhōng, the
                       default), numbers (zhong1) or none (zhong); the
                       documents keep the keys of the pinyin font
      --encoding NAME  read the inputs as gbk, utf-8 or utf-16
      --no-template-check
                       take the template as it is: without it, a template
                       must be a PageMaker document with character and
                       pinyin cells where a document takes the filled text
      --markup         print the marked-up text (UTF-8) instead of writing a
                       document
      --inspect        list the cells of the given documents: each character
                       with its pinyin, and how many cells are filled
)" + ExportOptionsHelp() +
         R"(      --no-pm6         write only the exports, no document
      --flow           let the text run on from row to row: line breaks do
                       not start a new row
      --single         write one document only, of the first 4700 characters;
                       what has no cell left is named in a note
      --break-mark TEXT
                       TEXT in the text starts a new row and is not placed
                       (for texts whose lines are not broken)
      --break-after TEXT
                       TEXT is placed, and a new row starts after it
      --explain        print each character's reading and what decided it (the
                       script's section and its line, a default, a word
                       list's line) instead of writing a document
      --doubts         list the polyphonic characters that were given their
                       common reading, one a line: the character, its
                       context, the reading given and the other readings
      --words FILE     apply the word list FILE over the script (may be given
                       more than once; a later entry of a word wins)
      --no-user-words  leave out the user's own list (words.txt in the user's
                       folder below), which is applied by default
      --render         export the given documents with the export options,
                       all their pages one after another in one file each
  -q, --quiet          print nothing but errors
  -h, --help           show this text
      --version        show the version

The script and the template are looked for first in the user's own folder
($XDG_DATA_HOME/glossa, ~/.local/share/glossa), then in the "data" folder
beside the program, then in ../share/glossa of an installed program.
Exit status: 0 on success, 1 when a file could not be annotated or read,
2 on a usage error.
)";
}

namespace {

// The row of the export option `option` in the exporter table; ExportCount()
// when it is none.
std::size_t ExportIndex(const std::string& option) {
  const auto exporters = job::Exporters();
  std::size_t i = 0;
  while (i < exporters.size() && exporters[i].option != option) ++i;
  return i;
}

}  // namespace

// Errors come back as a status, and RunParsed turns them into exit status 2. As the checks stop at
// the first failure, their order decides which message the user sees for a command line with
// several problems.
Result<Options> ParseOptions(const std::vector<std::string>& args) {
  Options options;
  bool markup = false;
  bool inspect = false;
  bool render = false;
  // Moves `i` onto the value, so that the loop's own ++i then steps past it. The value is taken as
  // it stands, even with a leading '-': in "-o -q" the output is named "-q" and quiet stays off.
  // Refusing empty values lets the callers below treat an empty field as "not given".
  auto needs_value = [&](std::size_t& i, const std::string& name) -> Result<std::string> {
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      return Status::InvalidData("option " + name + " needs a value");
    }
    return args[++i];
  };
  bool only_inputs = false;
  // Needed beside options.tones because a style equal to the default would not show that the
  // option was given; both the test for a second --tones and the one for missing exports rely on
  // it.
  bool tones_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A lone "-" is an input, standard input, and not an option. After "--" every argument is an
    // input, so a file named "-q" can be given. An empty argument comes in here as well, only to
    // be refused.
    if (only_inputs || a == "-" || a.empty() || a[0] != '-') {
      if (a.empty()) return Status::InvalidData("an empty file name was given");
      options.inputs.emplace_back(a);
      continue;
    }
    if (a == "--") {
      only_inputs = true;
    } else if (a == "-h" || a == "--help") {
      options.mode = Mode::kHelp;
      // Returns at once, so later arguments and the combination checks are not looked at:
      // "--markup --inspect --help" shows the help. A bad argument before it still wins, as "--bad
      // --help" fails at "--bad".
      return options;
    } else if (a == "--version") {
      options.mode = Mode::kVersion;
      return options;
    } else if (a == "--markup") {
      markup = true;
    } else if (a == "--inspect") {
      inspect = true;
    } else if (a == "--render") {
      render = true;
    } else if (a == "--words") {
      Result<std::string> value = needs_value(i, a);
      if (!value.ok()) return value.status();
      // Repeats are allowed and their order is kept, because ReadWordLists reads the lists in this
      // order after the user's own.
      options.word_lists.emplace_back(value.value());
    } else if (a == "--no-user-words") {
      options.user_words = false;
    } else if (a == "--explain") {
      options.explain = true;
    } else if (a == "--doubts") {
      options.list_doubts = true;
    } else if (a == "--no-pm6") {
      options.write_document = false;
    } else if (a == "--flow") {
      options.line_breaks = false;
    } else if (a == "--single") {
      options.single_document = true;
    } else if (a == "--break-mark" || a == "--break-after") {
      Result<std::string> value = needs_value(i, a);
      if (!value.ok()) return value.status();
      std::string& mark = a == "--break-mark" ? options.break_mark : options.break_after;
      if (!mark.empty()) return Status::InvalidData("option " + a + " was given twice");
      mark = value.value();
    } else if (a == "-q" || a == "--quiet") {
      options.quiet = true;
    } else if (a == "--no-template-check") {
      options.template_check = false;
    } else if (a == "--encoding") {
      Result<std::string> value = needs_value(i, a);
      if (!value.ok()) return value.status();
      // kDetect doubles as "not given yet", so no extra flag is kept.
      if (options.encoding != EncodingChoice::kDetect) {
        return Status::InvalidData("option --encoding was given twice");
      }
      const std::optional<EncodingChoice> choice = ParseEncodingChoice(value.value());
      if (!choice) {
        return Status::InvalidData("unknown encoding " + value.value() + " (gbk, utf-8 or utf-16)");
      }
      options.encoding = *choice;
    } else if (a == "--tones") {
      Result<std::string> value = needs_value(i, a);
      if (!value.ok()) return value.status();
      if (tones_given) return Status::InvalidData("option --tones was given twice");
      tones_given = true;
      if (!render::ParseToneStyle(value.value(), &options.tones)) {
        return Status::InvalidData("unknown tone style " + value.value() +
                                   " (marks, numbers or none)");
      }
    } else if (a == "--design") {
      Result<std::string> value = needs_value(i, a);
      if (!value.ok()) return value.status();
      if (!options.design.empty()) return Status::InvalidData("option --design was given twice");
      options.design = value.value();
      if (options.design.empty()) return Status::InvalidData("--design needs a name or a file");
    } else if (a == "-o" || a == "--output" || a == "--script" || a == "--template" ||
               a == "--known" || ExportIndex(a) < ExportCount()) {
      // All options that take one path share this branch. A new one needs both the condition above
      // and a case in the choice below; with the condition alone its value would land in
      // options.output, the last resort for -o and --output. Those two share a field, so "-o a
      // --output b" counts as given twice.
      Result<std::string> value = needs_value(i, a);
      if (!value.ok()) return value.status();
      std::filesystem::path& target = (a == "--script")     ? options.script
                                      : (a == "--template") ? options.template_path
                                      : (a == "--known")    ? options.known
                                      : ExportIndex(a) < ExportCount()
                                          ? options.exports[ExportIndex(a)]
                                          : options.output;
      if (!target.empty()) return Status::InvalidData("option " + a + " was given twice");
      target = value.value();
    } else {
      return Status::InvalidData("unknown option " + a + " (see --help)");
    }
  }
  // The bools add up as integers: one of them gives 1 and passes, two give 2.
  if (markup + inspect + render > 1) {
    return Status::InvalidData("--markup, --inspect and --render exclude each other");
  }
  const bool exports = options.any_export();
  if (exports && (markup || inspect)) {
    return Status::InvalidData("the exports (" + ExportOptionList() +
                               ") go with annotating or --render");
  }
  // Without the document and without an export the run would have nothing to write.
  if (!options.write_document && !exports) {
    return Status::InvalidData("--no-pm6 needs " + ExportOptionList());
  }
  if (tones_given && !exports) {
    return Status::InvalidData("--tones sets how the exports show the tones: it needs " +
                               ExportOptionList());
  }
  if (!options.write_document && !options.output.empty()) {
    return Status::InvalidData("--no-pm6 writes no document; it takes no -o");
  }
  if (!options.design.empty() && !options.template_path.empty()) {
    return Status::InvalidData("--design and --template exclude each other");
  }
  // These fields have no flag of their own; a value that differs from its default shows that the
  // option was given.
  const bool text_options = !options.line_breaks || options.single_document ||
                            !options.break_mark.empty() || !options.break_after.empty();
  if (text_options && (inspect || render)) {
    return Status::InvalidData(
        "--flow, --single, --break-mark and --break-after go with annotating or --markup");
  }
  if (options.list_doubts && (markup || inspect || render || options.explain)) {
    return Status::InvalidData("--doubts goes with annotating");
  }
  if (options.explain && (markup || inspect || render || exports || !options.output.empty())) {
    return Status::InvalidData(
        "--explain prints; it takes no -o, exports, --markup, --inspect or --render");
  }
  if (render) {
    if (!exports) return Status::InvalidData("--render needs " + ExportOptionList());
    if (options.inputs.empty()) return Status::InvalidData("--render needs a document");
    for (const auto& input : options.inputs) {
      if (input == "-")
        return Status::InvalidData("--render reads documents from files, not \"-\"");
    }
    if (!options.output.empty() || !options.script.empty() || !options.template_path.empty() ||
        !options.design.empty() || !options.known.empty()) {
      return Status::InvalidData("--render takes no -o, --script, --template, --design or --known");
    }
    options.mode = Mode::kRender;
    // Set only now, after the --no-pm6 checks, which must see what the user typed. Set earlier,
    // "--render" without an export would be answered with the message about --no-pm6.
    options.write_document = false;
  } else if (inspect) {
    if (options.inputs.empty()) return Status::InvalidData("--inspect needs a document");
    for (const auto& input : options.inputs) {
      if (input == "-")
        return Status::InvalidData("--inspect reads documents from files, not \"-\"");
    }
    if (!options.output.empty() || !options.script.empty() || !options.template_path.empty() ||
        options.encoding != EncodingChoice::kDetect || !options.template_check ||
        !options.design.empty() || !options.known.empty()) {
      return Status::InvalidData(
          "--inspect takes no -o, --script, --template, --design, --known, --encoding or "
          "--no-template-check");
    }
    options.mode = Mode::kInspect;
  } else if (markup || options.explain) {
    // Only --markup can fail here, since --explain with an output was already refused above; the
    // message can therefore name --markup alone.
    if (!options.output.empty()) return Status::InvalidData("--markup prints; it takes no -o");
    // RunOneJob tests `explain` before the mode, so sharing kMarkup does not print the marked-up
    // text. A command line that reaches none of these branches keeps the mode Options starts with.
    options.mode = Mode::kMarkup;  // --explain prints, as --markup does
  }
  // The first read takes the stream to its end, which would leave a second "-" with nothing. No
  // inputs at all is accepted here and counts as zero.
  std::size_t stdin_count = 0;
  for (const auto& input : options.inputs) stdin_count += input == "-";
  if (stdin_count > 1) return Status::InvalidData("standard input can be read only once");
  return options;
}

}  // namespace glossa::cli
