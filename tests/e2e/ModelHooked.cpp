// The player as it ships, with one hook for the end-to-end tests: when
// ZANDREL_FINISHED_PICTURE names a file, the card writes its final picture there
// (support/FinishedPicture.h). The test cards are made from this build.
#include <cstdlib>

#include "platform/ui/Forms.h"
#include "player/Unit1.h"
#include "support/FinishedPicture.h"

int main(int argc, char** argv) {
  TApplication app(argc > 0 ? argv[0] : nullptr);
  app.Title = "Zandrel";
  app.CloseMainFormOnSignals();
  TForm1& form = app.CreateForm<TForm1>();
  const char* picture = std::getenv(FinishedPictureVariable);
  if (picture && *picture) WatchFinishedPicture(form, picture);
  app.Run();
  return 0;
}
