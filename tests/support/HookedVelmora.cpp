/*
 * Starts the hooked program as a child process with an adjusted environment, then polls it until
 * it ends or a time limit passes. Running does the polling and collects the exit status, which
 * WaitForExit then judges; StopWith only adds a signal in front of that. The remaining methods
 * read what the program leaves on disk.
 */
#include "support/HookedVelmora.h"

#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include "authoring/menu.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"

extern char** environ;

namespace fs = std::filesystem;

THookedVelmora::THookedVelmora(const std::string& folder, const std::string& tmpDir,
                               const std::vector<std::string>& rows, const std::vector<std::string>& environment)
    : folder_(folder), tmpDir_(tmpDir) {
  // Inherited TMPDIR and VELMORA_HOOKED_ entries are dropped, so the child sees only the values
  // given to this constructor.
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (entry.rfind("TMPDIR=", 0) != 0 && entry.rfind("VELMORA_HOOKED_", 0) != 0) env.push_back(entry);
  }
  env.push_back("TMPDIR=" + tmpDir);
  env.insert(env.end(), environment.begin(), environment.end());
  // These pointers lead into the strings of env, which must not change from here until the spawn.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args{std::string(VELMORA_BIN_DIR) + "/../tests/velmora_hooked", folder};
  args.insert(args.end(), rows.begin(), rows.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
    throw std::runtime_error("cannot start " + args[0]);
}

THookedVelmora::~THookedVelmora() {
  if (Running()) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status_, 0);
  }
}

// waitpid gives 0 while the child runs. Any other result sets reaped_, after which the pid is not
// waited for or signalled again, since the system may reuse it.
bool THookedVelmora::Running() {
  if (reaped_) return false;
  if (::waitpid(pid_, &status_, WNOHANG) == 0) return true;
  reaped_ = true;
  return false;
}

bool THookedVelmora::WaitForExit(Duration timeout) {
  const auto start = std::chrono::steady_clock::now();
  bool ended = true;
  // On a timeout the loop ends with ended false and the program is left running. A program killed
  // by a signal also gives false, because WIFEXITED does not hold for it.
  while (ended && Running()) {
    ended = std::chrono::steady_clock::now() - start <= timeout;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  elapsed_ = std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - start);
  return ended && WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
}

bool THookedVelmora::StopWith(int signal, Duration timeout) {
  if (Running()) ::kill(pid_, signal);
  return WaitForExit(timeout);
}

std::vector<std::string> THookedVelmora::WorkFolders() const {
  std::vector<std::string> folders;
  std::error_code ec;
  // With ec given, a folder that cannot be opened yields an empty list and no exception.
  for (const auto& entry : fs::directory_iterator(tmpDir_, ec))
    if (entry.path().filename().string().rfind(authoring::TForm1::WorkFolderPrefix, 0) == 0)
      folders.push_back(entry.path().string() + "/");
  return folders;
}

std::string THookedVelmora::Boxes() const {
  return FileExists(folder_ + "boxes.txt") ? ReadWholeFile(folder_ + "boxes.txt") : std::string();
}

std::string THookedVelmora::Rows() const {
  return FileExists(folder_ + "rows.txt") ? ReadWholeFile(folder_ + "rows.txt") : std::string();
}
