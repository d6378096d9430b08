#include "authoring/menu.h"

#include "authoring/CardWriter.h"
#include "authoring/Music.h"
#include "authoring/OpenWin.h"
#include "authoring/Pause.h"
#include "authoring/RestBack.h"
#include "authoring/Sound2.h"
#include "authoring/SubMenu.h"
#include "authoring/Text.h"
#include "authoring/Transitions.h"
#include "authoring/background.h"

namespace authoring {

TForm1* Form1 = nullptr;

void InformationBox(const std::string& text) {
  ShowMessageBox(TMessageBox{TMsgDlgType::mtInformation, "Information", text, {"OK"}});
}

// The counterpart of the SetEnabled(false) in EditRowIn and Button1Click: a dialog that ends
// without it must enable the main window in some other way, or the window stays dead to input.
void ReturnToMainWindow(TForm& dialog) {
  Form1->SetEnabled(true);
  dialog.Hide();
}

namespace {

// The first item equal to name without regard to case; none when no item is.
void SelectTransition(TComboBox& list, const std::string& name) {
  // Counted from zero to suit the box's item index: "slide up" in the text list selects item 1,
  // although the card script counts that same name as 2.
  list.SetItemIndex(TransitionNumber(list.Items(), name, TCountFrom::Zero));
}

// The text dialog filled from a "Text" row: the memo emptied, the transition and timing,
// the memo's font and alignment and the shadow box from the row's placement, then the
// message cut after each CR, one memo line a piece.
void FillTextDialog(const TEventList& list, int row) {
  TForm3& dialog = *Form3;
  dialog.Memo1.ClearLines();
  SelectTransition(dialog.ComboBox1, list.Cell(TColumn::Transition, row));
  dialog.SpinEdit1.SetText(list.Cell(TColumn::Timing, row));
  if (const auto* placement = dynamic_cast<const TDataTexte*>(list.Object(TColumn::Kind, row))) {
    dialog.Memo1.SetFont(*placement->Font);
    dialog.ShowAlignment(placement->Alignment);
    dialog.CheckBox1.SetChecked(placement->Shadow);
  }
  const std::string& message = list.Cell(TColumn::Data, row);
  std::size_t start = 0;
  for (std::size_t end; (end = message.find('\r', start)) != std::string::npos; start = end + 1)
    dialog.Memo1.AddLine(message.substr(start, end - start));
  // A message read from a file may lack its last CR; its last line is kept all the same.
  if (start < message.size()) dialog.Memo1.AddLine(message.substr(start));
}

}  // namespace

TForm1::TForm1()
    : GroupBox2(*this),
      Button1(GroupBox2),
      Button2(GroupBox2),
      Button3(GroupBox2),
      Button4(GroupBox2),
      Button6(GroupBox2),
      StringGrid1(GroupBox2),
      File1(MainMenu1.Add("File1", "&File")),
      Openscript1(File1.Add("Openscript1", "&Open...")),
      Savescript1(File1.Add("Savescript1", "&Save...")),
      Clear1(File1.Add("Clear1", "&Clear")),
      N1(File1.Add("N1", "-")),
      Exit1(File1.Add("Exit1", "E&xit")),
      Help1(MainMenu1.Add("Help1", "&Help")),
      Content2(Help1.Add("Content2", "&Contents")),
      Content1(Help1.Add("Content1", "-")),
      About1(Help1.Add("About1", "&About...")),
      EventList(StringGrid1) {
  Form1 = this;
  CreateMenu();
  PlaceControls();
  BindHandlers();
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::CreateMenu() {
  Help1.ShortCut = "F1";
  SetMenu(MainMenu1);
  SaveDialog1.Filter = "Executable file (*.Exe)|*.exe";
  SaveDialog1.DefaultExt = "exe";
  SaveDialog2.Filter = "WEV Script (*.wev)|*.wev";
  SaveDialog2.DefaultExt = "wev";
  OpenDialog1.Filter = "WEV script (*.wev)|*.wev";
  OpenDialog1.DefaultExt = "wev";
}

void TForm1::PlaceControls() {
  SetCaption("Velmora");
  SetBorderStyle(TBorderStyle::bsSingle);
  SetBorderIcons({.SystemMenu = true, .Minimize = true, .Maximize = false});
  Position = TPosition::poScreenCenter;
  SetClientWidth(398);
  SetClientHeight(265);
  GroupBox2.SetCaption("Menu");
  GroupBox2.SetBounds(0, 0, 398, 265);
  const struct {
    TButton& Button;
    const char* Caption;
    int Left;
  } buttons[] = {{Button1, "&Insert", 5}, {Button2, "&Delete", 81}, {Button3, "&Build Card", 157},
                 {Button4, "&Clear All", 234}, {Button6, "E&xit", 320}};
  for (const auto& b : buttons) {
    b.Button.SetCaption(b.Caption);
    b.Button.SetBounds(b.Left, 16, 72, 25);
  }
  // Aligned to the group box's bottom.
  StringGrid1.SetBounds(2, 44, 394, 219);
  StringGrid1.SetColCount(4);
  // The four columns take 375 of the grid's 394 pixels, which leaves 19 over; a wider column has
  // to fit within that.
  const int widths[] = {102, 136, 88, 49};
  for (int c = 0; c < 4; ++c) StringGrid1.SetColWidth(c, widths[c]);
  StringGrid1.SetDefaultRowHeight(18);
  ActiveControl = &Button1;
}

void TForm1::BindHandlers() {
  StringGrid1.OnSelectCell = [this](TObject* s, int col, int row, bool& can) { StringGrid1SelectCell(s, col, row, can); };
  StringGrid1.OnDblClick = [this](TObject* s) { StringGrid1DblClick(s); };
  Button1.OnClick = [this](TObject* s) { Button1Click(s); };
  Button2.OnClick = [this](TObject* s) { Button2Click(s); };
  Button3.OnClick = [this](TObject* s) { Button3Click(s); };
  Button4.OnClick = [this](TObject* s) { Button4Click(s); };
  Button6.OnClick = [this](TObject* s) { Button6Click(s); };
  Openscript1.OnClick = [this](TObject* s) { Openscript1Click(s); };
  Savescript1.OnClick = [this](TObject* s) { Savescript1Click(s); };
  Clear1.OnClick = [this](TObject* s) { Clear1Click(s); };
  Exit1.OnClick = [this](TObject* s) { Exit1Click(s); };
  Content2.OnClick = [this](TObject* s) { Content2Click(s); };
  Help1.OnClick = [this](TObject* s) { Content2Click(s); };  // F1
  About1.OnClick = [this](TObject* s) { About1Click(s); };
}

void TForm1::FormCreate(TObject*) {
  AppPath = ExtractFilePath(ExeName());
  // The folder object must exist before its path is read, and it is kept as a member so that
  // FormClose can remove the folder.
  workFolder_ = std::make_unique<TPrivateFolder>(WorkFolderPrefix);
  WorkPath = workFolder_->Path();
  BackgroundFile.clear();
  EventList.Reset();
  TempFiles.Clear();
  // Row 1 is the window opening, so row 2 is the first place where an insertion is allowed. The
  // list's own SelectedRow and the grid's row are both set, because the handlers read only
  // SelectedRow.
  EventList.SelectedRow = 2;
  StringGrid1.SetRow(2);
}

// Keeps SelectedRow in step with the grid. The flag that could refuse the selection is left as it
// came.
void TForm1::StringGrid1SelectCell(TObject*, int, int Row, bool&) { EventList.SelectedRow = Row; }

// Opens a dialog on an existing row, as the chooser's InsertWith does for a new one. The fill
// callback loads the row's values while the dialog is not yet shown; if it throws, this window is
// enabled again and the dialog is not opened, so the user is not locked out.
void TForm1::EditRowIn(TForm& dialog, const std::function<void()>& fill) {
  // Disabled before the dialog is filled, so that nothing can delete the row meanwhile.
  SetEnabled(false);
  dialog.SetLeft(Left());
  dialog.SetTop(Top());
  try {
    fill();
  } catch (...) {
    SetEnabled(true);
    throw;
  }
  // Set only after the fill has succeeded and before the dialog shows, since the dialog's OK works
  // on EditRow.
  EventList.EditRow = EventList.SelectedRow;
  dialog.Show();
}

void TForm1::StringGrid1DblClick(TObject*) {
  EventList.EditMode = true;
  const int row = EventList.SelectedRow;
  const std::string& kind = EventList.Cell(TColumn::Kind, row);
  // The cells are copied, so the values given to the dialog stay the same whatever happens to the
  // list while it is being filled.
  const std::string data = EventList.Cell(TColumn::Data, row);
  const std::string transition = EventList.Cell(TColumn::Transition, row);
  const std::string timing = EventList.Cell(TColumn::Timing, row);
  // The Kind cell picks the dialog. A row with an empty Kind matches no branch, so a double click
  // on it opens nothing and this window stays enabled.
  if (kind == Kind::OpenWindow) {
    EditRowIn(*Form6, [&] {
      SelectTransition(Form6->ComboBox1, transition);
      Form6->SpinEdit1.SetText(timing);
    });
  } else if (kind == Kind::RestoreBackground) {
    EditRowIn(*Form12, [&] {
      SelectTransition(Form12->ComboBox1, transition);
      Form12->SpinEdit1.SetText(timing);
    });
  } else if (kind == Kind::Background) {
    // Pointing the file list at the file fills the name box and the preview.
    EditRowIn(*Form2, [&] {
      Form2->FileListBox1.SetFileName(data);
      SelectTransition(Form2->ComboBox1, transition);
      Form2->SpinEdit1.SetText(timing);
    });
  } else if (kind == Kind::SoundEffect) {
    EditRowIn(*Form5, [&] { Form5->FileListBox1.SetFileName(data); });
  } else if (kind == Kind::Music) {
    EditRowIn(*Form8, [&] { Form8->FileListBox1.SetFileName(data); });
  } else if (kind == Kind::Text) {
    EditRowIn(*Form3, [&] { FillTextDialog(EventList, row); });
  } else if (kind == Kind::Pause) {
    EditRowIn(*Form4, [&] { Form4->SpinEdit1.SetText(timing); });
  }
}

void TForm1::Button1Click(TObject*) {
  // A new event goes before the selected row, so with row 1 selected it would come ahead of the
  // window opening.
  if (EventList.SelectedRow <= 1) {
    InformationBox("Impossible to insert an event before Card Opening.");
    return;
  }
  Form10->SetLeft(Left());
  Form10->SetTop(Top());
  // Disabled while the chooser is up, so that the selected row cannot change or be deleted before
  // the chooser reads it. The chooser's Cancel enables the window again.
  SetEnabled(false);
  Form10->Show();
}

void TForm1::Button2Click(TObject*) {
  const int row = EventList.SelectedRow;
  if (row <= 1) {
    InformationBox("You cannot delete the window opening Event.");
    return;
  }
  // A row with an empty Kind holds no event, so there is nothing to delete and no message is
  // shown.
  if (EventList.Cell(TColumn::Kind, row).empty()) return;
  EventList.DeleteRow(row);
}

void TForm1::Button4Click(TObject*) { EffaceTout(); }
void TForm1::Clear1Click(TObject*) { EffaceTout(); }

// Shared by the Clear All button and the menu's Clear, so both ask the same question first.
void TForm1::EffaceTout() {
  const int answer = ShowMessageBox(TMessageBox{TMsgDlgType::mtConfirmation, "Confirm",
                                                "Do you want to clear all the Events in the list ?", {"&Yes", "&No"}});
  // The answer is the position of the button in the list above: 0 is "&Yes" and 1 is "&No". Any
  // value but 0 leaves the list alone.
  if (answer != 0) return;
  EventList.Clear();
}

// Leaves by closing the form, so that FormClose can clear up the temporary files.
void TForm1::Button6Click(TObject*) { Close(); }
void TForm1::Exit1Click(TObject*) { Close(); }

void TForm1::About1Click(TObject*) {
  ShowMessage("      Velmora\rAnimated greeting cards for Linux desktops\r"
              "Compose the events of a card, then build it into one program\r"
              "Press F1 for help");
}

void TForm1::Content2Click(TObject*) { Application->HelpContents(); }

void TForm1::FormClose(TObject*, TCloseAction&) {
  // A listed file may already be gone, hence the test before deleting. The files go first and
  // their folder last.
  for (const std::string& path : TempFiles)
    if (FileExists(path)) DeleteFile(path);
  // The name is joined without a separator, so WorkPath has to end in one.
  DeleteFile(WorkPath + "script.txt");
  // The pointer is empty if FormCreate did not get as far as making the folder.
  if (workFolder_) workFolder_->Remove();
}

}  // namespace authoring
