// Velmora, the authoring program.
#include "authoring/Program.h"
#include "platform/ui/Forms.h"

int main(int argc, char** argv) {
  TApplication app(argc > 0 ? argv[0] : nullptr);
  authoring::SetUpApplication(app);
  app.CloseMainFormOnSignals();
  authoring::CreateForms(app);
  app.Run();
  return 0;
}
