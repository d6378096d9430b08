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

// A termination asked for (SIGTERM, SIGINT, SIGHUP): the signal handler notes it, and long
// work that runs outside the message loop looks at it between its steps, so that the
// close it waits for is not held up. RequestTermination is safe in a signal handler.
void RequestTermination();
bool TerminationPending();
void ClearTerminationRequest();
// Raises EAbort when a termination is pending: the work is given up, each owner undoing
// what it wrote as the exception passes, and nothing is shown for it.
void CheckTermination();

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
