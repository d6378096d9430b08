// Velmora as it ships, with two hooks for the tests that drive it in a real X window:
// the event rows given on the command line are in the list when it starts, and when it
// ends every "Text" row's text picture and position are written into a folder.
//
//   velmora_hooked <folder> <kind|data|transition|timing>...
#include <fstream>
#include <string>

#include "authoring/Program.h"
#include "authoring/Text.h"
#include "authoring/menu.h"
#include "gif/GifUnit.h"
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  TApplication app(argv[0]);
  authoring::SetUpApplication(app);
  app.CloseMainFormOnSignals();
  authoring::CreateForms(app);
  AppendRows(argc, argv);
  app.Run();
  WriteTextPictures(argv[1]);
  return 0;
}
