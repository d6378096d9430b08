#pragma once
// The authoring program's start-up, shared by main and the tests: the application's title
// and help file, then every window, created in its order; only the main window is shown.
class TApplication;

namespace authoring {

void SetUpApplication(TApplication& app);
void CreateForms(TApplication& app);

}  // namespace authoring
