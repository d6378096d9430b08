// The card player: every card executable is a copy of this program with its card appended.
#include "platform/ui/Forms.h"
#include "player/Unit1.h"

int main(int argc, char** argv) {
  TApplication app(argc > 0 ? argv[0] : nullptr);
  app.Title = "Zandrel";
  // Before the window is made, so that a signal during the extraction still closes it
  // the normal way and deletes what was written.
  app.CloseMainFormOnSignals();
  app.CreateForm<TForm1>();
  app.Run();
  return 0;
}
