#pragma once
// The card window: the player's one form. A card executable is a copy of the player with
// its payload appended; start-up extracts that payload into a private folder, reads the
// card script and starts the script timer, and closing the window deletes what was
// extracted.
//
// The player's shared state is public, under the names that the sequencer, the effects
// and the card window use, so that every test can make a fresh form.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Classes.h"
#include "platform/core/FileUtils.h"
#include "gif/GifUnit.h"
#include "platform/core/Graphics.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/MPlayer.h"
#include "platform/ui/Menus.h"
#include "player/Sequencer.h"
#include "player/TileOrder.h"
#include "player/WindowOpening.h"

class TForm1 : public TForm {
public:
  // Where each run's private folder is made, under $TMPDIR (else /tmp).
  static constexpr const char* TempFolderPrefix = "zandrel-";

  // exePath: the card executable to read the payload from; the running program's own
  // file unless a test names another.
  explicit TForm1(std::string exePath = ExeName());
  ~TForm1() override;

  // Components, in declaration order.
  TImage Image1;
  TMediaPlayer MediaPlayer1;  // the card's music
  TMediaPlayer MediaPlayer2;  // the card's sound effects
  TTimer Timer2;  // the effect timer
  TTimer Timer1;  // the script timer
  TPopupMenu PopupMenu1;
  TMenuItem& About1;
  TMenuItem& N1;
  TMenuItem& Close1;

  void FormCreate(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void extraireFichiers();
  void melange();

  // The picture transitions, codes 1 to 13: each draws step StepCounter of StepCount
  // from NewPicture into the card picture.
  void descente();
  void monte();
  void gauche();
  void droite();
  void stores();
  void mosaique();
  void ouverture();
  void fermeture();
  void ouvertureV();
  void fermetureV();
  void zoom();
  void deplier();
  void fondu();

  // The text-picture transitions, codes 101 to 108: each draws step StepCounter of
  // StepCount of Sprite at (SpriteX, SpriteY), on the window for 101 to 106, into the
  // card picture for 107 and 108.
  void adescente();
  void amonte();
  void agauche();
  void adroite();
  void AStores();
  void AMosaique();
  void aOuverture();
  void afermeture();

  // The window-opening effects, codes 201 to 203: each sets the window's bounds for step
  // StepCounter of StepCount.
  void szoom();
  void sbas();
  void sGauche();

  // The card window follows the mouse while any button is down on the card.
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Image1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void About1Click(TObject* Sender);
  void Close1Click(TObject* Sender);

  // The script sequencer: the script tick runs lines until one needs time, the effect
  // tick draws one step of the running effect.
  void Timer1Timer(TObject* Sender);
  void action(const std::string& command, const std::string& first, const std::string& second);
  void Timer2Timer(TObject* Sender);

  // Draws step StepCounter of its effect.
  using TEffectProcedure = void (TForm1::*)();
  // Null for a code that draws nothing (its effect still takes its steps).
  static TEffectProcedure EffectProcedure(std::int32_t code);

  // Shared state.
  std::string TempFolder;  // ends in "/"; empty when no private folder could be made
  TStringList ExtractedFiles;
  TStringList ScriptLines;
  std::int32_t LineIndex = 0;
  bool RunLines = false;
  bool ScriptAlive = false;
  std::int32_t EffectCode = 0;
  std::int32_t StepCount = 0;
  std::int32_t StepCounter = 0;
  std::unique_ptr<TBitmap> NewPicture;
  std::unique_ptr<TBitmap> Sprite;
  std::unique_ptr<TBitmap> WorkBitmap;
  std::unique_ptr<TGifFile> GifFile;  // the file of the latest picture line
  std::string LastPictureName;
  std::int32_t SpriteX = 0;
  std::int32_t SpriteY = 0;
  std::int32_t TargetWidth = 0;
  std::int32_t TargetHeight = 0;
  std::int32_t CentreX = 0;
  std::int32_t CentreY = 0;
  TPixelFormat PicturePixelFormat = TPixelFormat::pf24bit;
  TTileOrder TileOrder{};
  bool Dragging = false;
  std::int32_t DownX = 0;
  std::int32_t DownY = 0;

private:
  void MakeTempFolder();
  void ReadCardScript();
  void PaintCardWhite();
  void OpenWindowStep(WindowOpening::TEffect effect);

  void EndScript();
  void SizeWindow(const TLineNumbers& numbers);
  void StartWindowOpening(std::int32_t k, const TLineNumbers& numbers);
  void PlayFile(TMediaPlayer& player, const std::string& name);
  void StartPause(const std::string& milliseconds);
  void ShowPicture(const std::string& name);
  void StartPictureEffect(std::int32_t k, const std::string& name, const std::string& milliseconds);
  void StartTextEffect(std::int32_t k, const std::string& name, const TLineNumbers& numbers);
  std::unique_ptr<TBitmap> LoadGif(const std::string& name);
  void StartEffect(std::int32_t code, int milliseconds);
  void EndEffect();

  std::string exePath_;
  std::unique_ptr<TPrivateFolder> tempFolder_;
};
