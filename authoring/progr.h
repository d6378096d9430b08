#pragma once
// The progress window: what a build is doing, and how far it has come. Hidden between
// builds; it has no border icons, so the user cannot close it while a build runs.
#include <string>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace authoring {

class TForm9 : public TForm {
public:
  TForm9();
  ~TForm9() override;

  TLabel Label1;
  TProgressBar ProgressBar1;

  void Progresse(int Value);
  // Each CR in S starts a new line of the label.
  void Labl(const std::string& S);
};

extern TForm9* Form9;

}  // namespace authoring
