/*
 * Turns a typed text with its font, alignment, transition and timing into a "Text" row, then hands
 * it to the placement window. OK checks the input, writes the row at EditRow, dresses Form7's
 * label like the memo and has Form7 load the background. The event is complete only after the
 * click there, whose capture reads CheckBox1 and draws through ImageTexte, so this form must
 * outlive the placement although it is hidden by then.
 */
#include "authoring/Text.h"

#include "authoring/Pause.h"
#include "authoring/Previews.h"
#include "authoring/Transitions.h"
#include "authoring/menu.h"

namespace authoring {

TForm3* Form3 = nullptr;

namespace {

TFont MsSansSerifBlack() {
  TFont font;
  font.Name = "MS Sans Serif";
  font.Size = 8;
  font.Color = clBlack;
  return font;
}

}  // namespace

TForm3::TForm3()
    : GroupBox1(*this),
      Label1(GroupBox1),
      ComboBox1(GroupBox1),
      Label2(GroupBox1),
      SpinEdit1(GroupBox1),
      GroupBox2(TWinParent(GroupBox1)),
      Button1(GroupBox2),
      CheckBox1(GroupBox2),
      RadioGroup1(GroupBox2),
      RadioButton1(RadioGroup1),
      RadioButton2(RadioGroup1),
      RadioButton3(RadioGroup1),
      Label3(GroupBox2),
      Memo1(GroupBox2),
      Button2(GroupBox1),
      Button3(GroupBox1),
      ImageTexte(*this) {
  Form3 = this;
  PlaceControls();
  PlaceFontControls();
  BindHandlers();
  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
}

TForm3::~TForm3() {
  if (Form3 == this) Form3 = nullptr;
}

void TForm3::PlaceControls() {
  SetCaption("Velmora");
  SetBorderStyle(TBorderStyle::bsSingle);
  SetBorderIcons({.SystemMenu = true, .Minimize = false, .Maximize = false});
  SetClientWidth(495);
  SetClientHeight(289);
  GroupBox1.SetCaption("Text ");
  GroupBox1.SetBounds(0, 0, 495, 289);
  Label1.SetCaption("Transition");
  Label1.SetBounds(16, 28, 60, 16);
  ComboBox1.SetBounds(80, 24, 145, 22);
  ComboBox1.SetItems(TextTransitions());
  Label2.SetCaption("Timing");
  Label2.SetBounds(256, 28, 40, 16);
  SpinEdit1.SetBounds(304, 24, 73, 22);
  SetUpTimingSpin(SpinEdit1);
  Button2.SetCaption("&OK");
  Button2.SetBounds(304, 254, 85, 25);
  Button3.SetCaption("&Cancel");
  Button3.SetBounds(396, 254, 85, 25);
  ActiveControl = &Button3;
  ImageTexte.SetVisible(false);
}

void TForm3::PlaceFontControls() {
  GroupBox2.SetCaption("Fonts ");
  GroupBox2.SetBounds(8, 52, 479, 196);
  Label3.SetCaption("Enter Text");
  Label3.SetBounds(10, 22, 80, 16);
  Memo1.SetBounds(10, 40, 345, 145);
  Memo1.SetBorder(TMemo::TBorder::None);
  Memo1.SetColor(clWhite);
  Memo1.SetFont(MsSansSerifBlack());
  Button1.SetCaption("&Fonts");
  Button1.SetBounds(366, 40, 103, 25);
  CheckBox1.SetCaption("Add &Shadow");
  CheckBox1.SetBounds(366, 72, 103, 17);
  RadioGroup1.SetCaption("Alignement");
  RadioGroup1.SetBounds(366, 96, 103, 89);
  const struct {
    TRadioButton& Button;
    const char* Caption;
  } radios[] = {{RadioButton1, "&Left"}, {RadioButton2, "&Centered"}, {RadioButton3, "&Right"}};
  int top = 20;
  for (const auto& r : radios) {
    r.Button.SetCaption(r.Caption);
    r.Button.SetBounds(10, top, 85, 17);
    top += 22;
  }
  RadioButton1.SetChecked(true);
  FontDialog1.Font = MsSansSerifBlack();
}

void TForm3::BindHandlers() {
  Button1.OnClick = [this](TObject* s) { Button1Click(s); };
  RadioButton1.OnClick = [this](TObject* s) { RadioButton1Click(s); };
  RadioButton2.OnClick = [this](TObject* s) { RadioButton2Click(s); };
  RadioButton3.OnClick = [this](TObject* s) { RadioButton3Click(s); };
  Button2.OnClick = [this](TObject* s) { Button2Click(s); };
  Button3.OnClick = [this](TObject* s) { Button3Click(s); };
}

void TForm3::FormCreate(TObject*) {
  // The font dialog holds the font in force and the memo follows it, here and after Button1Click,
  // so both start from one value.
  Memo1.SetFont(FontDialog1.Font);
  if (RadioButton1.Checked())
    Memo1.SetAlignment(TAlignment::taLeftJustify);
  else if (RadioButton2.Checked())
    Memo1.SetAlignment(TAlignment::taCenter);
  else if (RadioButton3.Checked())
    Memo1.SetAlignment(TAlignment::taRightJustify);
  // Only a starting size, 345 by 145 from Memo1's bounds: each capture in Form7 resizes the bitmap
  // to its own rectangle.
  ImageTexte.Picture().SetSize(Memo1.Width(), Memo1.Height());
}

void TForm3::Button1Click(TObject*) {
  // OK or Cancel, the memo takes the dialog's font: Cancel gives back the last one chosen.
  FontDialog1.Execute();
  Memo1.SetFont(FontDialog1.Font);
  Memo1.Repaint();
}

void TForm3::AlignMemo(TAlignment alignment) {
  Memo1.SetAlignment(alignment);
  Memo1.Repaint();
}

// Sets memo and button together, because Form7's label takes its alignment from the memo and not
// from the buttons. A value other than centre or right checks RadioButton1.
void TForm3::ShowAlignment(TAlignment alignment) {
  Memo1.SetAlignment(alignment);
  TRadioButton& button = alignment == TAlignment::taCenter         ? RadioButton2
                         : alignment == TAlignment::taRightJustify ? RadioButton3
                                                                   : RadioButton1;
  button.SetChecked(true);
}

void TForm3::RadioButton1Click(TObject*) { AlignMemo(TAlignment::taLeftJustify); }
void TForm3::RadioButton2Click(TObject*) { AlignMemo(TAlignment::taCenter); }
void TForm3::RadioButton3Click(TObject*) { AlignMemo(TAlignment::taRightJustify); }

// Gives the background's path, or nothing once a message has told the user what is missing.
std::optional<std::string> TForm3::CheckedBackground() const {
  if (ComboBox1.Text().empty()) {
    InformationBox("You must select a transition for this event.");
    return std::nullopt;
  }
  if (SpinEdit1.Text().empty()) {
    InformationBox("You must select a timing for this event.");
    return std::nullopt;
  }
  const TEventList& list = Form1->EventList;
  // The search starts above EditRow and skips "Previous": with a picture in row 2, "Previous" in
  // row 3 and EditRow 4, it gives 2. Row 0 holds the titles, so 0 can stand for none.
  const int row = list.BackgroundAbove(list.EditRow);
  if (row == 0) {
    InformationBox("You must select a background before entering any text.");
    return std::nullopt;
  }
  return list.Cell(TColumn::Data, row);
}

// Every line gets a CR, the last one too: "Ab" and "c" give "Ab\rc\r". The same string becomes the
// row's data and the label's caption.
std::string TForm3::Message() const {
  std::string message;
  for (const std::string& line : Memo1.Lines()) message += line + '\r';
  return message;
}

void TForm3::Button2Click(TObject*) {
  const std::optional<std::string> background = CheckedBackground();
  if (!background) return;
  TEventList& list = Form1->EventList;
  // Copied before PlaceRow changes the row; when inserting, this is the row about to move down.
  const TEventCells before = list.Row(list.EditRow);
  const std::string message = Message();
  list.PlaceRow({Kind::Text, message, ComboBox1.Text(), SpinEdit1.Text()});
  // The label must be ready before LoadBackground shows the window, and the capture later measures
  // its rectangle from it.
  TLabel& label = Form7->Label1;
  label.SetFont(Memo1.Font());
  label.SetAlignment(Memo1.Alignment());
  label.SetCaption(message);
  label.SetVisible(true);
  Hide();
  InformationBox("Now place the text on the background");
  Form1->SetEnabled(false);
  Form7->Placing = true;
  // A capture can fail long after this handler has returned, so Form7 needs its own copy to take
  // the row back.
  Form7->RowBefore = before;
  try {
    Form7->LoadBackground(*background);
  } catch (...) {
    // A "Text" row never stands without its text picture: the row goes back to what it
    // was, and the program stays usable. The error box shows the loader's message.
    Form7->Placing = false;
    list.TakeBackRow(before);
    // The dialog is already hidden, so without this the user would face a disabled main window.
    Form1->SetEnabled(true);
    throw;
  }
}

void TForm3::Button3Click(TObject*) { ReturnToMainWindow(*this); }

// Closing by the close box skips Button3Click, so the main window has to be enabled here.
void TForm3::FormClose(TObject*, TCloseAction&) { Form1->SetEnabled(true); }

}  // namespace authoring
