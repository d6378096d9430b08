#include "player/Unit1.h"

#include <map>

#include "platform/core/FileIO.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Picture.h"
#include "player/PayloadExtractor.h"
#include "player/PictureTransitions.h"
#include "player/TextTransitions.h"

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
  Image1.OnMouseDown = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
    Image1MouseDown(sender, button, shift, x, y);
  };
  Image1.OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) { Image1MouseMove(sender, shift, x, y); };
  Image1.OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
    Image1MouseUp(sender, button, shift, x, y);
  };
  About1.OnClick = [this](TObject* sender) { About1Click(sender); };
  Close1.OnClick = [this](TObject* sender) { Close1Click(sender); };

  Timer2.SetEnabled(false);
  Timer2.SetInterval(EffectTickInterval);
  Timer2.OnTimer = [this](TObject* sender) { Timer2Timer(sender); };
  Timer1.SetEnabled(false);
  Timer1.SetInterval(ScriptTickInterval);
  Timer1.OnTimer = [this](TObject* sender) { Timer1Timer(sender); };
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
  CheckCardSize(width, height);  // a size beyond the limit stops start-up before the card plays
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

namespace {

TStep CurrentStep(const TForm1& form) { return TStep{form.StepCount, form.StepCounter}; }

void PictureTransition(TForm1& form, TPictureEffect effect) {
  DrawPictureStep(effect, CurrentStep(form), *form.NewPicture, form.Image1.Picture(),
                  TCardSize{form.Image1.Width(), form.Image1.Height()}, form.TileOrder);
}

// 101 to 106 draw on the window surface, visible at once; 107 and 108 into the card picture.
void TextTransition(TForm1& form, TTextEffect effect, TCanvas& target) {
  DrawTextStep(effect, CurrentStep(form), *form.Sprite, TPlace{form.SpriteX, form.SpriteY}, *form.WorkBitmap,
               target, form.TileOrder);
}

}  // namespace

void TForm1::descente() { PictureTransition(*this, TPictureEffect::ScrollDown); }
void TForm1::monte() { PictureTransition(*this, TPictureEffect::ScrollUp); }
void TForm1::gauche() { PictureTransition(*this, TPictureEffect::ScrollLeft); }
void TForm1::droite() { PictureTransition(*this, TPictureEffect::ScrollRight); }
void TForm1::stores() { PictureTransition(*this, TPictureEffect::Blinds); }
void TForm1::mosaique() { PictureTransition(*this, TPictureEffect::Mosaic); }
void TForm1::ouverture() { PictureTransition(*this, TPictureEffect::OpenHorizontally); }
void TForm1::fermeture() { PictureTransition(*this, TPictureEffect::CloseHorizontally); }
void TForm1::ouvertureV() { PictureTransition(*this, TPictureEffect::OpenVertically); }
void TForm1::fermetureV() { PictureTransition(*this, TPictureEffect::CloseVertically); }
void TForm1::zoom() { PictureTransition(*this, TPictureEffect::Zoom); }
void TForm1::deplier() { PictureTransition(*this, TPictureEffect::Unfold); }

// The only transition that shows its step within the tick.
void TForm1::fondu() {
  PictureTransition(*this, TPictureEffect::Fade);
  Image1.Repaint();
}

void TForm1::adescente() { TextTransition(*this, TTextEffect::SlideDown, Canvas()); }
void TForm1::amonte() { TextTransition(*this, TTextEffect::SlideUp, Canvas()); }
void TForm1::agauche() { TextTransition(*this, TTextEffect::SlideLeft, Canvas()); }
void TForm1::adroite() { TextTransition(*this, TTextEffect::SlideRight, Canvas()); }
void TForm1::AStores() { TextTransition(*this, TTextEffect::Blinds, Canvas()); }
void TForm1::AMosaique() { TextTransition(*this, TTextEffect::Mosaic, Canvas()); }
void TForm1::aOuverture() { TextTransition(*this, TTextEffect::Open, Image1.Canvas()); }
void TForm1::afermeture() { TextTransition(*this, TTextEffect::LeftHalfIn, Image1.Canvas()); }

void TForm1::szoom() { OpenWindowStep(WindowOpening::TEffect::Zoom); }
void TForm1::sbas() { OpenWindowStep(WindowOpening::TEffect::SlideDown); }
void TForm1::sGauche() { OpenWindowStep(WindowOpening::TEffect::SlideRight); }

// Each bound takes effect before the next is set, in the order that the effect gives.
void TForm1::OpenWindowStep(WindowOpening::TEffect effect) {
  using WindowOpening::TBound;
  const WindowOpening::TTarget target{CentreX, CentreY, TargetWidth, TargetHeight};
  for (const WindowOpening::TSetting& setting : WindowOpening::Step(effect, target, StepCounter, StepCount)) {
    switch (setting.Bound) {
      case TBound::Left: SetLeft(setting.Value); break;
      case TBound::Top: SetTop(setting.Value); break;
      case TBound::Width: SetWidth(setting.Value); break;
      case TBound::Height: SetHeight(setting.Value); break;
    }
  }
}

void TForm1::Image1MouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  Dragging = true;
  DownX = X;
  DownY = Y;
}

// The window moves by the pointer's distance from where the button went down, so the card
// point under the pointer stays under it. The pause paces the moves and holds the
// timers back while the recipient drags.
void TForm1::Image1MouseMove(TObject*, TShiftState, int X, int Y) {
  if (!Dragging) return;
  SetTop(Top() + (Y - DownY));
  SetLeft(Left() + (X - DownX));
  Sleep(10);
}

void TForm1::Image1MouseUp(TObject*, TMouseButton, TShiftState, int, int) { Dragging = false; }

void TForm1::About1Click(TObject*) { ShowMessage("Zandrel\rAn animated greeting card"); }

// The card window is the main window: closing it ends the program after shut-down.
void TForm1::Close1Click(TObject*) { Close(); }

// The dispatch of the effect tick: one line per effect procedure. A code without a line
// draws nothing and still takes its steps (t0, a0, s-1, s00 and any other).
TForm1::TEffectProcedure TForm1::EffectProcedure(std::int32_t code) {
  static const std::map<std::int32_t, TEffectProcedure> procedures = {
      {1, &TForm1::descente},
      {2, &TForm1::monte},
      {3, &TForm1::gauche},
      {4, &TForm1::droite},
      {5, &TForm1::stores},
      {6, &TForm1::mosaique},
      {7, &TForm1::ouverture},
      {8, &TForm1::fermeture},
      {9, &TForm1::ouvertureV},
      {10, &TForm1::fermetureV},
      {11, &TForm1::zoom},
      {12, &TForm1::deplier},
      {13, &TForm1::fondu},
      {101, &TForm1::adescente},
      {102, &TForm1::amonte},
      {103, &TForm1::agauche},
      {104, &TForm1::adroite},
      {105, &TForm1::AStores},
      {106, &TForm1::AMosaique},
      {107, &TForm1::aOuverture},
      {108, &TForm1::afermeture},
      {201, &TForm1::szoom},
      {202, &TForm1::sbas},
      {203, &TForm1::sGauche},
  };
  const auto found = procedures.find(code);
  return found == procedures.end() ? nullptr : found->second;
}

// An error raised by a line escapes to the timer's handling, which shows it: both timers
// are disabled and LineIndex still names the line, so the script stops there.
void TForm1::Timer1Timer(TObject*) {
  Timer1.SetEnabled(false);
  Timer2.SetEnabled(false);
  RunLines = true;
  while (RunLines && ScriptAlive) {
    if (LineIndex >= ScriptLines.Count()) {  // an empty script ends at its first tick
      EndScript();
      break;
    }
    const TScriptLine line = SplitLine(ScriptLines[LineIndex]);
    action(line.Command, line.First, line.Second);
    ++LineIndex;
    if (LineIndex > ScriptLines.Count() - 1) EndScript();
  }
}

void TForm1::EndScript() {
  Timer1.SetEnabled(false);
  RunLines = false;
  ScriptAlive = false;
}

void TForm1::action(const std::string& command, const std::string& first, const std::string& second) {
  switch (ClassifyCommand(command)) {
    case TCommandKind::ckWindowSize:
      SizeWindow(SplitNumbers(second));
      break;
    case TCommandKind::ckWindowOpening:
      StartWindowOpening(TransitionNumber(command), SplitNumbers(second));
      break;
    case TCommandKind::ckMusic:
      PlayFile(MediaPlayer1, second);
      break;
    case TCommandKind::ckSound:
      PlayFile(MediaPlayer2, second);
      break;
    case TCommandKind::ckPause:
      StartPause(second);
      break;
    case TCommandKind::ckShowPicture:
      ShowPicture(second);
      break;
    case TCommandKind::ckPictureEffect:
      StartPictureEffect(TransitionNumber(command), first, second);
      break;
    case TCommandKind::ckTextEffect:
      StartTextEffect(TransitionNumber(command), first, SplitNumbers(second));
      break;
    case TCommandKind::ckIgnored:
      break;
  }
}

// The window keeps its top-left corner; ms is not used.
void TForm1::SizeWindow(const TLineNumbers& numbers) {
  CheckCardSize(numbers.A, numbers.B);
  SetClientWidth(numbers.A);
  SetClientHeight(numbers.B);
}

void TForm1::StartWindowOpening(std::int32_t k, const TLineNumbers& numbers) {
  CheckCardSize(numbers.A, numbers.B);
  CentreX = WindowOpening::Centre(Left(), Width());
  CentreY = WindowOpening::Centre(Top(), Height());
  TargetWidth = numbers.A;
  TargetHeight = numbers.B;
  StartEffect(200 + k, numbers.Milliseconds);
}

// A machine without audio output still plays the pictures: that is said once, in the
// default error box, and the script goes on.
void TForm1::PlayFile(TMediaPlayer& player, const std::string& name) {
  player.FileName = TempFolder + CheckFileName(name);
  try {
    player.Open();
  } catch (const ENoAudioDevice& e) {
    Application->ShowException(e);
    return;
  }
  player.Play();
}

void TForm1::StartPause(const std::string& milliseconds) {
  Timer1.SetInterval(PauseInterval(StrToInt(milliseconds)));
  RunLines = false;
  Timer1.SetEnabled(true);
}

// Besides the class library's kinds, a GIF file, the kind of every picture of a card.
void TForm1::ShowPicture(const std::string& name) {
  CheckFileName(name);
  const bool isGif = name.size() >= 4 && SameText(name.substr(name.size() - 4), ".gif");
  Image1.SetPicture(*(isGif ? LoadGif(name) : LoadPictureFile(TempFolder + name)));
  Image1.Repaint();
}

void TForm1::StartPictureEffect(std::int32_t k, const std::string& name, const std::string& milliseconds) {
  const int ms = StrToInt(milliseconds);
  if (name != "%") {
    LastPictureName = CheckFileName(name);
  } else if (LastPictureName.empty()) {
    throw Exception("No picture has been shown yet, so \"%\" has none to show again");
  }
  NewPicture = LoadGif(LastPictureName);
  WorkBitmap->SetHeight(NewPicture->Height());
  WorkBitmap->SetWidth(NewPicture->Width());
  NewPicture->SetPixelFormat(PicturePixelFormat);
  WorkBitmap->SetPixelFormat(PicturePixelFormat);
  StartEffect(k, ms);
}

void TForm1::StartTextEffect(std::int32_t k, const std::string& name, const TLineNumbers& numbers) {
  CheckFileName(name);
  SpriteX = numbers.A;
  SpriteY = numbers.B;
  Sprite = LoadGif(name);
  Sprite->SetPixelFormat(PicturePixelFormat);
  StartEffect(100 + k, numbers.Milliseconds);
}

// A new GIF object for every picture; its first image as a new bitmap.
std::unique_ptr<TBitmap> TForm1::LoadGif(const std::string& name) {
  GifFile = std::make_unique<TGifFile>();
  GifFile->LoadFromFile(TempFolder + name);
  return GifFile->AsBitmap();
}

void TForm1::StartEffect(std::int32_t code, int milliseconds) {
  EffectCode = code;
  StepCount = StepCounter = StepsFor(milliseconds);
  RunLines = false;
  Timer2.SetEnabled(true);
}

void TForm1::Timer2Timer(TObject*) {
  Image1.Picture().SetPixelFormat(PicturePixelFormat);
  if (const TEffectProcedure procedure = EffectProcedure(EffectCode)) {
    try {
      (this->*procedure)();
    } catch (...) {
      // A step that fails stops the card there, as a failing line does: one error box,
      // not one every tick.
      Timer2.SetEnabled(false);
      throw;
    }
  }
  --StepCounter;
  if (StepCounter <= 0) EndEffect();
}

void TForm1::EndEffect() {
  if (EffectCode > 100 && EffectCode < 200) {
    // 107 and 108 draw into the card picture itself: the window shows their last step
    // only once it is repainted, and the copy must not take the step before it back.
    if (EffectCode == 107 || EffectCode == 108) Repaint();
    const TRect client = Rect(0, 0, ClientWidth(), ClientHeight());
    Image1.Canvas().CopyRect(client, Canvas(), client);
  }
  Timer1.SetInterval(ScriptTickInterval);
  Timer1.SetEnabled(true);
  Timer2.SetEnabled(false);
}
