#include "platform/ui/Menus.h"

#include <QAction>
#include <QMenu>
#include <QPointer>

#include "platform/ui/Forms.h"

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

struct TPopupMenu::MenuWidget {
  QPointer<QMenu> menu;
};

TMenuItem& TPopupMenu::Add(std::string name, std::string caption) {
  items_.push_back(std::make_unique<TMenuItem>(std::move(name), std::move(caption)));
  return *items_.back();
}

void TPopupMenu::Popup(int x, int y) {
  CloseMenu();
  auto* menu = new QMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);  // Qt frees it once it has closed
  for (const auto& item : items_) {
    if (item->Caption == "-") {
      menu->addSeparator();
      continue;
    }
    TMenuItem* target = item.get();
    QObject::connect(menu->addAction(QString::fromStdString(item->Caption)), &QAction::triggered,
                     [target] { RunHandler([target] { target->Click(); }); });
  }
  open_ = std::make_shared<MenuWidget>();
  open_->menu = menu;
  menu->popup(QPoint(x, y));
}

bool TPopupMenu::IsOpen() const { return open_ && open_->menu && open_->menu->isVisible(); }

void TPopupMenu::CloseMenu() {
  if (open_ && open_->menu) open_->menu->close();
  open_.reset();
}
