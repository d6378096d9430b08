/*
 * Gives the application its title and help file and creates its windows. The windows reach one
 * another through global pointers such as Form1 and Form3, so they must exist before a handler
 * uses them.
 */
#include "authoring/Program.h"

#include "authoring/Music.h"
#include "authoring/OpenWin.h"
#include "authoring/Pause.h"
#include "authoring/Previews.h"
#include "authoring/RestBack.h"
#include "authoring/Sound2.h"
#include "authoring/SubMenu.h"
#include "authoring/Text.h"
#include "authoring/background.h"
#include "authoring/menu.h"
#include "authoring/progr.h"
#include "platform/ui/Forms.h"

namespace authoring {

void SetUpApplication(TApplication& app) {
  app.Title = "WEV Velmora";
  app.HelpFile = "WEV Help.hlp";
}

void CreateForms(TApplication& app) {
  // Created first because the first form created becomes the application's main form.
  app.CreateForm<TForm1>();
  app.CreateForm<TForm2>();
  app.CreateForm<TForm3>();
  app.CreateForm<TForm5>();
  app.CreateForm<TForm7>();
  app.CreateForm<TForm8>();
  app.CreateForm<TForm9>();
  app.CreateForm<TForm10>();
  app.CreateForm<TForm4>();
  app.CreateForm<TForm6>();
  app.CreateForm<TForm12>();
}

}  // namespace authoring
