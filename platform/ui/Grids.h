#pragma once
// The string grid: rows of text cells, each cell able to own one object. Row 0 is the
// fixed title row; the current row is highlighted whole and is never the title row. The
// user can neither type into cells, resize columns, nor move rows.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"

class QTableWidget;

using TSelectCellEvent = std::function<void(TObject* Sender, int Col, int Row, bool& CanSelect)>;

class TStringGrid : public TWinControl {
public:
  explicit TStringGrid(TWinParent parent);
  ~TStringGrid() override;

  int ColCount() const { return colCount_; }
  void SetColCount(int count);
  int RowCount() const { return static_cast<int>(rows_.size()); }
  // New rows are empty; removed rows release their objects. The current row moves up
  // when it would lie past the new last row.
  void SetRowCount(int count);
  void SetColWidth(int col, int width);
  void SetDefaultRowHeight(int height);

  // A cell outside the grid reads as empty.
  const std::string& Cells(int col, int row) const;
  void SetCells(int col, int row, std::string text);
  TObject* Objects(int col, int row) const;
  // The cell takes the object, releasing the one it held.
  void SetObjects(int col, int row, std::unique_ptr<TObject> object);
  std::unique_ptr<TObject> TakeObjects(int col, int row);

  // The current row (1 or more while the grid has a row below the titles).
  int Row() const { return row_; }
  void SetRow(int row);

  // Moves row from to position to, strings and objects together, the rows between
  // shifting by one; the current row keeps its number.
  void MoveRow(int from, int to);
  // Removes a row with its objects; the rows below move up and the grid loses a row.
  void DeleteRow(int row);

  // Runs on every change of the current row: the user's, the keyboard's, the program's,
  // and the grid's own when it shrinks.
  TSelectCellEvent OnSelectCell;
  // A double-click anywhere in the grid, the title row included.
  TNotifyEvent OnDblClick;
  void DblClick();

private:
  struct TRow {
    std::vector<std::string> Cells;
    std::vector<std::unique_ptr<TObject>> Objects;
  };
  TRow NewRow() const;
  bool Holds(int col, int row) const;
  QTableWidget* Table() const;
  void ChangeRow(int row);
  void ShowRow(int row);
  void ShowAll();
  void ShowCurrentRow();

  int colCount_ = 5;
  std::vector<TRow> rows_;
  int row_ = 1;
  int col_ = 0;
  bool showing_ = false;  // the program updates the table: its signals are not the user's
};
