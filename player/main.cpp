// The card player: every card executable is a copy of this program with its card appended.
#include "platform/ui/Forms.h"
#include "player/Unit1.h"

int main(int argc, char** argv) {
  // A card has no command-line option: Qt sees the program's name only, so that none of
  // its own options changes how the card plays.
  int qtArgc = argc > 0 ? 1 : 0;
  char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
  TApplication app(qtArgc, qtArgv);
  app.Title = "Zandrel";
  // Before the window is made, so that a signal during the extraction still closes it
  // the normal way and deletes what was written.
  app.CloseMainFormOnSignals();
  app.CreateForm<TForm1>();
  app.Run();
  return 0;
}
