// Velmora, the authoring program.
#include "authoring/Program.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  // The program has no command-line option: Qt sees its name only, so that none of Qt's
  // own options changes what it does.
  int qtArgc = argc > 0 ? 1 : 0;
  char* qtArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
  TApplication app(qtArgc, qtArgv);
  authoring::SetUpApplication(app);
  app.CloseMainFormOnSignals();
  authoring::CreateForms(app);
  app.Run();
  return 0;
}
