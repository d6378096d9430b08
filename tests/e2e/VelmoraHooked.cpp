// Velmora as it ships, with hooks for the tests that drive the real program: the event
// rows given on the command line are in the list when it starts, and when it ends every
// "Text" row's text picture and position, and every row's cells, are written into a
// folder. Every message box is shown as it is and its text added to <folder>boxes.txt
// when it appears. Once the message loop runs, File, Open answers its dialog with
// $VELMORA_HOOKED_OPEN, or Build Card with $VELMORA_HOOKED_BUILD, when set; with
// $VELMORA_HOOKED_QUIT set the main window is closed after it.
//
//   velmora_hooked <folder> <kind|data|transition|timing>...
#include <cstdlib>
#include <fstream>
#include <string>

#include <QTimer>

#include "authoring/Program.h"
#include "authoring/Text.h"
#include "authoring/menu.h"
#include "gif/GifUnit.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"

namespace {

authoring::TEventCells CellsOf(const std::string& row) {
  std::string cells[4];
  int column = 0;
  for (const char c : row) {
    if (c == '|' && column < 3)
      ++column;
    else
      cells[column] += c;
  }
  return {cells[0], cells[1], cells[2], cells[3]};
}

void AppendRows(int argc, char** argv) {
  authoring::TEventList& list = authoring::Form1->EventList;
  for (int i = 2; i < argc; ++i) {
    list.EditMode = false;
    list.EditRow = list.RowCount() - 1;
    list.PlaceRow(CellsOf(argv[i]));
  }
}

// Texte<row>.gif, and Texte<row>.txt with the placement's X and Y.
void WriteTextPictures(const std::string& folder) {
  using namespace authoring;
  const TEventList& list = Form1->EventList;
  for (int row = 1; row < list.RowCount(); ++row) {
    auto* picture = dynamic_cast<TGifFile*>(list.Object(TColumn::Data, row));
    auto* placement = dynamic_cast<TDataTexte*>(list.Object(TColumn::Kind, row));
    if (list.Cell(TColumn::Kind, row) != Kind::Text || !picture || !placement) continue;
    const std::string name = folder + "Texte" + std::to_string(row);
    picture->SaveToFile(name + ".gif");
    std::ofstream(name + ".txt") << placement->X << ' ' << placement->Y << '\n';
  }
}

// rows.txt: one line per row, its four cells joined by "|", each CR as the two characters \r.
void WriteRows(const std::string& folder) {
  using namespace authoring;
  const TEventList& list = Form1->EventList;
  std::ofstream out(folder + "rows.txt", std::ios::binary);
  for (int row = 0; row < list.RowCount(); ++row) {
    std::string line;
    for (TColumn column : {TColumn::Kind, TColumn::Data, TColumn::Transition, TColumn::Timing}) {
      if (column != TColumn::Kind) line += '|';
      for (const char c : list.Cell(column, row)) line += c == '\r' ? std::string("\\r") : std::string(1, c);
    }
    out << line << '\n';
  }
}

std::string boxesFile;

int ShowAndNote(const TMessageBox& box) {
  {
    std::ofstream out(boxesFile, std::ios::app | std::ios::binary);
    out << box.Text << '\n';
  }
  SetMessageBoxHandler(nullptr);
  const int answer = ShowMessageBox(box);
  SetMessageBoxHandler(ShowAndNote);
  return answer;
}

// The file dialog answered with path; then the menu entry or button chosen.
void ChooseLater(const char* path, TMenuItem* item, TButton* button) {
  if (!path || !*path) return;
  const std::string name = path;
  SetFileDialogHandler([name](TFileDialogRequest& request) {
    request.FileName = name;
    return true;
  });
  QTimer::singleShot(0, [item, button] {
    RunHandler([item, button] { item ? item->Click() : button->Click(); });
    if (std::getenv("VELMORA_HOOKED_QUIT")) authoring::Form1->Close();
  });
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  TApplication app(argv[0]);
  authoring::SetUpApplication(app);
  app.CloseMainFormOnSignals();
  authoring::CreateForms(app);
  AppendRows(argc, argv);
  boxesFile = std::string(argv[1]) + "boxes.txt";
  SetMessageBoxHandler(ShowAndNote);
  ChooseLater(std::getenv("VELMORA_HOOKED_OPEN"), &authoring::Form1->Openscript1, nullptr);
  ChooseLater(std::getenv("VELMORA_HOOKED_BUILD"), nullptr, &authoring::Form1->Button3);
  app.Run();
  WriteTextPictures(argv[1]);
  WriteRows(argv[1]);
  return 0;
}
