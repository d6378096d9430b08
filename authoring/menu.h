#pragma once
// The main window: the event list in its grid, the buttons and menu entries that insert,
// edit, delete and clear events, and the dialog protocol by which it hands a row to an
// event dialog. While a dialog, the chooser or the placement window is open, the main
// window is disabled.
#include <memory>
#include <string>

#include "authoring/EventList.h"
#include "platform/core/Classes.h"
#include "platform/core/FileUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Grids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace authoring {

class TForm1 : public TForm {
public:
  // Where the work folder is made, under $TMPDIR (else /tmp).
  static constexpr const char* WorkFolderPrefix = "velmora-";

  TForm1();
  ~TForm1() override;

  TGroupBox GroupBox2;
  TButton Button1;  // "&Insert"
  TButton Button2;  // "&Delete"
  TButton Button3;  // "&Build Card"
  TButton Button4;  // "&Clear All"
  TButton Button6;  // "E&xit"
  TStringGrid StringGrid1;
  TMainMenu MainMenu1;
  TMenuItem& File1;
  TMenuItem& Openscript1;
  TMenuItem& Savescript1;
  TMenuItem& Clear1;
  TMenuItem& N1;
  TMenuItem& Exit1;
  TMenuItem& Help1;
  TMenuItem& Content2;
  TMenuItem& Content1;
  TMenuItem& About1;
  TSaveDialog SaveDialog1;  // the card executable
  TSaveDialog SaveDialog2;  // the event list file
  TOpenDialog OpenDialog1;  // the event list file

  // Private fields of the main window, in the order the dialogs know them.
  std::string BackgroundFile;
  std::string AppPath;  // the program's folder, with "model.ex_"; ends in "/"
  TStringList TempFiles;  // files deleted when the window closes
  // Where the program writes its own files (build files, text pictures): a private
  // folder, removed when the window closes.
  std::string WorkPath;
  TEventList EventList;

  void FormCreate(TObject* Sender);
  void StringGrid1SelectCell(TObject* Sender, int Col, int Row, bool& CanSelect);
  void StringGrid1DblClick(TObject* Sender);
  void Button1Click(TObject* Sender);
  void Button2Click(TObject* Sender);
  void Button3Click(TObject* Sender);  // Build Card (BuildCard.cpp)
  void Button4Click(TObject* Sender);
  void Clear1Click(TObject* Sender);
  void EffaceTout();
  void Button6Click(TObject* Sender);
  void Exit1Click(TObject* Sender);
  void About1Click(TObject* Sender);
  void Content2Click(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  // The event list file (EventFile.cpp).
  void Savescript1Click(TObject* Sender);
  void Openscript1Click(TObject* Sender);

private:
  void CreateMenu();
  void PlaceControls();
  void BindHandlers();
  void EditRowIn(TForm& dialog, const std::function<void()>& fill);

  std::unique_ptr<TPrivateFolder> workFolder_;
};

extern TForm1* Form1;

// The way out of every event dialog: the main window enabled, the dialog hidden.
void ReturnToMainWindow(TForm& dialog);

// Every message box of the program that refuses or reports: caption "Information", one
// button "OK".
void InformationBox(const std::string& text);

}  // namespace authoring
