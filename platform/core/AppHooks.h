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

// Whether a termination signal has come. The signal handler sets it; long work that runs
// outside the message loop looks at it between its steps and undoes what it wrote.
bool TerminationPending();
// Safe to call from a signal handler.
void SetTerminationPending(bool pending);

}  // namespace AppHooks

// The hourglass while the object lives; the default cursor afterwards, also when an
// exception leaves the scope.
class THourGlass {
public:
  THourGlass() { AppHooks::SetCursor(TCursor::crHourGlass); }
  ~THourGlass() { AppHooks::SetCursor(TCursor::crDefault); }
  THourGlass(const THourGlass&) = delete;
  THourGlass& operator=(const THourGlass&) = delete;
};
