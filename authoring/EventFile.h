#pragma once
// The event list file (".wev"): one record per event, a keyword line followed by the
// event's values, every line ending in CR LF. It keeps what the rows show and each text's
// placement, not the text pictures: opening a file makes those again from their
// backgrounds with the placement window's capture.
//
// The main window's handlers TForm1::Savescript1Click and TForm1::Openscript1Click are
// defined in this unit.
#include <memory>
#include <string>

#include "authoring/EventList.h"
#include "authoring/Text.h"

class TTextFile;

namespace authoring {

// The file's bytes for the list's event rows from the top; the titles and the empty last
// row give no record.
std::string EventFileText(const TEventList& list);

// One record as read: its row's four cells and, for a "Text" record, its placement.
struct TEventRecord {
  TEventCells Cells;
  std::unique_ptr<TDataTexte> Placement;
};

// Reads the next record. A keyword line that names no kind (compared whole and exactly)
// gives an empty record, and no further line is read for it. Raises EInOutError
// "Invalid numeric input" at a number line that holds no number and at a font size
// outside 1 to 1638 points.
TEventRecord ReadEventRecord(TTextFile& file);

}  // namespace authoring
