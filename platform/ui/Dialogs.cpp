#include "platform/ui/Dialogs.h"

#include <memory>

#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/Forms.h"

namespace {

TMessageBoxHandler handler;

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

void ShowMessage(const std::string& text) {
  ShowMessageBox(TMessageBox{TMsgDlgType::mtCustom, Application ? Application->Title : std::string(), text, {"OK"}});
}

int ShowMessageBox(const TMessageBox& box) {
  if (handler) return handler(box);
  auto* dialog = new QMessageBox(IconOf(box.Type), QString::fromStdString(box.Caption), DisplayText(box.Text));
  std::vector<QPushButton*> buttons;
  for (const std::string& caption : box.Buttons)
    buttons.push_back(dialog->addButton(QString::fromStdString(caption), QMessageBox::AcceptRole));
  if (box.Type == TMsgDlgType::mtError) {
    // The error box must not hold up the program that raised it: it stays open beside it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    return 0;
  }
  const std::unique_ptr<QMessageBox> owner(dialog);
  dialog->exec();
  int chosen = 0;
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (dialog->clickedButton() == buttons[i]) chosen = static_cast<int>(i);
  return chosen;
}
