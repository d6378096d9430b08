#pragma once
// Menus. A caption of "-" is a separator; "&" marks the accelerator letter.
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"

class QMenuBar;
class QWidget;

class TMenuItem : public TObject {
public:
  TMenuItem(std::string name, std::string caption) : Name(std::move(name)), Caption(std::move(caption)) {}
  std::string Name;
  std::string Caption;
  // A key that runs OnClick from anywhere in the window ("F1"); empty for none.
  std::string ShortCut;
  TNotifyEvent OnClick;
  // Runs OnClick as the menu does when the item is chosen.
  void Click();

  // The entries of a submenu.
  TMenuItem& Add(std::string name, std::string caption);
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem& Items(int index) const { return *items_.at(static_cast<std::size_t>(index)); }

private:
  std::vector<std::unique_ptr<TMenuItem>> items_;
};

class TPopupMenu : public TObject {
public:
  TMenuItem& Add(std::string name, std::string caption);
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem& Items(int index) const { return *items_.at(static_cast<std::size_t>(index)); }

  // Opens the menu at a screen position; returns at once, the chosen item's OnClick runs later.
  void Popup(int x, int y);
  bool IsOpen() const;
  void CloseMenu();

private:
  std::vector<std::unique_ptr<TMenuItem>> items_;
  struct MenuWidget;
  std::shared_ptr<MenuWidget> open_;
};

// The main menu of a form (TForm::SetMenu): a menu bar of submenus.
class TMainMenu : public TObject {
public:
  TMenuItem& Add(std::string name, std::string caption);
  int Count() const { return static_cast<int>(items_.size()); }
  TMenuItem& Items(int index) const { return *items_.at(static_cast<std::size_t>(index)); }

  // The menu bar for window, made once the items are in place; the window owns it.
  QMenuBar* CreateMenuBar(QWidget* window);

private:
  std::vector<std::unique_ptr<TMenuItem>> items_;
};
