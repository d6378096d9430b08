#include "authoring/EventFile.h"

#include <algorithm>
#include <string_view>

#include "authoring/Previews.h"
#include "authoring/menu.h"
#include "gif/GifUnit.h"
#include "platform/core/AppHooks.h"
#include "platform/core/AtomicWrite.h"
#include "platform/core/FileUtils.h"
#include "platform/core/PictureLimits.h"
#include "platform/core/TextFile.h"

namespace authoring {

namespace {

constexpr const char* LineEnd = "\r\n";
constexpr const char* TextKeyword = "Text";

// Where a cell of a record's row comes from: a line of its own, or a value that the kind
// always has and that the file does not store.
enum class TCellSource { Line, None, Empty };

// Every kind but "Text", whose record has lines of its own. The lines follow the keyword
// in column order: data, transition, timing.
struct TRecordLayout {
  const char* Keyword;
  const char* Kind;
  TCellSource Data;
  TCellSource Transition;
  TCellSource Timing;
};

constexpr TRecordLayout Layouts[] = {
    {"Open window", Kind::OpenWindow, TCellSource::None, TCellSource::Line, TCellSource::Line},
    {"Pause", Kind::Pause, TCellSource::None, TCellSource::None, TCellSource::Line},
    {"Music", Kind::Music, TCellSource::Line, TCellSource::None, TCellSource::None},
    {"Sound effect", Kind::SoundEffect, TCellSource::Line, TCellSource::None, TCellSource::None},
    {"Background", Kind::Background, TCellSource::Line, TCellSource::Line, TCellSource::Line},
    {"Clear Text", Kind::RestoreBackground, TCellSource::Empty, TCellSource::Line, TCellSource::Line},
};

// A size outside these bounds is no text that the placement window can show: a file that
// holds one is read as holding a bad number.
constexpr int MinFontSize = 1;
constexpr int MaxFontSize = 1638;

void PutLine(std::string& out, std::string_view line) {
  out.append(line);
  out += LineEnd;
}

void PutFlag(std::string& out, bool value) { PutLine(out, value ? "1" : "0"); }

// The message on one line: its line breaks as "|", its final CR kept, so that the line
// end after it leaves an empty line. An empty message is a CR alone.
std::string MessageLine(const std::string& cell) {
  std::string line = cell;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::replace(line.begin(), line.end(), '\r', '|');
  return line + '\r';
}

std::string MessageCell(std::string line) {
  std::replace(line.begin(), line.end(), '|', '\r');
  return line + '\r';
}

const char* AlignmentWord(TAlignment alignment) {
  switch (alignment) {
    case TAlignment::taLeftJustify: return "Left";
    case TAlignment::taRightJustify: return "Right";
    case TAlignment::taCenter: return "Center";
  }
  return "Center";
}

TAlignment AlignmentOf(const std::string& word) {
  if (word == "Left") return TAlignment::taLeftJustify;
  if (word == "Right") return TAlignment::taRightJustify;
  return TAlignment::taCenter;
}

void PutPlacement(std::string& out, const TDataTexte& placement) {
  const TFont& font = *placement.Font;
  PutLine(out, IntToStr(placement.X));
  PutLine(out, IntToStr(placement.Y));
  PutLine(out, IntToStr(font.Color));
  PutLine(out, IntToStr(font.Size));
  PutLine(out, font.Name);
  PutFlag(out, font.Style.Bold);
  PutFlag(out, font.Style.Italic);
  PutFlag(out, font.Style.Underline);
  PutFlag(out, font.Style.StrikeOut);
  PutLine(out, AlignmentWord(placement.Alignment));
  PutFlag(out, placement.Shadow);
}

void PutTextRecord(std::string& out, const TEventCells& cells, const TObject* object) {
  // Every placed text has its placement; a row without one is still stored whole, with
  // the default placement, so that the file reads back.
  static const TDataTexte unplaced;
  const auto* placement = dynamic_cast<const TDataTexte*>(object);
  PutLine(out, TextKeyword);
  PutLine(out, MessageLine(cells.Data));
  PutLine(out, cells.Transition);
  PutLine(out, cells.Timing);
  PutPlacement(out, placement ? *placement : unplaced);
}

void PutRecord(std::string& out, const TEventCells& cells, const TRecordLayout& layout) {
  PutLine(out, layout.Keyword);
  const std::pair<TCellSource, const std::string*> columns[] = {
      {layout.Data, &cells.Data}, {layout.Transition, &cells.Transition}, {layout.Timing, &cells.Timing}};
  for (const auto& [source, cell] : columns)
    if (source == TCellSource::Line) PutLine(out, *cell);
}

std::string ReadCell(TTextFile& file, TCellSource source) {
  switch (source) {
    case TCellSource::Line: return file.ReadLine();
    case TCellSource::None: return "None";
    case TCellSource::Empty: return "";
  }
  return "";
}

TEventCells ReadCells(TTextFile& file, const TRecordLayout& layout) {
  TEventCells cells;
  cells.Kind = layout.Kind;
  cells.Data = ReadCell(file, layout.Data);
  cells.Transition = ReadCell(file, layout.Transition);
  cells.Timing = ReadCell(file, layout.Timing);
  return cells;
}

int ReadFontSize(TTextFile& file) {
  const int size = file.ReadInteger();
  if (size < MinFontSize || size > MaxFontSize) throw InvalidNumericInput();
  return size;
}

std::unique_ptr<TDataTexte> ReadPlacement(TTextFile& file) {
  auto placement = std::make_unique<TDataTexte>();
  placement->X = file.ReadInteger();
  placement->Y = file.ReadInteger();
  TFont& font = *placement->Font;  // the class library's defaults until set
  font.Color = file.ReadInteger();
  font.Size = ReadFontSize(file);
  font.Name = file.ReadLine();
  // A style is on only for a line that is exactly "1".
  font.Style.Bold = file.ReadLine() == "1";
  font.Style.Italic = file.ReadLine() == "1";
  font.Style.Underline = file.ReadLine() == "1";
  font.Style.StrikeOut = file.ReadLine() == "1";
  placement->Alignment = AlignmentOf(file.ReadLine());
  placement->Shadow = file.ReadLine() == "1";
  return placement;
}

TEventRecord ReadTextRecord(TTextFile& file) {
  TEventRecord record;
  record.Cells.Kind = Kind::Text;
  record.Cells.Data = MessageCell(file.ReadLine());
  file.ReadLine();  // the empty line that the message's final CR made
  record.Cells.Transition = file.ReadLine();
  record.Cells.Timing = file.ReadLine();
  record.Placement = ReadPlacement(file);
  return record;
}

// The main window takes no input while a file is opened: the GIF decoder lets the window
// system run, and nothing may start inside a list that is half read.
// The placement window is on the screen only while one text picture is made again.
class TShownForAMoment {
public:
  explicit TShownForAMoment(TForm& form) : form_(form) {}
  ~TShownForAMoment() { form_.Hide(); }
  TShownForAMoment(const TShownForAMoment&) = delete;
  TShownForAMoment& operator=(const TShownForAMoment&) = delete;

private:
  TForm& form_;
};

// Whether the capture can take the text where the record puts it: no placement makes a
// box larger than any picture, or one that lies wholly outside its background.
bool WithinReach(const TLabel& label, const TImage& background, const TDataTexte& placement) {
  const std::int64_t boxWidth = std::int64_t{label.Width()} + 2;  // the capture's two extra columns
  const std::int64_t boxHeight = label.Height();
  if (!PictureSizeFits(boxWidth, boxHeight)) return false;
  const std::int64_t left = placement.X, top = placement.Y;
  return left < background.Width() && top < background.Height() && left + boxWidth > 0 && top + boxHeight > 0;
}

// The row whose background one Open last loaded into the placement window: the texts
// above which it is in force are made over it as it stands. Nothing else touches the
// window's picture while a file is opened.
struct TLoadedBackground {
  int Row = -1;  // none
};

void ShowBackground(const std::string& path, int row, TLoadedBackground& loaded) {
  if (loaded.Row == row) {
    Form7->Show();
    return;
  }
  loaded.Row = -1;  // until the new one stands whole
  Form7->LoadBackground(path);
  loaded.Row = row;
}

// The text picture of a record at row, made as the placement window captured it: the
// record's text over the background in force above the row. Null when that background
// does not exist (the message says so).
std::unique_ptr<TGifFile> RebuildTextPicture(TForm1& main, int row, const TEventRecord& record,
                                             TLoadedBackground& loaded) {
  const TEventList& list = main.EventList;
  // Row 0 when there is none: the name looked up is then the title "Data".
  const int backgroundRow = list.BackgroundAbove(row);
  main.BackgroundFile = list.Cell(TColumn::Data, backgroundRow);
  if (!FileExists(main.BackgroundFile)) {
    InformationBox("The picture '" + main.BackgroundFile + "' has not been found.");
    return nullptr;
  }
  const TShownForAMoment shown(*Form7);
  ShowBackground(main.BackgroundFile, backgroundRow, loaded);
  AppHooks::CheckTermination();  // before the window is painted: a large one takes long
  const TDataTexte& placement = *record.Placement;
  TLabel& label = Form7->Label1;
  label.SetFont(*placement.Font);
  label.SetCaption("");
  label.SetAlignment(placement.Alignment);
  label.SetCaption(record.Cells.Data);
  if (!WithinReach(label, Form7->Image1, placement)) {
    label.SetCaption("");
    throw InvalidNumericInput();
  }
  label.SetVisible(true);
  label.SetLeft(placement.X);
  label.SetTop(placement.Y);
  Form7->Repaint();
  AppHooks::CheckTermination();  // a closing program's repaint paints nothing to capture
  if (placement.Shadow) Form7->DessineOmbre();
  std::unique_ptr<TGifFile> picture = Form7->CaptureTextPicture();
  main.TempFiles.Add(main.WorkPath + "Texte" + std::to_string(row) + ".gif");
  return picture;
}

}  // namespace

std::string EventFileText(const TEventList& list) {
  std::string out;
  for (int row = 0; row < list.RowCount(); ++row) {
    const TEventCells cells = list.Row(row);
    if (cells.Kind == Kind::Text) {
      PutTextRecord(out, cells, list.Object(TColumn::Kind, row));
      continue;
    }
    const auto layout = std::find_if(std::begin(Layouts), std::end(Layouts),
                                     [&](const TRecordLayout& l) { return cells.Kind == l.Kind; });
    if (layout != std::end(Layouts)) PutRecord(out, cells, *layout);
  }
  return out;
}

TEventRecord ReadEventRecord(TTextFile& file) {
  const std::string keyword = file.ReadLine();
  if (keyword == TextKeyword) return ReadTextRecord(file);
  const auto layout = std::find_if(std::begin(Layouts), std::end(Layouts),
                                   [&](const TRecordLayout& l) { return keyword == l.Keyword; });
  if (layout == std::end(Layouts)) return {};
  return {ReadCells(file, *layout), nullptr};
}

void TForm1::Savescript1Click(TObject*) {
  if (!SaveDialog2.Execute()) return;
  WriteFileAtomically(SaveDialog2.FileName, EventFileText(EventList));
}

void TForm1::Openscript1Click(TObject*) {
  if (!OpenDialog1.Execute()) return;
  // Read whole before the list is touched: a file that cannot be read changes nothing.
  TTextFile file = TTextFile::Open(OpenDialog1.FileName);
  const TInputSuspended suspended(*this);
  EventList.SetRowCount(1);
  EventList.SetRowCount(2);
  // Each record is written into the empty last row only once it is whole, so that a
  // reading that ends early leaves the records before and one empty last row.
  TLoadedBackground loaded;
  for (int row = 1; !file.Eof(); ++row) {
    AppHooks::CheckTermination();  // the program is closing: the list goes with it
    TEventRecord record = ReadEventRecord(file);
    std::unique_ptr<TGifFile> picture;
    if (record.Placement) {
      picture = RebuildTextPicture(*this, row, record, loaded);
      if (!picture) return;
    }
    EventList.SetRow(row, record.Cells);
    EventList.SetObject(TColumn::Kind, row, std::move(record.Placement));
    EventList.SetObject(TColumn::Data, row, std::move(picture));
    EventList.SetRowCount(row + 2);
  }
}

}  // namespace authoring
