/*
 * Makes sample texts and finished documents from the data folder that GLOSSA_SOURCE_DATA_DIR fixes
 * at compile time. The sample is read and decoded, repeated when a long text is wanted, and any
 * text can then be run through script, template and annotation. The first step that fails ends the
 * work, and its status goes to the caller.
 */
#include "tests/render/shipped_documents.h"

#include <filesystem>

#include "base/file_io.h"
#include "base/user_text.h"
#include "engine/annotate.h"
#include "engine/cache_folder.h"
#include "engine/data_files.h"
#include "pm6/loaded_template.h"

namespace glossa::render_test {
namespace {

std::filesystem::path DataFile(std::string_view name) {
  return std::filesystem::path(GLOSSA_SOURCE_DATA_DIR) / name;
}

// Looks at one UTF-16 unit, so characters written as surrogate pairs are not counted.
bool IsHan(char16_t c) { return c >= 0x4E00 && c <= 0x9FFF; }

}  // namespace

Result<std::u16string> SampleText() {
  Result<std::string> bytes = ReadFileBytes(DataFile("sample.txt"));
  if (!bytes.ok()) return bytes.status();
  Result<DecodedText> decoded = DecodeUserText(bytes.value());
  if (!decoded.ok()) return decoded.status();
  return decoded->text;
}

Result<std::u16string> LongText(std::size_t characters) {
  Result<std::u16string> sample = SampleText();
  if (!sample.ok()) return sample.status();
  std::u16string run_on;
  for (const char16_t c : sample.value()) {
    if (c != u'\n' && c != u'\r') run_on += c;
  }
  std::u16string text;
  std::size_t han = 0;
  // Whole rounds are added, each holding the sample twice, so the result may overshoot: with 100
  // Han characters in the sample, asking for 250 takes two rounds and gives 400. Only Han
  // characters move the count, so the sample must contain some; asking for 0 gives an empty text.
  while (han < characters) {
    text += sample.value() + u"\n" + run_on + u"\n\n";
    for (const char16_t c : sample.value() + run_on) han += IsHan(c) ? 1 : 0;
  }
  return text;
}

Result<std::vector<std::string>> ShippedDocuments(std::u16string_view text,
                                                  std::string_view template_file) {
  Result<Script> script = LoadScript(DataFile("RUBETA.DAT"));
  if (!script.ok()) return script.status();
  Result<pm6::LoadedTemplate> templ =
      pm6::LoadTemplateFile(DataFile(template_file), /*check=*/true, CacheFolder());
  if (!templ.ok()) return templ.status();
  Result<AnnotatedDocuments> run =
      AnnotateDocuments(script.value(), templ->indexed, templ->derived.layout, text, {}, nullptr);
  if (!run.ok()) return run.status();
  std::vector<std::string> documents;
  for (std::size_t i = 0; i < run->documents.size(); ++i) {
    documents.push_back(run->documents.Document(i));
  }
  return documents;
}

}  // namespace glossa::render_test
