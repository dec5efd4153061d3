// The page design dialog (文件 → 版式..., and the settings' 版式... button):
// the paper ("paperList") and its orientation ("orientationList"), the
// margins ("marginsEdit"), the character size ("characterSizeEdit"), the
// pinyin size ("pinyinSizeEdit"), the pinyin's gap above its character
// ("pinyinGapEdit"), the cells a row ("columnsEdit") and the rows a page
// ("rowsEdit"), empty or 自动 for as many as fit, the cell style
// ("cellStyleList"), 四线三格 under the pinyin ("pinyinLinesCheckBox"), the
// text's first line centred in the first row as a title
// ("centredTitleCheckBox"), the character face ("faceList"), the tone style
// of the preview and the exports ("toneList"), and the named designs as
// starting points ("designList").
//
// A live preview ("designPreview", a PageView) shows the first page of a
// sample text set in the design's template as a run sets it, with a line
// under it ("previewStatusLabel") that gives the cells a row, the rows a
// page and the sample's first character with its pinyin in the tone style,
// or what is wrong with the design as it stands.
//
// OK ("okButton") refuses a design with a value that does not work (a
// message titled "系统提示" that names the field; the dialog stays, with
// everything typed), else makes its template (the cache folder), writes the
// design as the file page.design of the user's data folder, names it in the
// settings file with the tones, and puts both in force. "noDesignButton"
// goes back to the template of the settings; 取消 ("cancelButton") changes
// nothing.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTimer>
#include <vector>

#include "base/status.h"
#include "platform/qt/page_view.h"
#include "pm6/design_file.h"
#include "state/app_state.h"

namespace glossa {

// The name of the design file the dialog writes in the user's data folder.
inline constexpr char kPageDesignFileName[] = "page.design";

class PageDesignDialog : public QDialog {
  Q_OBJECT

 public:
  // Opens on the design in force, else on the named design 标准.
  explicit PageDesignDialog(AppState& state, QWidget* parent = nullptr);

 private slots:
  // Puts the named design at `index` of the list into the controls.
  void startFromNamedDesign(int index);
  // A control changed: the preview follows shortly after.
  void designChanged();
  void updatePreview();
  // OK: checks the design, writes it and the settings, closes.
  void keepDesign();
  // Goes back to the template of the settings: no design in force.
  void useTemplate();

 private:
  void showDesign(const pm6::NamedDesign& design);
  // The design as the controls state it; fails with a Chinese message that
  // names the field whose value does not work, or says why the design as a
  // whole does not.
  Result<pm6::NamedDesign> typedDesign(QString* problem) const;
  render::ToneStyle chosenTones() const;
  // Writes the design setting and the tones to the settings file and puts
  // them in force; reports a failure and returns false.
  bool keepSettings(const QString& designPath);

  AppState& state_;
  std::vector<pm6::NamedDesign> named_;
  QString pages_;         // the design's "pages" value, which the dialog keeps as it was
  bool showing_ = false;  // the controls are being set from a design
  QTimer previewTimer_;

  QComboBox* designList_;
  QComboBox* paperList_;
  QComboBox* orientationList_;
  QLineEdit* marginsEdit_;
  QLineEdit* characterSizeEdit_;
  QLineEdit* pinyinSizeEdit_;
  QLineEdit* pinyinGapEdit_;
  QLineEdit* columnsEdit_;
  QLineEdit* rowsEdit_;
  QComboBox* cellStyleList_;
  QCheckBox* pinyinLinesBox_;
  QCheckBox* centredTitleBox_;
  QComboBox* faceList_;
  QComboBox* toneList_;
  PageView* preview_;
  QLabel* previewStatus_;
  QPushButton* okButton_;
  QPushButton* noDesignButton_;
  QPushButton* cancelButton_;
};

}  // namespace glossa
