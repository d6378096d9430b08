/*
 * Keeps the grid's strings and objects in rows_ and mirrors the strings into a Qt table. The title
 * row lives in the table's header, so grid row r is table row r - 1. Setters change rows_ first,
 * then ShowRow or ShowAll copies it to the table. The user's selection and the program's both end
 * in ChangeRow, which asks OnSelectCell before it moves row_. While showing_ is set, the table's
 * selection signal is ignored, so these updates do not come back as user input.
 */
#include "platform/ui/Grids.h"

#include <algorithm>
#include <cassert>

#include <QEvent>
#include <QHeaderView>
#include <QTableWidget>

#include "platform/ui/Forms.h"

namespace {

// A cell's text as the grid shows it on one line.
QString CellText(const std::string& text) {
  QString s = ToQString(text);
  s.replace(QChar('\r'), QChar(' '));
  s.replace(QChar('\n'), QChar(' '));
  return s;
}

// Double-clicks anywhere over the cells, empty space included.
class DoubleClickFilter : public QObject {
public:
  // The owner is the table, which deletes the filter with itself.
  DoubleClickFilter(TStringGrid& grid, QObject* owner) : QObject(owner), grid_(grid) {}

protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::MouseButtonDblClick) RunHandler([this] { grid_.DblClick(); });
    return QObject::eventFilter(watched, e);
  }

private:
  TStringGrid& grid_;
};

}  // namespace

TStringGrid::TStringGrid(TWinParent parent) : TWinControl(parent, new QTableWidget()) {
  QTableWidget* table = Table();
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  table->setShowGrid(true);
  table->setDragEnabled(false);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->horizontalHeader()->setSectionsMovable(false);
  table->horizontalHeader()->setSectionsClickable(false);
  table->horizontalHeader()->setHighlightSections(false);
  table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table->verticalHeader()->setSectionsMovable(false);
  table->viewport()->installEventFilter(new DoubleClickFilter(*this, table));
  // The header is a widget of its own, so the filter on the viewport does not see its
  // double-clicks.
  QObject::connect(table->horizontalHeader(), &QHeaderView::sectionDoubleClicked,
                   [this](int) { RunHandler([this] { DblClick(); }); });
  QObject::connect(table, &QTableWidget::currentCellChanged, [this](int currentRow, int currentColumn, int, int) {
    // Qt reports row -1 when no cell is current.
    if (showing_ || currentRow < 0) return;
    // Set before ChangeRow, so that OnSelectCell gets the new column; a move within the same row
    // changes only col_ and asks nothing.
    col_ = std::max(currentColumn, 0);
    RunHandler([&] { ChangeRow(currentRow + 1); });
  });
  rows_.push_back(NewRow());
  SetRowCount(5);
}

TStringGrid::~TStringGrid() = default;

QTableWidget* TStringGrid::Table() const { return static_cast<QTableWidget*>(Widget()); }

TStringGrid::TRow TStringGrid::NewRow() const {
  TRow row;
  row.Cells.resize(static_cast<std::size_t>(colCount_));
  row.Objects.resize(static_cast<std::size_t>(colCount_));
  return row;
}

bool TStringGrid::Holds(int col, int row) const { return col >= 0 && col < colCount_ && row >= 0 && row < RowCount(); }

// At least one column stays; objects in the columns cut off are destroyed.
void TStringGrid::SetColCount(int count) {
  colCount_ = std::max(count, 1);
  for (TRow& row : rows_) {
    row.Cells.resize(static_cast<std::size_t>(colCount_));
    row.Objects.resize(static_cast<std::size_t>(colCount_));
  }
  ShowAll();
}

void TStringGrid::SetRowCount(int count) {
  count = std::max(count, 1);
  if (count == RowCount()) return;
  const int oldCount = RowCount();
  rows_.resize(static_cast<std::size_t>(count));
  // resize makes rows without cells; NewRow gives them colCount_ cells, which Cells and ShowRow
  // index.
  for (int r = oldCount; r < count; ++r) rows_[static_cast<std::size_t>(r)] = NewRow();
  ShowAll();
  // Going from 5 rows to 3 with row 4 current asks for row 2. With only the titles left there is
  // no row to select, and row_ is left alone.
  if (row_ >= count && count > 1) ChangeRow(count - 1);
}

void TStringGrid::SetColWidth(int col, int width) { Table()->setColumnWidth(col, width); }

void TStringGrid::SetDefaultRowHeight(int height) {
  // The header's own minimum could otherwise keep small rows taller than asked.
  Table()->verticalHeader()->setMinimumSectionSize(1);
  Table()->verticalHeader()->setDefaultSectionSize(height);
  Table()->horizontalHeader()->setFixedHeight(height + 1);
}

const std::string& TStringGrid::Cells(int col, int row) const {
  // Static, because the caller receives a reference that must outlive the call.
  static const std::string empty;
  if (!Holds(col, row)) return empty;
  return rows_[static_cast<std::size_t>(row)].Cells[static_cast<std::size_t>(col)];
}

void TStringGrid::SetCells(int col, int row, std::string text) {
  // Stops a build with assertions; with NDEBUG the write is dropped and, in SetObjects, the object
  // passed in is destroyed.
  assert(Holds(col, row) && "cell outside the grid");
  if (!Holds(col, row)) return;
  rows_[static_cast<std::size_t>(row)].Cells[static_cast<std::size_t>(col)] = std::move(text);
  ShowRow(row);
}

TObject* TStringGrid::Objects(int col, int row) const {
  if (!Holds(col, row)) return nullptr;
  return rows_[static_cast<std::size_t>(row)].Objects[static_cast<std::size_t>(col)].get();
}

void TStringGrid::SetObjects(int col, int row, std::unique_ptr<TObject> object) {
  assert(Holds(col, row) && "cell outside the grid");
  if (!Holds(col, row)) return;
  rows_[static_cast<std::size_t>(row)].Objects[static_cast<std::size_t>(col)] = std::move(object);
}

// Ownership passes to the caller and the cell is left with null.
std::unique_ptr<TObject> TStringGrid::TakeObjects(int col, int row) {
  if (!Holds(col, row)) return nullptr;
  return std::move(rows_[static_cast<std::size_t>(row)].Objects[static_cast<std::size_t>(col)]);
}

void TStringGrid::SetRow(int row) {
  if (row < 1 || row >= RowCount()) return;
  ChangeRow(row);
}

void TStringGrid::MoveRow(int from, int to) {
  if (from < 0 || to < 0 || from >= RowCount() || to >= RowCount() || from == to) return;
  TRow moving = std::move(rows_[static_cast<std::size_t>(from)]);
  rows_.erase(rows_.begin() + from);
  // The index counts after the removal, so it is the final position: moving 1 to 3 turns rows 0 1
  // 2 3 4 into 0 2 3 1 4.
  rows_.insert(rows_.begin() + to, std::move(moving));
  ShowAll();
}

void TStringGrid::DeleteRow(int row) {
  if (row < 1 || row >= RowCount()) return;
  // The row goes last, then the shrink drops it: deleting 2 of 5 rows makes 3 and 4 the new 2 and
  // 3. For the last row MoveRow does nothing.
  MoveRow(row, RowCount() - 1);
  SetRowCount(RowCount() - 1);
}

void TStringGrid::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

// The handler runs while row_ still holds the old row. After a refusal, ShowCurrentRow puts the
// highlight back on that row, since a click has already moved it in the table.
void TStringGrid::ChangeRow(int row) {
  if (row != row_) {
    bool canSelect = true;
    if (OnSelectCell) OnSelectCell(this, col_, row, canSelect);
    if (canSelect) row_ = row;
  }
  ShowCurrentRow();
}

void TStringGrid::ShowRow(int row) {
  showing_ = true;
  QTableWidget* table = Table();
  for (int c = 0; c < colCount_; ++c) {
    const QString text = CellText(Cells(c, row));
    if (row == 0) {
      // The table takes ownership of header items and cell items.
      table->setHorizontalHeaderItem(c, new QTableWidgetItem(text));
      continue;
    }
    QTableWidgetItem* item = table->item(row - 1, c);
    if (!item) {
      item = new QTableWidgetItem();
      table->setItem(row - 1, c, item);
    }
    item->setText(text);
  }
  showing_ = false;
}

void TStringGrid::ShowAll() {
  showing_ = true;
  Table()->setColumnCount(colCount_);
  Table()->setRowCount(RowCount() - 1);
  // Cleared here because ShowRow and ShowCurrentRow set and clear the flag themselves, without
  // restoring an earlier value.
  showing_ = false;
  for (int r = 0; r < RowCount(); ++r) ShowRow(r);
  ShowCurrentRow();
}

void TStringGrid::ShowCurrentRow() {
  showing_ = true;
  // Setting the cell emits currentCellChanged, which would re-enter ChangeRow without the flag.
  // The range check skips a grid that has only titles, or a row_ past the end while SetRowCount
  // shrinks.
  if (row_ >= 1 && row_ < RowCount()) Table()->setCurrentCell(row_ - 1, col_);
  showing_ = false;
}
