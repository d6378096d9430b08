/*
 * Builds Qt menus from lists of TMenuItem, for a popup menu and for a window's menu bar. The Qt
 * actions keep plain pointers to the items, so the item lists must outlive the menus made from
 * them. A chosen action goes through RunHandler to Click, which runs OnClick. Items added after a
 * menu is built do not appear in it.
 */
#include "platform/ui/Menus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>

#include "platform/ui/Forms.h"

namespace {

void AddEntries(QMenu* menu, const TMenuItem& parent) {
  for (int i = 0; i < parent.Count(); ++i) {
    TMenuItem* item = &parent.Items(i);
    if (item->Caption == "-") {
      menu->addSeparator();
      continue;
    }
    QAction* action = menu->addAction(QString::fromStdString(item->Caption));
    if (!item->ShortCut.empty()) action->setShortcut(QKeySequence(QString::fromStdString(item->ShortCut)));
    // The pointer stays good when more items are added, because the vector holds each item by
    // unique_ptr and growing it moves only the pointers.
    QObject::connect(action, &QAction::triggered, [item] { RunHandler([item] { item->Click(); }); });
  }
}

}  // namespace

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

TMenuItem& TMenuItem::Add(std::string name, std::string caption) {
  items_.push_back(std::make_unique<TMenuItem>(std::move(name), std::move(caption)));
  return *items_.back();
}

// The QPointer turns null when Qt deletes the menu, so a menu that the user dismissed leaves no
// dangling pointer behind.
struct TPopupMenu::MenuWidget {
  QPointer<QMenu> menu;
};

TMenuItem& TPopupMenu::Add(std::string name, std::string caption) {
  items_.push_back(std::make_unique<TMenuItem>(std::move(name), std::move(caption)));
  return *items_.back();
}

void TPopupMenu::Popup(int x, int y) {
  // At most one menu of this object is open: a second Popup closes the first.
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
  // Closing also deletes the menu, through WA_DeleteOnClose.
  if (open_ && open_->menu) open_->menu->close();
  open_.reset();
}

TMenuItem& TMainMenu::Add(std::string name, std::string caption) {
  items_.push_back(std::make_unique<TMenuItem>(std::move(name), std::move(caption)));
  return *items_.back();
}

QMenuBar* TMainMenu::CreateMenuBar(QWidget* window) {
  auto* bar = new QMenuBar(window);
  for (const auto& top : items_) {
    QMenu* menu = bar->addMenu(QString::fromStdString(top->Caption));
    AddEntries(menu, *top);
    if (!top->ShortCut.empty()) {
      // A submenu's own key works wherever the window has the focus.
      auto* key = new QShortcut(QKeySequence(QString::fromStdString(top->ShortCut)), window);
      TMenuItem* item = top.get();
      QObject::connect(key, &QShortcut::activated, [item] { RunHandler([item] { item->Click(); }); });
    }
  }
  return bar;
}
