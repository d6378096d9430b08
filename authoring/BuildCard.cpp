#include "authoring/BuildCard.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "authoring/CardWriter.h"
#include "authoring/PictureFile.h"
#include "authoring/Text.h"
#include "authoring/Transitions.h"
#include "authoring/menu.h"
#include "authoring/progr.h"
#include "gif/GifUnit.h"
#include "platform/core/AppHooks.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "platform/core/PictureLimits.h"

namespace authoring {

void TProgressWindow::Show() { window_.Show(); }
void TProgressWindow::Progress(int value) { window_.Progresse(value); }

void TProgressWindow::Label(const std::string& text) {
  window_.Labl(text);
  window_.Repaint();
}

void TProgressWindow::Hide() { window_.Hide(); }

namespace {

const char* const TemplateName = "model.ex_";
// "temp.txt" and "Temp.txt" name one file; the build writes and reads it under one name.
const char* const IndexName = "temp.txt";

// Ends a build with an information message: a missing or refused input.
class EBuildRefused : public Exception {
public:
  using Exception::Exception;
};

bool buildRunning = false;

class TRunningFlag {
public:
  TRunningFlag() { buildRunning = true; }
  ~TRunningFlag() { buildRunning = false; }
  TRunningFlag(const TRunningFlag&) = delete;
  TRunningFlag& operator=(const TRunningFlag&) = delete;
};

// While the build proper runs the main window takes no input; the progress window goes
// however the build ends.
class TBuildSession {
public:
  TBuildSession(TForm& mainWindow, TBuildProgress& progress) : noInput_(mainWindow), progress_(progress) {}
  ~TBuildSession() { progress_.Hide(); }
  TBuildSession(const TBuildSession&) = delete;
  TBuildSession& operator=(const TBuildSession&) = delete;

private:
  TInputSuspended noInput_;  // the main window's input comes back after the progress window goes
  TBuildProgress& progress_;
};

// A text file of the build; every line ends in CR LF. Left open by a failure, it is
// closed with what was written so far.
class TLineFile {
public:
  explicit TLineFile(const std::string& path) : file_(path) {}
  void Line(const std::string& text) {
    const std::string line = text + "\r\n";
    file_.Write(line.data(), line.size());
  }
  void Close() { file_.Close(); }

private:
  TByteFileWriter file_;
};

std::string RowLabel(const char* doing, int row) { return std::string("\r") + doing + "\rTransition #" + IntToStr(row); }

void RequireFile(const char* what, const std::string& path) {
  if (!FileExists(path)) throw EBuildRefused(std::string(what) + " '" + path + "' has not been found.");
}

// The loading rule, for a picture that a GIF can hold.
std::unique_ptr<TBitmap> LoadRowPicture(const std::string& path) {
  RequireFile("The picture", path);
  try {
    return LoadPicture(path);
  } catch (const Exception& e) {
    // The readers refuse a declared size beyond what a GIF can hold before reading it.
    if (!IsPictureSizeMessage(e.Message())) throw;
    throw EBuildRefused("The picture '" + path + "' is too large for a card: " + e.Message() + ".");
  }
}

std::uint64_t FileLength(const std::string& path) { return TByteFileReader(path).Size(); }

// Once row i of one of the seven kinds is done.
int RowProgress(int i, int rowCount) { return i * 70 / rowCount + 20; }

// Once a background's pixels are made: halfway through its row, a half to the even neighbour.
int HalfRowProgress(int i, int rowCount) {
  return static_cast<int>(std::nearbyint((i - 0.5) * 70.0 / rowCount)) + 20;
}

// Once entry k of n is joined: above 90 from the first entry, 100 with the last.
int JoinProgress(int k, int n) { return 90 + (10 * k + n - 1) / n; }

// Music and sound rows: a copy of the row's file joins the card.
struct TMediaKind {
  const char* Doing;
  const char* What;
  std::string (*FileName)(int row);
  std::string (*ScriptLine)(int row);
};
const TMediaKind MusicFiles{"Saving Midi...", "The midi file", MusicFileName, MusicLine};
const TMediaKind SoundFiles{"Saving Wave...", "The Wav file", SoundFileName, SoundLine};

const TMediaKind* MediaKindOf(const std::string& kind) {
  if (kind == Kind::Music) return &MusicFiles;
  if (kind == Kind::SoundEffect) return &SoundFiles;
  return nullptr;
}

// The player reads a listed file's length as a 32-bit signed number.
constexpr std::uintmax_t MaxListedLength = (std::uintmax_t{1} << 31) - 1;

// Why a row's file cannot go into a card whole; empty when every one can. Music and sound
// files go in as they are; what the build makes itself (GIFs within the picture limits,
// the card script) stays far below the bound.
std::string OversizedFileRefusal(const TEventList& list) {
  for (int row = 0; row < list.RowCount(); ++row) {
    const TMediaKind* media = MediaKindOf(list.Cell(TColumn::Kind, row));
    if (!media) continue;
    const std::string& path = list.Cell(TColumn::Data, row);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) continue;  // refused in its turn
    const std::uintmax_t length = std::filesystem::file_size(path, ec);
    if (!ec && length > MaxListedLength)
      return std::string(media->What) + " '" + path + "' is too large for a card: it holds " +
             IntToStr(static_cast<long long>(length)) + " bytes, and a card carries files of at most " +
             IntToStr(static_cast<long long>(MaxListedLength)) + " bytes.";
  }
  return {};
}

// One build, step by step.
class TCardBuild {
public:
  TCardBuild(TForm1& form, TBuildProgress& progress)
      : list_(form.EventList), appPath_(form.AppPath), workPath_(form.WorkPath), tempFiles_(form.TempFiles),
        progress_(progress) {}

  void Run(const std::string& cardPath) {
    Start();
    OpenTextFiles();
    FindCardSize();
    WriteRows();
    CloseTextFiles();
    JoinCard(cardPath);
  }

private:
  void Start();
  void OpenTextFiles();
  void FindCardSize();
  void WriteRows();
  bool WriteRow(int i, int row);
  void WriteOpenWindow(int row);
  void WritePause(int row);
  void WriteMedia(int row, const TMediaKind& kind);
  void WriteBackground(int i, int row);
  void WriteRestoreBackground(int row);
  void WriteText(int row);
  void CloseTextFiles();
  void JoinCard(const std::string& cardPath);

  void ListFile(const std::string& name, const std::string& what);
  // Showing a label lets the window system in: a close asked for meanwhile ends the build.
  void Label(const std::string& text) {
    progress_.Label(text);
    AppHooks::CheckTermination();
  }
  // A copy: loading a GIF lets the window system's messages through.
  std::string Data(int row) const { return list_.Cell(TColumn::Data, row); }
  const std::string& Transition(int row) const { return list_.Cell(TColumn::Transition, row); }
  int Ms(int row) const { return TimingMs(list_.Cell(TColumn::Timing, row)); }

  const TEventList& list_;
  const std::string appPath_;
  const std::string workPath_;
  TStringList& tempFiles_;
  TBuildProgress& progress_;
  std::unique_ptr<TLineFile> index_;   // open until CloseTextFiles
  std::unique_ptr<TLineFile> script_;  // open until CloseTextFiles
  int width_ = 0;
  int height_ = 0;
  std::vector<std::string> files_;  // the listed names in index order
};

void TCardBuild::Start() {
  progress_.Progress(0);
  progress_.Show();
  Label("\rInitializing...");
}

void TCardBuild::OpenTextFiles() {
  index_ = std::make_unique<TLineFile>(workPath_ + IndexName);
  index_->Line(StartMarkerLine);
  script_ = std::make_unique<TLineFile>(workPath_ + ScriptFileName);
  progress_.Progress(10);
}

// The first background whose picture has a width gives the card its size.
void TCardBuild::FindCardSize() {
  for (int row = 0; row < list_.RowCount() && width_ == 0; ++row) {
    if (list_.Cell(TColumn::Kind, row) != Kind::Background) continue;
    const std::unique_ptr<TBitmap> picture = LoadRowPicture(Data(row));
    width_ = picture->Width();
    height_ = picture->Height();
  }
  progress_.Progress(20);
  script_->Line(IntToStr(width_));
  script_->Line(IntToStr(height_));
}

// Every row, the titles and the empty last row included: they are of no kind.
void TCardBuild::WriteRows() {
  const int rowCount = list_.RowCount();
  for (int i = 1; i <= rowCount; ++i) {
    AppHooks::CheckTermination();
    if (WriteRow(i, i - 1)) progress_.Progress(RowProgress(i, rowCount));
  }
}

bool TCardBuild::WriteRow(int i, int row) {
  const std::string& kind = list_.Cell(TColumn::Kind, row);
  if (kind == Kind::OpenWindow)
    WriteOpenWindow(row);
  else if (kind == Kind::Pause)
    WritePause(row);
  else if (kind == Kind::Music)
    WriteMedia(row, MusicFiles);
  else if (kind == Kind::SoundEffect)
    WriteMedia(row, SoundFiles);
  else if (kind == Kind::Background)
    WriteBackground(i, row);
  else if (kind == Kind::RestoreBackground)
    WriteRestoreBackground(row);
  else if (kind == Kind::Text)
    WriteText(row);
  else
    return false;
  return true;
}

void TCardBuild::WriteOpenWindow(int row) {
  Label(RowLabel("Saving Open Window ...", row));
  const int k = TransitionNumber(WindowOpeningTransitions(), Transition(row), TCountFrom::Zero);
  script_->Line(OpenWindowLine(k, Ms(row), width_, height_));
}

void TCardBuild::WritePause(int row) {
  Label(RowLabel("Saving pause...", row));
  script_->Line(PauseLine(Ms(row)));
}

void TCardBuild::WriteMedia(int row, const TMediaKind& kind) {
  const std::string path = Data(row);
  RequireFile(kind.What, path);
  Label(RowLabel(kind.Doing, row));
  const std::string name = kind.FileName(row);
  CopyFile(path, workPath_ + name);
  tempFiles_.Add(workPath_ + name);
  script_->Line(kind.ScriptLine(row));
  index_->Line(name);
  ListFile(name, std::string(kind.What) + " '" + path + "'");
}

void TCardBuild::WriteBackground(int i, int row) {
  Label(RowLabel("Saving Background...", row));
  const std::string name = BackgroundFileName(row);
  script_->Line(BackgroundLine(TransitionNumber(BackgroundTransitions(), Transition(row), TCountFrom::One), row, Ms(row)));
  index_->Line(name);
  const std::string path = Data(row);
  const std::unique_ptr<TBitmap> picture = LoadRowPicture(path);
  // A GIF arrives with 8 bits per pixel already; a Windows bitmap is reduced to them.
  if (!IsGifName(path)) picture->SetPixelFormat(TPixelFormat::pf8bit);
  TColorTable table;
  std::unique_ptr<TByteArray2D> pixels;
  BitmapToPixels(*picture, table, pixels);
  progress_.Progress(HalfRowProgress(i, list_.RowCount()));
  AppHooks::CheckTermination();  // each step of a large picture takes long
  {
    TGifFile gif;
    gif.AddSubImage(table, *pixels);
    gif.SaveToFile(workPath_ + name);
  }
  AppHooks::CheckTermination();
  tempFiles_.Add(workPath_ + name);
  ListFile(name, "The picture '" + path + "'");
}

void TCardBuild::WriteRestoreBackground(int row) {
  Label(RowLabel("Saving Background...", row));
  script_->Line(RestoreBackgroundLine(TransitionNumber(BackgroundTransitions(), Transition(row), TCountFrom::One), Ms(row)));
}

void TCardBuild::WriteText(int row) {
  Label(RowLabel("Saving Text...", row));
  const auto* placement = dynamic_cast<const TDataTexte*>(list_.Object(TColumn::Kind, row));
  auto* picture = dynamic_cast<TGifFile*>(list_.Object(TColumn::Data, row));
  if (!placement || !picture) throw EBuildRefused("The text of row " + IntToStr(row) + " has no text picture.");
  const std::string name = TextFileName(row);
  picture->SaveToFile(workPath_ + name);
  const int k = TransitionNumber(TextTransitions(), Transition(row), TCountFrom::One);
  script_->Line(TextLine(k, row, Ms(row), placement->X, placement->Y));
  index_->Line(name);
  ListFile(name, "The text picture of row " + IntToStr(row));
}

// A finished row file joins the card: its length into the index, its name onto the list.
void TCardBuild::ListFile(const std::string& name, const std::string& what) {
  const std::string bytes = ReadWholeFile(workPath_ + name);
  if (const char* marker = MarkerIn(bytes))
    throw EBuildRefused(what + " holds the text '" + marker +
                        "', by which a card finds what it carries; it cannot go into a card.");
  index_->Line(IntToStr(static_cast<long long>(bytes.size())));
  files_.push_back(name);
}

void TCardBuild::CloseTextFiles() {
  script_->Close();
  index_->Line(ScriptFileName);
  index_->Line(IntToStr(static_cast<long long>(FileLength(workPath_ + ScriptFileName))));
  index_->Line(EndMarkerLine);
  files_.push_back(ScriptFileName);
  index_->Close();
}

void TCardBuild::JoinCard(const std::string& cardPath) {
  Label("\rCompacting...");
  TCardExecutableWriter card(cardPath);
  card.AppendFile(appPath_ + TemplateName);
  card.AppendFile(workPath_ + IndexName);
  progress_.Progress(90);
  const int n = static_cast<int>(files_.size());
  for (int k = 1; k <= n; ++k) {
    AppHooks::CheckTermination();
    const std::string path = workPath_ + files_[static_cast<std::size_t>(k - 1)];
    card.AppendFile(path);
    DeleteFile(path);
    progress_.Progress(JoinProgress(k, n));
  }
  progress_.Progress(100);
  card.Close();
  DeleteFile(workPath_ + IndexName);
}

// The template, the program itself and every row's own file.
std::vector<std::string> FilesTheBuildReads(const TForm1& form) {
  std::vector<std::string> files{form.AppPath + TemplateName, ExeName()};
  const TEventList& list = form.EventList;
  for (int row = 0; row < list.RowCount(); ++row) {
    const std::string& kind = list.Cell(TColumn::Kind, row);
    if (kind == Kind::Background || kind == Kind::Music || kind == Kind::SoundEffect)
      files.push_back(list.Cell(TColumn::Data, row));
  }
  return files;
}

// Why the card may not stand at path; empty when it may. The build's own files lie in
// the work folder, where a card would be deleted with them.
std::string CardPathRefusal(const TForm1& form, const std::string& path) {
  for (const std::string& file : FilesTheBuildReads(form))
    if (SameFile(path, file)) return "The card cannot replace '" + path + "': the build reads that file.";
  if (SameFile(ExtractFilePath(path), form.WorkPath)) return "The card cannot be written into the program's work folder.";
  return {};
}

std::string AskCardPath(TSaveDialog& dialog) {
  dialog.FileName.clear();
  dialog.Execute();  // its answer is the name: empty when the user gave none
  return dialog.FileName;
}

// True when the card was built; a refusal has been shown when not.
bool RunBuild(TForm1& form, TBuildProgress& progress, const std::string& cardPath) {
  const TBuildSession session(form, progress);
  try {
    TCardBuild(form, progress).Run(cardPath);
    return true;
  } catch (const EBuildRefused& refusal) {
    InformationBox(refusal.Message());
    return false;
  }
}

}  // namespace

void BuildCard(TForm1& form, TBuildProgress& progress) {
  if (buildRunning) return;
  const TRunningFlag running;
  const std::string cardPath = AskCardPath(form.SaveDialog1);
  if (cardPath.empty()) return;
  for (const std::string& refusal : {CardPathRefusal(form, cardPath), OversizedFileRefusal(form.EventList)})
    if (!refusal.empty()) {
      InformationBox(refusal);
      return;
    }
  if (RunBuild(form, progress, cardPath)) InformationBox("The card has been successfully created");
}

void TForm1::Button3Click(TObject*) {
  TProgressWindow progress(*Form9);
  BuildCard(*this, progress);
}

}  // namespace authoring
