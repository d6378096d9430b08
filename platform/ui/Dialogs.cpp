#include "platform/ui/Dialogs.h"

#include <memory>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

namespace {

TMessageBoxHandler handler;
TFileDialogHandler fileHandler;
TFontDialogHandler fontHandler;

// A box or dialog stays above the window that opened it, which gets the keyboard back when
// it closes, also where no window manager hands it on.
class TOpener {
public:
  explicit TOpener(QWidget& dialog) : opener_(Application ? Application->TopWindow() : nullptr) {
    StayAbove(dialog, opener_);
  }
  ~TOpener() {
    if (opener_ && opener_->isVisible()) opener_->activateWindow();
  }
  TOpener(const TOpener&) = delete;
  TOpener& operator=(const TOpener&) = delete;

private:
  QWidget* opener_;
};

// "desc|mask;mask|desc|mask" as Qt's filters "desc (mask mask)".
QStringList QtFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList filters;
  // Parts are taken in pairs, so a description without a mask at the end is dropped.
  // "Text|*.txt;*.log" becomes "Text (*.txt *.log)", since Qt separates masks by spaces.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString masks = parts[i + 1];
    masks.replace(';', ' ');
    filters << parts[i] + " (" + masks + ")";
  }
  return filters;
}

bool RunQtFileDialog(TFileDialogRequest& request) {
  QFileDialog dialog;
  const TOpener opener(dialog);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // The description names its patterns itself: it is shown as it stands.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  const bool save = request.Kind == TFileDialogKind::Save;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A typed name of a file that does not exist is accepted; opening it fails later.
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(QtFilters(request.Filter));
  if (!request.FileName.empty()) dialog.selectFile(QFile::decodeName(QByteArray::fromStdString(request.FileName)));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  request.FileName = QFile::encodeName(dialog.selectedFiles().first()).toStdString();
  return true;
}

QString DisplayText(const std::string& text) {
  QString s = QString::fromStdString(text);
  // CR LF pairs must go first; replacing single CRs first would turn each pair into two line
  // breaks.
  s.replace("\r\n", "\n");
  s.replace('\r', '\n');  // lines separated by CR
  return s;
}

QMessageBox::Icon IconOf(TMsgDlgType type) {
  switch (type) {
    case TMsgDlgType::mtInformation: return QMessageBox::Information;
    case TMsgDlgType::mtConfirmation: return QMessageBox::Question;
    case TMsgDlgType::mtError: return QMessageBox::Critical;
    case TMsgDlgType::mtCustom: return QMessageBox::NoIcon;
  }
  return QMessageBox::NoIcon;
}

// The colours that the class library's font dialog offers.
const struct {
  const char* Name;
  TColor Color;
} kFontColours[] = {{"Black", clBlack},       {"Maroon", RGB(128, 0, 0)},  {"Green", RGB(0, 128, 0)},
                    {"Olive", RGB(128, 128, 0)}, {"Navy", RGB(0, 0, 128)},   {"Purple", RGB(128, 0, 128)},
                    {"Teal", RGB(0, 128, 128)}, {"Gray", clGray},          {"Silver", clSilver},
                    {"Red", clRed},             {"Lime", clLime},          {"Yellow", clYellow},
                    {"Blue", clBlue},           {"Fuchsia", RGB(255, 0, 255)}, {"Aqua", RGB(0, 255, 255)},
                    {"White", clWhite}};

void AddColour(QComboBox& box, const QString& name, TColor color) {
  QPixmap swatch(24, 12);
  swatch.fill(ToQColor(color));
  // The colour travels with its entry as an int. The search in ColourChoice and the reading in
  // RunQtFontDialog rely on that same type.
  box.addItem(QIcon(swatch), name, QVariant::fromValue(static_cast<int>(color)));
}

// The colour list, with the font's own colour as "Custom" when it is none of them.
QComboBox* ColourChoice(QWidget* parent, TColor current) {
  auto* box = new QComboBox(parent);
  for (const auto& c : kFontColours) AddColour(*box, c.Name, c.Color);
  int index = box->findData(QVariant::fromValue(static_cast<int>(current)));
  // findData gives -1 for a colour outside the table. The extra entry then lands behind the 16
  // fixed ones, at index 16, and keeps the font's exact colour if the user leaves the choice
  // alone.
  if (index < 0) {
    AddColour(*box, QStringLiteral("Custom"), current);
    index = box->count() - 1;
  }
  box->setCurrentIndex(index);
  return box;
}

// The font chosen, keeping the name it had when its family was not changed: a name such
// as "MS Sans Serif" is shown by another family and must stay in the data.
void TakeFont(const QFont& chosen, const QFont& start, TFont& font) {
  // start must be the font that the dialog was opened with, after its family was resolved;
  // comparing with font.Name would make a substituted family look like a change by the user.
  if (chosen.family() != start.family()) font.Name = chosen.family().toStdString();
  font.Size = chosen.pointSize() > 0 ? chosen.pointSize() : static_cast<int>(chosen.pointSizeF() + 0.5);
  font.Style.Bold = chosen.bold();
  font.Style.Italic = chosen.italic();
  font.Style.Underline = chosen.underline();
  font.Style.StrikeOut = chosen.strikeOut();
}

// Enter in the font chooser's boxes is the dialog's OK: the chooser has no buttons of its own.
class EnterAccepts : public QObject {
public:
  explicit EnterAccepts(QDialog& dialog) : QObject(&dialog), dialog_(dialog) {}

protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        dialog_.accept();
        return true;
      }
    }
    return QObject::eventFilter(watched, e);
  }

private:
  QDialog& dialog_;
};

// The sample line of the font dialog, in the colour chosen.
void ShowSampleIn(QFontDialog& fonts, const QComboBox& colours) {
  for (auto* edit : fonts.findChildren<QLineEdit*>()) {
    if (edit->text() != QStringLiteral("AaBbYyZz")) continue;
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Text, ToQColor(static_cast<TColor>(colours.currentData().toInt())));
    edit->setPalette(palette);
  }
}

bool RunQtFontDialog(TFont& font) {
  QDialog dialog;
  const TOpener opener(dialog);
  dialog.setWindowTitle(QStringLiteral("Font"));
  auto* fonts = new QFontDialog(&dialog);
  fonts->setWindowFlags(Qt::Widget);
  fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  QFont start = ToQFont(font);
  start.setFamily(QFontInfo(start).family());  // the family that shows it, which the list holds
  start.setPointSize(std::max(font.Size, 1));
  fonts->setCurrentFont(start);
  QComboBox* colours = ColourChoice(&dialog, font.Color);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // Escape reaches the inner font chooser first; it cancels the whole dialog.
  QObject::connect(fonts, &QDialog::rejected, &dialog, &QDialog::reject);
  QObject::connect(fonts, &QDialog::accepted, &dialog, &QDialog::accept);
  auto* enter = new EnterAccepts(dialog);
  for (auto* edit : fonts->findChildren<QLineEdit*>()) edit->installEventFilter(enter);
  QObject::connect(colours, &QComboBox::currentIndexChanged, &dialog, [fonts, colours] { ShowSampleIn(*fonts, *colours); });
  ShowSampleIn(*fonts, *colours);
  auto* layout = new QGridLayout(&dialog);
  layout->addWidget(fonts, 0, 0, 3, 1);
  layout->addWidget(new QLabel(QStringLiteral("Color:"), &dialog), 0, 1);
  layout->addWidget(colours, 1, 1);
  layout->setRowStretch(2, 1);
  layout->addWidget(buttons, 3, 0, 1, 2);
  if (dialog.exec() != QDialog::Accepted) return false;
  TakeFont(fonts->currentFont(), start, font);
  font.Color = static_cast<TColor>(colours->currentData().toInt());
  return true;
}

}  // namespace

void SetFontDialogHandler(TFontDialogHandler h) { fontHandler = std::move(h); }

bool TFontDialog::Execute() {
  // Work is done on a copy, so a handler that changes the font and then returns false leaves Font
  // untouched.
  TFont chosen = Font;
  const bool ok = fontHandler ? fontHandler(chosen) : RunQtFontDialog(chosen);
  if (ok) Font = chosen;
  return ok;
}

void SetMessageBoxHandler(TMessageBoxHandler h) { handler = std::move(h); }

void SetFileDialogHandler(TFileDialogHandler h) { fileHandler = std::move(h); }

std::string WithDefaultExt(const std::string& name, const std::string& ext) {
  // Only the part after the last slash is examined, so a dot in a directory name does not count:
  // "/a.b/deck" with "txt" gives "/a.b/deck.txt". A name that ends in a slash, or whose last part
  // holds a dot anywhere, is returned unchanged.
  const std::size_t slash = name.rfind('/');
  const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  if (ext.empty() || last.empty() || last.find('.') != std::string::npos) return name;
  return name + "." + ext;
}

bool TOpenDialog::Execute() {
  TFileDialogRequest request{kind_, Filter, DefaultExt, FileName};
  const bool chosen = fileHandler ? fileHandler(request) : RunQtFileDialog(request);
  // An empty name counts as a cancel even when the handler returned true, so FileName never
  // becomes empty through an accepted dialog.
  if (!chosen || request.FileName.empty()) return false;
  FileName = WithDefaultExt(request.FileName, DefaultExt);
  return true;
}

void ShowMessage(const std::string& text) {
  ShowMessageBox(TMessageBox{TMsgDlgType::mtCustom, Application ? Application->Title : std::string(), text, {"OK"}});
}

int ShowMessageBox(const TMessageBox& box) {
  if (handler) return handler(box);
  auto* dialog = new QMessageBox(IconOf(box.Type), QString::fromStdString(box.Caption), DisplayText(box.Text));
  std::vector<QPushButton*> buttons;
  for (const std::string& caption : box.Buttons) {
    const bool no = caption == "&No";
    buttons.push_back(dialog->addButton(QString::fromStdString(caption), no ? QMessageBox::NoRole : QMessageBox::AcceptRole));
    if (no) dialog->setEscapeButton(buttons.back());
  }
  if (box.Type == TMsgDlgType::mtError) {
    // The error box must not hold up the program that raised it: it stays open beside it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (Application) StayAbove(*dialog, Application->TopWindow());
    dialog->open();
    return 0;
  }
  const std::unique_ptr<QMessageBox> owner(dialog);
  {
    const TOpener opener(*dialog);
    dialog->exec();
  }
  int chosen = -1;  // closed without an answer
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (dialog->clickedButton() == buttons[i]) chosen = static_cast<int>(i);
  return chosen;
}
