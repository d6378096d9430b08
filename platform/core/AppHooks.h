#pragma once
// What code without a display may ask of the running application: let it process its
// pending messages, and show the hourglass. Both do nothing until the UI layer installs
// the real ones.
#include <functional>

enum class TCursor { crDefault, crHourGlass };

namespace AppHooks {

void ProcessMessages();
void SetCursor(TCursor cursor);
TCursor Cursor();

void InstallProcessMessages(std::function<void()> hook);
void InstallSetCursor(std::function<void(TCursor)> hook);

}  // namespace AppHooks
