/*
 * Keeps the card's events in the grid it is given and holds no cells of its own. EditRow and
 * EditMode must be set before PlaceRow, and stay unchanged until TakeBackRow if that write is to
 * be undone. An insert uses up the empty last row, so PlaceRow adds a new one for the next insert.
 */
#include "authoring/EventList.h"

#include <algorithm>

#include "platform/ui/Grids.h"

namespace authoring {

namespace {
int Col(TColumn column) { return static_cast<int>(column); }
}  // namespace

TEventList::TEventList(TStringGrid& grid) : grid_(grid) {}

int TEventList::RowCount() const { return grid_.RowCount(); }

const std::string& TEventList::Cell(TColumn column, int row) const { return grid_.Cells(Col(column), row); }

TEventCells TEventList::Row(int row) const {
  return {Cell(TColumn::Kind, row), Cell(TColumn::Data, row), Cell(TColumn::Transition, row),
          Cell(TColumn::Timing, row)};
}

void TEventList::SetRow(int row, const TEventCells& cells) {
  grid_.SetCells(Col(TColumn::Kind), row, cells.Kind);
  grid_.SetCells(Col(TColumn::Data), row, cells.Data);
  grid_.SetCells(Col(TColumn::Transition), row, cells.Transition);
  grid_.SetCells(Col(TColumn::Timing), row, cells.Timing);
}

TObject* TEventList::Object(TColumn column, int row) const { return grid_.Objects(Col(column), row); }

void TEventList::SetObject(TColumn column, int row, std::unique_ptr<TObject> object) {
  grid_.SetObjects(Col(column), row, std::move(object));
}

std::unique_ptr<TObject> TEventList::TakeObject(TColumn column, int row) { return grid_.TakeObjects(Col(column), row); }

void TEventList::Reset() {
  // Shrinking to the title row first drops the old events with their objects, so the rows added
  // next start empty.
  grid_.SetRowCount(1);
  grid_.SetRowCount(3);
  SetRow(0, {"Effects Type", "Data", "Transition", "Timing"});
  SetRow(1, {Kind::OpenWindow, "None", "Zoom", "1"});
  SetRow(2, {});
}

void TEventList::SetRowCount(int count) { grid_.SetRowCount(count); }

void TEventList::PlaceRow(const TEventCells& cells) {
  if (!EditMode) {
    // With five rows and EditRow 2, empty row 4 becomes row 2 and rows 2 and 3 become 3 and 4.
    grid_.MoveRow(grid_.RowCount() - 1, EditRow);  // the empty last row becomes EditRow
    for (int c = 0; c < grid_.ColCount(); ++c) grid_.SetObjects(c, EditRow, nullptr);
  }
  SetRow(EditRow, cells);
  const int last = grid_.RowCount() - 1;
  // An edit leaves the last row empty, so the grid does not grow and the selection stays.
  if (!Cell(TColumn::Kind, last).empty()) {
    grid_.SetRowCount(last + 2);
    grid_.SetRow(grid_.Row() + 1);
  }
}

void TEventList::TakeBackRow(const TEventCells& before) {
  if (EditMode) {
    SetRow(EditRow, before);
    return;
  }
  grid_.DeleteRow(EditRow);
  grid_.SetRow(EditRow);
}

void TEventList::DeleteRow(int row) { grid_.DeleteRow(row); }

void TEventList::Clear() {
  while (grid_.RowCount() > 3) grid_.DeleteRow(2);
}

int TEventList::BackgroundAbove(int row) const {
  // The clamp lets row lie past the end: row 9 of a five-row list starts the search at row 4. Row
  // 0, the titles, is not searched.
  for (int r = std::min(row, RowCount()) - 1; r >= 1; --r)
    if (Cell(TColumn::Kind, r) == Kind::Background && Cell(TColumn::Data, r) != "Previous") return r;
  return 0;
}

}  // namespace authoring
