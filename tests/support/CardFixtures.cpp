#include "support/CardFixtures.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "authoring/CardWriter.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "player/Unit1.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

std::vector<std::string> CardFolders(const std::string& dir, const std::string& prefix) {
  std::vector<std::string> folders;
  std::error_code ec;
  // A directory that cannot be opened sets ec and gives an empty list instead of an exception.
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory() && name.rfind(prefix, 0) == 0)
      folders.push_back(entry.path().string() + "/");
  }
  return folders;
}

template <class Condition>
bool WaitUntil(Condition condition, TRunningCard::Duration timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before the clock, so one that already holds succeeds even with a
  // timeout of zero.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace

std::string PlayerPath() { return std::string(VELMORA_TESTS_BIN_DIR) + "/model_hooked"; }
std::string ShippedPlayerPath() { return std::string(VELMORA_BIN_DIR) + "/model"; }

std::string CardBytes(const std::string& templateBytes, const std::vector<TCardFile>& files) {
  std::vector<TListedFile> listed;
  // The index gets names and sizes only, so the bytes below must follow in the same order.
  for (const TCardFile& file : files) listed.push_back({file.Name, file.Bytes.size()});
  std::string bytes = templateBytes + CardIndexText(listed);
  for (const TCardFile& file : files) bytes += file.Bytes;
  return bytes;
}

void MakeCard(const std::string& path, const std::vector<TCardFile>& files, const std::string& script,
              const std::string& templatePath) {
  std::vector<TCardFile> listed = files;
  listed.push_back({ScriptFileName, script});
  TCardExecutableWriter card(path);
  card.AppendBytes(CardBytes(ReadWholeFile(templatePath), listed));
  card.Close();
}

TRunningCard::TRunningCard(const std::string& cardPath, const std::string& tmpDir, std::string folderPrefix,
                           const std::vector<std::string>& arguments)
    : tmpDir_(tmpDir),
      folderPrefix_(folderPrefix.empty() ? TForm1::TempFolderPrefix : std::move(folderPrefix)),
      foldersBefore_(CardFolders(tmpDir, folderPrefix_)) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("TMPDIR=", 0) != 0) env.emplace_back(*e);
  env.push_back("TMPDIR=" + tmpDir);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> words = {cardPath};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  if (::posix_spawn(&pid_, cardPath.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
    throw std::runtime_error("cannot start " + cardPath);
}

TRunningCard::~TRunningCard() {
  if (Running()) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, &status_, 0);
  }
}

std::string TRunningCard::PrivateFolder(Duration timeout) {
  if (!folder_.empty()) return folder_;
  WaitUntil(
      [&] {
        // The first folder missing from the earlier snapshot is kept in folder_, and later calls
        // return it at once.
        for (const std::string& folder : CardFolders(tmpDir_, folderPrefix_))
          if (std::find(foldersBefore_.begin(), foldersBefore_.end(), folder) == foldersBefore_.end()) {
            folder_ = folder;
            return true;
          }
        return false;
      },
      timeout);
  return folder_;
}

bool TRunningCard::WaitForFiles(const std::vector<TCardFile>& files, Duration timeout) {
  const std::string folder = PrivateFolder(timeout);
  if (folder.empty()) return false;
  return WaitUntil(
      [&] {
        return std::all_of(files.begin(), files.end(), [&](const TCardFile& file) {
          return FileExists(folder + file.Name) && ReadWholeFile(folder + file.Name) == file.Bytes;
        });
      },
      timeout);
}

bool TRunningCard::Running() {
  // A child can be reaped only once, so after that the stored status_ has to serve.
  if (reaped_) return false;
  const pid_t result = ::waitpid(pid_, &status_, WNOHANG);
  if (result == 0) return true;
  reaped_ = true;
  return false;
}

// A card that has already ended gets no signal, and its stored status is judged. Death by the
// signal itself gives false; only a normal exit with code 0 gives true.
bool TRunningCard::StopWith(int signal, Duration timeout) {
  if (Running()) ::kill(pid_, signal);
  if (!WaitUntil([&] { return !Running(); }, timeout)) return false;
  return WIFEXITED(status_) && WEXITSTATUS(status_) == 0;
}
