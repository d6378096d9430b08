#pragma once
// The event list: the card being composed, as the main window's grid holds it. Every
// dialog reaches it through this class, never through the grid itself.
//
// Row 0 holds the titles, row 1 the "Open window" event, the events follow in play
// order, and the last row is always empty. Each row has four cells (kind word, data,
// transition, timing); a "Text" row also owns its placement (column 0) and its text
// picture (column 1).
#include <memory>
#include <string>

#include "platform/core/Classes.h"

class TStringGrid;

namespace authoring {

// The kind words, compared exactly wherever the program branches on them.
namespace Kind {
inline constexpr const char* OpenWindow = "Open window";
inline constexpr const char* Background = "Background";
inline constexpr const char* Text = "Text";
inline constexpr const char* SoundEffect = "Sound effect";
inline constexpr const char* Music = "Music";
inline constexpr const char* Pause = "Pause";
inline constexpr const char* RestoreBackground = "Restore Background";
}  // namespace Kind

enum class TColumn { Kind = 0, Data = 1, Transition = 2, Timing = 3 };

struct TEventCells {
  std::string Kind;
  std::string Data;
  std::string Transition;
  std::string Timing;
  bool operator==(const TEventCells&) const = default;
};

class TEventList {
public:
  explicit TEventList(TStringGrid& grid);

  // The dialog protocol's fields: the row the open dialog writes, and whether it
  // replaces that row (edit) or inserts before it.
  int EditRow = 0;
  bool EditMode = false;
  // The grid's current row as its selection event last reported it.
  int SelectedRow = 2;

  int RowCount() const;
  const std::string& Cell(TColumn column, int row) const;
  TEventCells Row(int row) const;
  void SetRow(int row, const TEventCells& cells);
  TObject* Object(TColumn column, int row) const;
  void SetObject(TColumn column, int row, std::unique_ptr<TObject> object);
  std::unique_ptr<TObject> TakeObject(TColumn column, int row);

  // The titles, the "Open window" row with its start values, and the empty last row.
  void Reset();
  // Rows past count go with their objects; new rows are empty.
  void SetRowCount(int count);
  // Writes an event at EditRow: in insert mode the rows from EditRow down move one row
  // down first; then the grid grows a new empty last row, and the selection moves down
  // with it, when the last row is no longer empty.
  void PlaceRow(const TEventCells& cells);
  // Takes back what PlaceRow wrote at EditRow: an inserted row goes again with the
  // selection back on EditRow; an edited row gets back the cells it had (its objects
  // stayed).
  void TakeBackRow(const TEventCells& before);
  // Removes a row with its objects; the current row keeps its number.
  void DeleteRow(int row);
  // Removes every event below "Open window": row 2 goes while there are more than three
  // rows.
  void Clear();
  // The row of the background in force above row: the nearest row above it whose kind
  // is "Background" and whose data is not "Previous"; 0 for none.
  int BackgroundAbove(int row) const;

private:
  TStringGrid& grid_;
};

}  // namespace authoring
