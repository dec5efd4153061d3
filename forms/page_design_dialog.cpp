/*
 * Lets the user set up a page design in form controls, shows it on a sample text, and keeps it as
 * a design file that the settings point to. The controls and a design are joined by the design
 * file's own text: showDesign reads the controls' values out of that text, and typedDesign writes
 * it again from the controls for ParseDesign to judge. An edit restarts a short timer whose end
 * redraws the preview, while picking a named design redraws it at once. OK writes the design file
 * first and the settings after it, and the shared application state changes only once the settings
 * are written.
 */
#include "forms/page_design_dialog.h"

#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>
#include <map>
#include <optional>
#include <string>

#include "base/file_io.h"
#include "engine/cache_folder.h"
#include "forms/user_messages.h"
#include "job/job.h"
#include "platform/qt/fs_path.h"
#include "platform/qt/message_box.h"
#include "platform/qt/window_placement.h"
#include "pm6/design_template.h"
#include "pm6/template_design.h"
#include "state/settings_file.h"

namespace glossa {
namespace {

// The text set in the preview: a title line and a short poem.
constexpr char16_t kSampleText[] = u"静夜思\n床前明月光，疑是地上霜。\n举头望明月，低头思故乡。";
// The named design the dialog opens on when none is in force.
constexpr char kFirstDesign[] = "标准";
// How long the preview waits for the typing to stop.
constexpr int kPreviewDelayMs = 150;
// The preview's page is this wide (pixels), whatever the paper; its scroll
// area leaves room for the desk around it and a scroll bar.
constexpr int kPreviewWidth = 360;
constexpr int kPreviewRoom = 64;
constexpr int kPreviewHeight = 520;
// The word the boxes show for a value the sizes decide ("auto" in the file).
const char* const kAutoWord = QT_TRANSLATE_NOOP("glossa::PageDesignDialog", "自动");

// A list whose entries stand for the design file's values.
QComboBox* newList(const char* name, const std::vector<std::pair<QString, QString>>& entries,
                   QWidget* parent) {
  // The caption may be translated, but the item data keeps the file's spelling. listValue and
  // setList use the data alone, so a translation can't change what is written.
  auto* list = new QComboBox(parent);
  list->setObjectName(QString::fromLatin1(name));
  for (const auto& [caption, value] : entries) list->addItem(caption, value);
  return list;
}

QLineEdit* newBox(const char* name, QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(QString::fromLatin1(name));
  return box;
}

// The value of a list entry, or of a box where empty and 自动 are "auto".
QString listValue(const QComboBox* list) { return list->currentData().toString(); }
// Spaces around the text are dropped and "AUTO" counts as "auto". Anything else is passed on
// unjudged, as ParseDesign decides in typedDesign whether the value can be used.
QString boxValue(const QLineEdit* box) {
  const QString text = box->text().trimmed();
  if (text.isEmpty() || text == PageDesignDialog::tr(kAutoWord) ||
      text.compare(QStringLiteral("auto"), Qt::CaseInsensitive) == 0) {
    return QStringLiteral("auto");
  }
  return text;
}
// A value that no entry stands for leaves the list on the entry it had.
void setList(QComboBox* list, const QString& value) {
  const int index = list->findData(value);
  if (index >= 0) list->setCurrentIndex(index);
}
// The translated word is shown here and turned back by boxValue, so both must use kAutoWord.
// setText doesn't emit textEdited, so filling a box never counts as typing.
void setBox(QLineEdit* box, const QString& value) {
  box->setText(value == QStringLiteral("auto") ? PageDesignDialog::tr(kAutoWord) : value);
}

// The keys and values of a design file's text.
std::map<std::string, QString> designValues(const std::string& text) {
  // Each line is split at its first " = ", so "columns = 12" gives the key "columns" and the value
  // "12". Lines without that separator are skipped, a last line without a line break is still
  // read, and a repeated key keeps its last value.
  std::map<std::string, QString> values;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    const std::size_t equals = line.find(" = ");
    if (equals != std::string::npos)
      values[line.substr(0, equals)] = QString::fromStdString(line.substr(equals + 3));
  }
  return values;
}

// The design as a file states it, without its name and purpose: what tells
// two designs apart.
std::string designBody(const pm6::NamedDesign& design) {
  // Comparing the written text spares a member-by-member comparison, and a setting added to the
  // file's text is then compared too.
  return pm6::DesignText({{}, {}, design.design});
}

}  // namespace

// The lists are filled before their signals are connected, and the first design is shown after
// that. By then the signals are live, so showDesign's guard is what keeps this first filling from
// being taken for the user's edits.
PageDesignDialog::PageDesignDialog(AppState& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      state_(state),
      designList_(newList("designList", {}, this)),
      paperList_(newList("paperList",
                         {{QStringLiteral("A4"), QStringLiteral("A4")},
                          {QStringLiteral("A5"), QStringLiteral("A5")},
                          {QStringLiteral("B5"), QStringLiteral("B5")},
                          {QStringLiteral("16K"), QStringLiteral("16K")},
                          {QStringLiteral("Letter"), QStringLiteral("Letter")}},
                         this)),
      orientationList_(newList(
          "orientationList",
          {{tr("纵向"), QStringLiteral("portrait")}, {tr("横向"), QStringLiteral("landscape")}},
          this)),
      marginsEdit_(newBox("marginsEdit", this)),
      characterSizeEdit_(newBox("characterSizeEdit", this)),
      pinyinSizeEdit_(newBox("pinyinSizeEdit", this)),
      pinyinGapEdit_(newBox("pinyinGapEdit", this)),
      columnsEdit_(newBox("columnsEdit", this)),
      rowsEdit_(newBox("rowsEdit", this)),
      cellStyleList_(newList("cellStyleList",
                             {{tr("无格子"), QStringLiteral("plain")},
                              {tr("田字格"), QStringLiteral("田字格")},
                              {tr("米字格"), QStringLiteral("米字格")}},
                             this)),
      pinyinLinesBox_(new QCheckBox(tr("拼音写在四线三格上"), this)),
      centredTitleBox_(new QCheckBox(tr("第一行作标题，居中"), this)),
      faceList_(newList("faceList",
                        {{tr("宋体"), QStringLiteral("song")},
                         {tr("楷体"), QStringLiteral("kai")},
                         {tr("黑体"), QStringLiteral("hei")}},
                        this)),
      toneList_(new QComboBox(this)),
      preview_(new PageView(this)),
      previewStatus_(new QLabel(this)),
      okButton_(new QPushButton(tr("确 定(&Y)"), this)),
      noDesignButton_(new QPushButton(tr("不用版式，按模板排"), this)),
      cancelButton_(new QPushButton(tr("取 消(&C)"), this)) {
  setWindowTitle(tr("版式"));
  toneList_->setObjectName(QStringLiteral("toneList"));
  toneList_->addItem(tr("标调号（zhōng）"), static_cast<int>(render::ToneStyle::kMarks));
  toneList_->addItem(tr("标数字（zhong1）"), static_cast<int>(render::ToneStyle::kNumbers));
  toneList_->addItem(tr("不标声调（zhong）"), static_cast<int>(render::ToneStyle::kNone));
  pinyinLinesBox_->setObjectName(QStringLiteral("pinyinLinesCheckBox"));
  centredTitleBox_->setObjectName(QStringLiteral("centredTitleCheckBox"));
  preview_->setObjectName(QStringLiteral("designPreview"));
  previewStatus_->setObjectName(QStringLiteral("previewStatusLabel"));
  previewStatus_->setWordWrap(true);
  // Room for a refusal of three lines under the preview, kept from the start:
  // the dialog does not grow when the text does.
  previewStatus_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Three lines and four pixels: with a line spacing of 16 pixels, 52 are kept free.
  previewStatus_->setMinimumHeight(previewStatus_->fontMetrics().lineSpacing() * 3 + 4);
  okButton_->setObjectName(QStringLiteral("okButton"));
  noDesignButton_->setObjectName(QStringLiteral("noDesignButton"));
  cancelButton_->setObjectName(QStringLiteral("cancelButton"));
  okButton_->setDefault(true);
  // Without a design in force the template is already what is used, so there is nothing to drop.
  noDesignButton_->setEnabled(!state_.designPath.empty());

  // Row 0 stands for a design of the user's own and carries -1. The named design at position i of
  // named_ stands in row i + 1 and carries i; showDesign, designChanged and keepDesign count on
  // this layout.
  designList_->addItem(tr("（自定）"), -1);
  for (const std::filesystem::path& file : pm6::DesignFiles(state_.data)) {
    Result<pm6::NamedDesign> design = pm6::LoadDesignFile(file);
    if (!design.ok()) continue;  // a broken user's file is not offered
    // Taken before the push, so it is the position the design gets in named_. A file that was
    // skipped leaves no gap in the numbering.
    const int index = static_cast<int>(named_.size());
    named_.push_back(std::move(design).value());
    const pm6::NamedDesign& added = named_.back();
    QString caption = QString::fromStdString(added.name);
    if (!added.purpose.empty()) caption += tr("：") + QString::fromStdString(added.purpose);
    designList_->addItem(caption, index);
  }

  auto* page = new QGroupBox(tr("纸张"), this);
  auto* pageForm = new QFormLayout(page);
  pageForm->addRow(tr("纸张大小："), paperList_);
  pageForm->addRow(tr("方向："), orientationList_);
  pageForm->addRow(tr("页边距（毫米）："), marginsEdit_);
  auto* cells = new QGroupBox(tr("字和拼音"), this);
  auto* cellForm = new QFormLayout(cells);
  cellForm->addRow(tr("字号（磅）："), characterSizeEdit_);
  cellForm->addRow(tr("拼音字号（磅）："), pinyinSizeEdit_);
  cellForm->addRow(tr("拼音和字的间距（磅）："), pinyinGapEdit_);
  cellForm->addRow(tr("每行字数："), columnsEdit_);
  cellForm->addRow(tr("每页行数："), rowsEdit_);
  cellForm->addRow(tr("格子："), cellStyleList_);
  cellForm->addRow(QString(), pinyinLinesBox_);
  cellForm->addRow(QString(), centredTitleBox_);
  cellForm->addRow(tr("字体："), faceList_);
  cellForm->addRow(tr("声调："), toneList_);
  auto* hint = new QLabel(tr("页边距、每行字数和每页行数填“自动”或留空，按纸张和字号排满；"
                             "页边距可填一个数，或上 右 下 左四个数。"),
                          this);
  hint->setWordWrap(true);

  auto* controls = new QVBoxLayout;
  auto* startForm = new QFormLayout;
  startForm->addRow(tr("从这个版式开始："), designList_);
  controls->addLayout(startForm);
  controls->addWidget(page);
  controls->addWidget(cells);
  controls->addWidget(hint);
  controls->addStretch();

  auto* scroll = new QScrollArea(this);
  scroll->setWidget(preview_);
  scroll->setAlignment(Qt::AlignCenter);
  // At least 360 + 64 = 424 pixels wide, so that a page at the preview's width needn't be scrolled
  // sideways.
  scroll->setMinimumSize(kPreviewWidth + kPreviewRoom, kPreviewHeight);
  auto* previewColumn = new QVBoxLayout;
  previewColumn->addWidget(scroll, 1);
  previewColumn->addWidget(previewStatus_);

  auto* top = new QHBoxLayout;
  top->addLayout(controls);
  top->addLayout(previewColumn, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(noDesignButton_);
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top, 1);
  layout->addLayout(buttons);

  previewTimer_.setSingleShot(true);
  previewTimer_.setInterval(kPreviewDelayMs);
  connect(&previewTimer_, &QTimer::timeout, this, &PageDesignDialog::updatePreview);
  // The tones are no part of the design: they change the preview only.
  connect(toneList_, &QComboBox::currentIndexChanged, &previewTimer_,
          static_cast<void (QTimer::*)()>(&QTimer::start));
  // currentIndexChanged also fires when the program sets a list, as toggled does for the check
  // boxes below. designChanged therefore has to look at showing_.
  for (QComboBox* list : {paperList_, orientationList_, cellStyleList_, faceList_}) {
    connect(list, &QComboBox::currentIndexChanged, this, &PageDesignDialog::designChanged);
  }
  // textEdited fires for the user's typing only, not for setText, unlike textChanged.
  for (QLineEdit* box : {marginsEdit_, characterSizeEdit_, pinyinSizeEdit_, pinyinGapEdit_,
                         columnsEdit_, rowsEdit_}) {
    connect(box, &QLineEdit::textEdited, this, &PageDesignDialog::designChanged);
  }
  for (QCheckBox* box : {pinyinLinesBox_, centredTitleBox_}) {
    connect(box, &QCheckBox::toggled, this, &PageDesignDialog::designChanged);
  }
  // activated fires only when the user picks an entry. With currentIndexChanged, the
  // setCurrentIndex calls in showDesign and designChanged could load a named design over the
  // controls.
  connect(designList_, &QComboBox::activated, this, &PageDesignDialog::startFromNamedDesign);
  connect(okButton_, &QPushButton::clicked, this, &PageDesignDialog::keepDesign);
  connect(noDesignButton_, &QPushButton::clicked, this, &PageDesignDialog::useTemplate);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  // The design in force, else 标准, else the defaults of a design file.
  std::optional<pm6::NamedDesign> first;
  if (!state_.designPath.empty()) {
    // A design file that can't be loaded is passed over without a message, and the search goes on
    // with the named designs.
    Result<pm6::NamedDesign> inForce = pm6::LoadDesignFile(state_.designPath);
    if (inForce.ok()) first = std::move(inForce).value();
  }
  // Once one is found, first is set and the later designs are passed by, so the earliest of that
  // name wins.
  for (const pm6::NamedDesign& design : named_) {
    if (!first && design.name == kFirstDesign) first = design;
  }
  // value() is taken unchecked: an empty design text must parse, with every setting at its
  // default.
  if (!first) first = pm6::ParseDesign("").value();
  toneList_->setCurrentIndex(toneList_->findData(static_cast<int>(state_.tones)));
  showDesign(*first);
  // Called directly, so the preview is there when the dialog opens. It also stops the timer that
  // setting the tone list may have started, which saves a second run for the same design.
  updatePreview();
  resize(sizeHint());
  centreOnScreen(this);
}

// Goes through the design's text so that the controls get the very spellings typedDesign will
// write. A key missing from the text reads as an empty value: a list stays as it was, a box is
// emptied, which counts as "auto", and a check box is cleared.
void PageDesignDialog::showDesign(const pm6::NamedDesign& design) {
  // Until this is cleared at the end, designChanged ignores the signals of the controls being
  // filled. Otherwise each would move the list to row 0 and start the timer.
  showing_ = true;
  std::map<std::string, QString> values = designValues(designBody(design));
  setList(paperList_, values["paper"]);
  setList(orientationList_, values["orientation"]);
  setBox(marginsEdit_, values["margins"]);
  setBox(characterSizeEdit_, values["character_size"]);
  setBox(pinyinSizeEdit_, values["pinyin_size"]);
  setBox(pinyinGapEdit_, values["pinyin_gap"]);
  setBox(columnsEdit_, values["columns"]);
  setBox(rowsEdit_, values["rows"]);
  setList(cellStyleList_, values["cells"]);
  pinyinLinesBox_->setChecked(values["pinyin_lines"] == QStringLiteral("yes"));
  centredTitleBox_->setChecked(values["centred_title"] == QStringLiteral("yes"));
  setList(faceList_, values["face"]);
  // No control shows this value. It is carried along for typedDesign, so that a design that sets
  // it doesn't lose it when it is kept.
  pages_ = values["pages"];
  // The list names the named design the controls now show, if any.
  int shown = 0;
  // Only the bodies count, not the names, so a kept design that equals a named one is shown under
  // that name. The design at i = 2 gives row 3, and of several equal ones the last is shown.
  for (std::size_t i = 0; i < named_.size(); ++i) {
    if (designBody(named_[i]) == designBody(design)) shown = static_cast<int>(i) + 1;
  }
  // Stays at row 0 when no named design matches.
  designList_->setCurrentIndex(shown);
  showing_ = false;
}

// Picking row 0 gives -1 and returns, so the controls keep their values as the start of a design
// of the user's own.
void PageDesignDialog::startFromNamedDesign(int index) {
  const int design = designList_->itemData(index).toInt();
  if (design < 0 || design >= static_cast<int>(named_.size())) return;
  showDesign(named_[static_cast<std::size_t>(design)]);
  updatePreview();
}

void PageDesignDialog::designChanged() {
  if (showing_) return;
  // Row 0 also carries -1, by which keepDesign knows not to give the changed design the old name.
  designList_->setCurrentIndex(0);  // the controls no longer show a named design
  // Starting a running timer begins its wait anew, so typing "24" quickly gives one preview, 150
  // ms after the "4", and not one for each key.
  previewTimer_.start();
}

render::ToneStyle PageDesignDialog::chosenTones() const {
  return static_cast<render::ToneStyle>(toneList_->currentData().toInt());
}

// Builds the design file's text from the controls and returns what ParseDesign makes of it.
// `problem` is written only on failure, as a message for the user. No name or purpose goes into
// the text; keepDesign adds them.
Result<pm6::NamedDesign> PageDesignDialog::typedDesign(QString* problem) const {
  const struct {
    const char* key;
    QString caption;
    QString value;
  } fields[] = {
      {"paper", tr("纸张大小"), listValue(paperList_)},
      {"orientation", tr("方向"), listValue(orientationList_)},
      {"margins", tr("页边距"), boxValue(marginsEdit_)},
      {"character_size", tr("字号"), boxValue(characterSizeEdit_)},
      {"pinyin_size", tr("拼音字号"), boxValue(pinyinSizeEdit_)},
      {"pinyin_gap", tr("拼音和字的间距"), boxValue(pinyinGapEdit_)},
      {"columns", tr("每行字数"), boxValue(columnsEdit_)},
      {"rows", tr("每页行数"), boxValue(rowsEdit_)},
      {"pages", QString(), pages_.isEmpty() ? QStringLiteral("auto") : pages_},
      {"cells", tr("格子"), listValue(cellStyleList_)},
      {"pinyin_lines", tr("四线三格"),
       pinyinLinesBox_->isChecked() ? QStringLiteral("yes") : QStringLiteral("no")},
      {"face", tr("字体"), listValue(faceList_)},
      {"centred_title", tr("标题"),
       centredTitleBox_->isChecked() ? QStringLiteral("yes") : QStringLiteral("no")},
  };
  std::string text;
  for (const auto& field : fields) {
    const std::string line = field.key + std::string(" = ") + field.value.toStdString() + "\n";
    // Each value alone first, so that the message names the field: a value
    // that does not parse fails on the line itself.
    Result<pm6::NamedDesign> alone = pm6::ParseDesign(line);
    if (!alone.ok() && alone.status().message().starts_with("line 1 ")) {
      *problem = tr("“%1”填的“%2”不能用。").arg(field.caption, field.value);
      return alone.status();
    }
    text += line;
  }
  Result<pm6::NamedDesign> design = pm6::ParseDesign(text);
  if (!design.ok()) {
    // Too many cells a row or rows a page name their field and what fits.
    const Status& unfit = design.status();
    // A limit above zero is a number the user can be told. Without one, the general advice on
    // sizes, margins and paper is given instead.
    const bool named = unfit.Is(pm6::kTooManyColumns) || unfit.Is(pm6::kTooManyRows);
    *problem = named && unfit.limit() > 0
                   ? errorText(unfit) + tr("。")
                   : tr("这个版式排不成页面：纸张上放不下这样的字和格子。请调小字号或拼音字号，"
                        "减少每行字数或每页行数，缩小页边距，或换大一些的纸张。");
  }
  return design;
}

// Makes a real template from the controls and runs the sample text through a job with it. Every
// failure puts its reason in the status line and returns; before setDocuments is reached, the
// pages shown earlier stay as they are.
void PageDesignDialog::updatePreview() {
  // The method is also called directly, and a timer still running would repeat the work.
  previewTimer_.stop();
  QString problem;
  Result<pm6::NamedDesign> design = typedDesign(&problem);
  if (!design.ok()) {
    previewStatus_->setText(problem);
    return;
  }
  Result<std::filesystem::path> made = pm6::DesignTemplateFile(design->design, CacheFolder());
  if (!made.ok()) {
    previewStatus_->setText(tr("无法预览：") + errorText(made.status()));
    return;
  }
  job::JobData files;
  // Of the application's settings only the script is handed to the job; the AnnotateOptions are
  // the defaults, and the tones come from this dialog's list.
  files.script = state_.scriptPath;
  files.template_path = made.value();
  files.cache = CacheFolder();
  job::JobSession session(std::move(files));
  const job::JobReport run =
      job::RunJob(session, {kSampleText, "preview"}, {}, AnnotateOptions(), nullptr);
  // A run without documents must stop here too, since Document(0) is taken below.
  if (!run.ok() || run.series.empty()) {
    previewStatus_->setText(tr("无法预览：") + errorText(run.status));
    return;
  }
  render::CellPagesOptions options;
  options.tones = chosenTones();
  preview_->setPagesOptions(options);
  const Status shown = preview_->setDocuments({run.series.Document(0)});
  if (!shown.ok()) {
    previewStatus_->setText(tr("无法预览：") + errorText(shown));
    return;
  }
  // Worked out anew each time, as the paper may have changed: an A5 page and a landscape A4 page
  // both come out 360 pixels wide.
  preview_->setZoom(preview_->zoomForWidth(kPreviewWidth));
  // Columns and rows left on "auto" are numbers here, so the status line can say how many there
  // will be.
  const pm6::PageDesign resolved = pm6::ResolvedDesign(design->design);
  QString sample;
  // The example is the first filled cell that has pinyin. If there is none, or no document to look
  // in, it stays empty.
  if (const render::CellPages* pages = preview_->document(0)) {
    for (const render::PageCell& cell : pages->cells) {
      if (cell.state == pm6::CellState::kFilled && !cell.pinyin.empty()) {
        sample = QString::fromStdString(cell.character + " " + cell.pinyin);
        break;
      }
    }
  }
  previewStatus_->setText(
      tr("每行 %1 字，每页 %2 行。示例：%3").arg(resolved.columns).arg(resolved.rows).arg(sample));
}

// Records the design's path and the tones, in the settings file first and then in the state. When
// the file can't be written, the state is left alone and false keeps the dialog open. An empty
// path means that no design is in force.
bool PageDesignDialog::keepSettings(const QString& designPath) {
  const SettingsPlace place = settingsPlace(state_.data);
  Result<DialogSettings> loaded = loadDialogSettings(place);
  // A damaged file's values are not in force: the settings start afresh, as
  // the settings dialog's OK starts them.
  DialogSettings settings = loaded.ok() ? loaded.value() : DialogSettings();
  // Only these two values are replaced; the other settings are written back as they were loaded.
  settings.designPath = designPath;
  settings.tones = chosenTones();
  const Status written = saveDialogSettings(place, settings);
  if (!written.ok()) {
    showMessage(this, tr("设置文件无法保存，版式未改变：\n") + errorText(written),
                MessageIcon::kWarning);
    return false;
  }
  state_.designPath = toFsPath(designPath);
  state_.tones = settings.tones;
  return true;
}

// Each step must succeed before the next: the controls parse, the template is made, the design
// file is written, the settings point to it. A failed step tells the user and leaves the dialog
// open with the controls as they are.
void PageDesignDialog::keepDesign() {
  QString problem;
  Result<pm6::NamedDesign> design = typedDesign(&problem);
  if (!design.ok()) {
    showMessage(this, tr("版式有误，没有保存：") + problem, MessageIcon::kWarning);
    return;
  }
  // The template is made now, so that a design the generator refuses, or a
  // cache folder that cannot be used, is told here and not at the next run.
  Result<std::filesystem::path> made = pm6::DesignTemplateFile(design->design, CacheFolder());
  if (!made.ok()) {
    showMessage(this, tr("版式的模板无法生成，版式没有保存：\n") + errorText(made.status()),
                MessageIcon::kWarning);
    return;
  }
  if (state_.data.user_data.empty()) {
    showMessage(this, tr("找不到保存版式的用户数据文件夹（没有主目录），版式没有保存。"),
                MessageIcon::kWarning);
    return;
  }
  // Named as the named design it is, if it is one.
  pm6::NamedDesign kept = design.value();
  // An index of 0 or more means that the controls still show that named design, since an edit
  // moves the list to row 0.
  if (const int index = designList_->currentData().toInt(); index >= 0) {
    kept.name = named_[static_cast<std::size_t>(index)].name;
    kept.purpose = named_[static_cast<std::size_t>(index)].purpose;
  }
  // The file name is fixed, so a newly kept design replaces the one kept before.
  const std::filesystem::path file = state_.data.user_data / kPageDesignFileName;
  // The result isn't looked at: if the folder can't be made, the write below fails and reports it.
  QDir().mkpath(fromFsPath(state_.data.user_data));
  const Status written = WriteFileAtomically(file, pm6::DesignText(kept));
  if (!written.ok()) {
    showMessage(this, tr("版式文件无法保存：\n") + errorText(written), MessageIcon::kWarning);
    return;
  }
  if (keepSettings(fromFsPath(file))) accept();
}

// The empty path takes the design out of force, but the tones chosen here are still kept. The
// design file itself isn't deleted.
void PageDesignDialog::useTemplate() {
  if (keepSettings(QString())) accept();
}

}  // namespace glossa
