#pragma once
// velmora_hooked (Velmora with the tests' hooks) run offscreen as a process of its own,
// with TMPDIR set so that its work folder can be found there.
#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

class THookedVelmora {
public:
  using Duration = std::chrono::milliseconds;

  // folder ends in "/" and receives what the hooks write; environment holds further
  // NAME=value entries (VELMORA_HOOKED_OPEN, VELMORA_HOOKED_BUILD).
  THookedVelmora(const std::string& folder, const std::string& tmpDir, const std::vector<std::string>& rows,
                 const std::vector<std::string>& environment);
  ~THookedVelmora();  // kills the program if it still runs
  THookedVelmora(const THookedVelmora&) = delete;
  THookedVelmora& operator=(const THookedVelmora&) = delete;

  pid_t Pid() const { return pid_; }
  bool Running();
  // Sends signal; true when the program ended, with exit code 0, within timeout.
  // Elapsed() then tells how long it took.
  bool StopWith(int signal, Duration timeout);
  // Waits for the program to end by itself.
  bool WaitForExit(Duration timeout);
  Duration Elapsed() const { return elapsed_; }

  // The work folders under tmpDir (Velmora's prefix), ending in "/".
  std::vector<std::string> WorkFolders() const;
  // The message box texts noted so far, one per line.
  std::string Boxes() const;
  // The rows' cells as written when the program ended (rows.txt).
  std::string Rows() const;

private:
  std::string folder_;
  std::string tmpDir_;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
  Duration elapsed_{0};
};
