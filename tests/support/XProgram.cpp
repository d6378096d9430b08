/*
 * Spawns a child process with an edited copy of the caller's environment and follows it until it
 * is reaped. Running() polls without blocking and records the end; Stop() repeats it after
 * SIGTERM, and the destructor asks it whether to kill. The exit result is therefore known only
 * once a Running() call has seen the end.
 */
#include "support/XProgram.h"

#include <algorithm>
#include <stdexcept>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include "support/Waiting.h"

extern char** environ;

namespace {

// Keeps the "=", so "DISPLAY=:5" gives "DISPLAY=", which does not match an entry like DISPLAY_X=1.
std::string NameOf(const std::string& entry) { return entry.substr(0, entry.find('=') + 1); }

// The caller's environment with the entries of replaced put in place of theirs.
std::vector<std::string> EnvironmentWith(const std::vector<std::string>& replaced) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const bool replace = std::any_of(replaced.begin(), replaced.end(),
                                     [&](const std::string& r) { return entry.starts_with(NameOf(r)); });
    if (!replace) env.push_back(entry);
  }
  env.insert(env.end(), replaced.begin(), replaced.end());
  return env;
}

}  // namespace

TXProgram::TXProgram(const TXvfb& x, const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
  std::vector<std::string> replaced = {"DISPLAY=" + x.Display(), "QT_QPA_PLATFORM=xcb"};
  replaced.insert(replaced.end(), extraEnv.begin(), extraEnv.end());
  std::vector<std::string> env = EnvironmentWith(replaced), args = argv;
  // These pointers refer into args and env, so neither may change before the spawn.
  std::vector<char*> a, e;
  for (std::string& s : args) a.push_back(s.data());
  a.push_back(nullptr);
  for (std::string& s : env) e.push_back(s.data());
  e.push_back(nullptr);
  if (args.empty() || ::posix_spawn(&pid_, a[0], nullptr, nullptr, a.data(), e.data()) != 0)
    throw std::runtime_error("cannot start " + (args.empty() ? std::string() : args[0]));
}

TXProgram::~TXProgram() {
  if (Running()) ::kill(pid_, SIGKILL);
  // Blocks until the killed child is reaped, so no zombie stays behind.
  if (!reaped_) ::waitpid(pid_, nullptr, 0);
}

bool TXProgram::Running() {
  if (reaped_) return false;
  int status = 0;
  const pid_t got = ::waitpid(pid_, &status, WNOHANG);
  if (got == 0) return true;
  // The status can be collected only once; a waitpid error also counts as ended, but not well.
  reaped_ = true;
  endedWell_ = got == pid_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return false;
}

bool TXProgram::Stop(std::chrono::milliseconds timeout) {
  ::kill(pid_, SIGTERM);
  return WaitFor([&] { return !Running(); }, timeout);
}
