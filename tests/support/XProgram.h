#pragma once
// A program of the tests' own on a private X server, as a process of its own: Qt draws
// through xcb there, and it is killed if a test leaves it running.
#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

#include "support/X11Session.h"

class TXProgram {
public:
  // Runs argv (argv[0] a path) on x; each NAME=value of extraEnv replaces the caller's
  // NAME. Raises std::runtime_error when the program cannot start.
  TXProgram(const TXvfb& x, const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {});
  ~TXProgram();
  TXProgram(const TXProgram&) = delete;
  TXProgram& operator=(const TXProgram&) = delete;

  pid_t Pid() const { return pid_; }
  bool Running();
  // SIGTERM closes the main window the normal way; whether the program ended within timeout.
  bool Stop(std::chrono::milliseconds timeout);
  // Whether it has ended with code 0.
  bool EndedWell() const { return endedWell_; }

private:
  pid_t pid_ = -1;
  bool reaped_ = false;
  bool endedWell_ = false;
};
