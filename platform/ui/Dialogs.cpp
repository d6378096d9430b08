#include "platform/ui/Dialogs.h"

#include <memory>

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/Forms.h"

namespace {

TMessageBoxHandler handler;
TFileDialogHandler fileHandler;

// "desc|mask;mask|desc|mask" as Qt's filters "desc (mask mask)".
QStringList QtFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString masks = parts[i + 1];
    masks.replace(';', ' ');
    filters << parts[i] + " (" + masks + ")";
  }
  return filters;
}

bool RunQtFileDialog(TFileDialogRequest& request) {
  QFileDialog dialog(Application && Application->MainForm() ? Application->MainForm()->Window() : nullptr);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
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

}  // namespace

void SetMessageBoxHandler(TMessageBoxHandler h) { handler = std::move(h); }

void SetFileDialogHandler(TFileDialogHandler h) { fileHandler = std::move(h); }

std::string WithDefaultExt(const std::string& name, const std::string& ext) {
  const std::size_t slash = name.rfind('/');
  const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  if (ext.empty() || last.empty() || last.find('.') != std::string::npos) return name;
  return name + "." + ext;
}

bool TOpenDialog::Execute() {
  TFileDialogRequest request{kind_, Filter, DefaultExt, FileName};
  const bool chosen = fileHandler ? fileHandler(request) : RunQtFileDialog(request);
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
    dialog->open();
    return 0;
  }
  const std::unique_ptr<QMessageBox> owner(dialog);
  dialog->exec();
  int chosen = -1;  // closed without an answer
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (dialog->clickedButton() == buttons[i]) chosen = static_cast<int>(i);
  return chosen;
}
