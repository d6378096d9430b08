#include "player/Unit1.h"

#include "platform/core/FileIO.h"
#include "platform/core/SysUtils.h"
#include "player/PayloadExtractor.h"

TForm1::TForm1(std::string exePath)
    : Image1(*this),
      About1(PopupMenu1.Add("About1", "&About...")),
      N1(PopupMenu1.Add("N1", "-")),
      Close1(PopupMenu1.Add("Close1", "&Close...")),
      exePath_(std::move(exePath)) {
  SetBorderStyle(TBorderStyle::bsNone);  // the client area is the whole window
  SetCaption("Zandrel");
  Position = TPosition::poScreenCenter;
  ShowHint = true;
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };

  Image1.SetBounds(0, 0, 1, 1);
  MediaPlayer1.Visible = false;
  MediaPlayer2.Visible = false;
  Image1.Hint = "Left Click to move window / Right Click to Menu";
  Image1.PopupMenu = &PopupMenu1;

  Timer2.SetEnabled(false);
  Timer2.SetInterval(50);
  Timer1.SetEnabled(false);
  Timer1.SetInterval(10);
}

TForm1::~TForm1() = default;

void TForm1::FormCreate(TObject*) {
  SetWidth(1);
  SetHeight(1);
  ExtractedFiles.Clear();
  PicturePixelFormat = Screen::BitsPerPixel() <= 8 ? TPixelFormat::pf8bit : TPixelFormat::pf24bit;
  MakeTempFolder();
  melange();
  extraireFichiers();
  ScriptAlive = true;
  ScriptLines.Clear();
  WorkBitmap = std::make_unique<TBitmap>();
  ReadCardScript();
  PaintCardWhite();
  LineIndex = 0;
  Timer1.SetEnabled(true);
}

// A folder of this run's own, so that two cards running at once never share files.
void TForm1::MakeTempFolder() {
  try {
    tempFolder_ = std::make_unique<TPrivateFolder>(TempFolderPrefix);
    TempFolder = tempFolder_->Path();
  } catch (const EInOutError&) {
    // The player reports no file error: without a folder nothing is extracted.
    TempFolder.clear();
  }
}

void TForm1::melange() {
  TRandom random;
  TileOrder = ShuffledTileOrder(random);
}

void TForm1::extraireFichiers() { ExtractPayload(exePath_, TempFolder, ExtractedFiles); }

// Listed as "script.txt", read as "Script.txt": the names are one file whatever their case.
void TForm1::ReadCardScript() {
  int width = 0;
  int height = 0;
  auto script = TempFolder.empty() ? nullptr : TTextFileReader::TryOpen(FindFileNoCase(TempFolder, "Script.txt"));
  if (script) {
    width = LeadingInt(script->ReadLine());
    height = LeadingInt(script->ReadLine());
  }
  Image1.SetHeight(height);
  Image1.SetWidth(width);
  while (script && !script->Eof()) ScriptLines.Add(script->ReadLine());
}

void TForm1::PaintCardWhite() {
  TCanvas& canvas = Image1.Canvas();  // makes the card picture, of Image1's size
  canvas.Pen.Color = clWhite;
  canvas.Pen.Mode = TPenMode::pmCopy;
  canvas.Brush.Color = clWhite;
  canvas.Brush.Style = TBrushStyle::bsSolid;
  canvas.FillRect(Rect(0, 0, Image1.Width(), Image1.Height()));
}

void TForm1::FormClose(TObject*, TCloseAction&) {
  MediaPlayer1.Close();  // ends whatever plays; a player never opened is left alone
  MediaPlayer2.Close();
  for (const std::string& path : ExtractedFiles)
    if (FileExists(path)) DeleteFile(path);
  tempFolder_.reset();  // the folder goes with the run
}
