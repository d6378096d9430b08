/*
 * Shows the small window that starts an insertion and hands over to the dialog of the chosen event
 * kind. Six of the buttons lead to InsertWith, which fixes the target row in the shared event
 * list, moves the dialog to this window's place and hides the chooser. The main window stays
 * disabled through that handover; of the paths here, only Cancel enables it again.
 */
#include "authoring/SubMenu.h"

#include "authoring/Music.h"
#include "authoring/Pause.h"
#include "authoring/RestBack.h"
#include "authoring/Sound2.h"
#include "authoring/Text.h"
#include "authoring/background.h"
#include "authoring/menu.h"

namespace authoring {

TForm10* Form10 = nullptr;

TForm10::TForm10()
    : GroupBox1(*this),
      Button1(GroupBox1),
      Button2(GroupBox1),
      Button3(GroupBox1),
      Button4(GroupBox1),
      Button5(GroupBox1),
      Button7(GroupBox1),
      Button6(GroupBox1) {
  Form10 = this;
  SetCaption("Velmora");
  SetBorderStyle(TBorderStyle::bsToolWindow);
  SetBorderIcons({.SystemMenu = false, .Minimize = false, .Maximize = false});
  SetClientWidth(142);
  SetClientHeight(202);
  GroupBox1.SetCaption("Insert an event");
  GroupBox1.SetBounds(0, 0, 142, 202);
  const struct {
    TButton& Button;
    const char* Caption;
  } buttons[] = {{Button1, "B&ackground Image"}, {Button2, "&Text Message"}, {Button3, "&Wave File"},
                 {Button4, "&Midi Music File"},  {Button5, "&Pause"},        {Button7, "&Restore Background"},
                 {Button6, "&Cancel"}};
  // The array order is the order on screen, so Button7 stands above Button6. The seventh button
  // starts at 18 + 6 * 26 = 174 and ends at 199, just inside the 202 pixel box.
  int top = 18;
  for (const auto& b : buttons) {
    b.Button.SetCaption(b.Caption);
    b.Button.SetBounds(5, top, 131, 25);
    top += 26;
  }
  Button6.SetCancel(true);  // the window has no close box: a close request is Cancel
  ActiveControl = &Button6;
  Button1.OnClick = [this](TObject* s) { Button1Click(s); };
  Button2.OnClick = [this](TObject* s) { Button2Click(s); };
  Button3.OnClick = [this](TObject* s) { Button3Click(s); };
  Button4.OnClick = [this](TObject* s) { Button4Click(s); };
  Button5.OnClick = [this](TObject* s) { Button5Click(s); };
  Button7.OnClick = [this](TObject* s) { Button7Click(s); };
  Button6.OnClick = [this](TObject* s) { Button6Click(s); };
}

TForm10::~TForm10() {
  if (Form10 == this) Form10 = nullptr;
}

void TForm10::InsertWith(TForm& dialog, TEdit* nameBox) {
  TEventList& list = Form1->EventList;
  // A double click in the main window leaves EditMode true, so it must be cleared here before the
  // dialog's OK writes a row.
  list.EditMode = false;
  list.EditRow = list.SelectedRow;
  dialog.SetLeft(Left());
  dialog.SetTop(Top());
  if (nameBox) nameBox->SetText("");
  dialog.Show();
  Hide();
}

void TForm10::Button1Click(TObject*) { InsertWith(*Form2, &Form2->Edit1); }
// The text dialog keeps the message it showed last.
void TForm10::Button2Click(TObject*) { InsertWith(*Form3, nullptr); }
void TForm10::Button3Click(TObject*) { InsertWith(*Form5, &Form5->Edit1); }
void TForm10::Button4Click(TObject*) { InsertWith(*Form8, &Form8->Edit1); }

void TForm10::Button5Click(TObject*) { InsertWith(*Form4, nullptr); }

void TForm10::Button7Click(TObject*) {
  TEventList& list = Form1->EventList;
  list.EditRow = list.SelectedRow;
  // Row 0 means that no background stands above the selected row. The chooser then stays open, so
  // the user can pick another kind or cancel.
  if (list.BackgroundAbove(list.SelectedRow) == 0) {
    InformationBox("You must select the background before restoring it.");
    return;
  }
  InsertWith(*Form12, nullptr);
}

void TForm10::Button6Click(TObject*) {
  TEventList& list = Form1->EventList;
  list.EditMode = false;
  list.EditRow = list.SelectedRow;
  // The user may have dragged the chooser by its title bar.
  Form1->SetLeft(Left());
  Form1->SetTop(Top());
  Form1->SetEnabled(true);
  Hide();
}

}  // namespace authoring
