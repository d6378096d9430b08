#pragma once
// Cards made for tests: the bytes of a card from any template, a card file made from the
// real built player, and a card run as a process of its own.
#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

struct TCardFile {
  std::string Name;
  std::string Bytes;
};

// The test build of the player (model_hooked, beside the test programs, with model.ex_
// a copy of it there): the template of the test cards. It plays as the shipped player
// and can write a card's final picture (support/FinishedPicture.h).
std::string PlayerPath();
// The player as it ships (VELMORA_BIN_DIR/model).
std::string ShippedPlayerPath();

// templateBytes, then the card index listing files in order, then their bytes back to back.
std::string CardBytes(const std::string& templateBytes, const std::vector<TCardFile>& files);

// Writes a card of the player at templatePath (mode 0755): files in order, then
// "script.txt" holding script, always last as Build Card lists it.
void MakeCard(const std::string& path, const std::vector<TCardFile>& files, const std::string& script,
              const std::string& templatePath = PlayerPath());

// A card (or another program) running as a process of its own, with TMPDIR set to tmpDir
// so that its private folder can be found there. The destructor kills it if it still runs.
class TRunningCard {
public:
  using Duration = std::chrono::milliseconds;
  static constexpr Duration DefaultTimeout{15000};

  // folderPrefix: how the private folder's name begins (the player's by default);
  // arguments follow the program's name on its command line.
  TRunningCard(const std::string& cardPath, const std::string& tmpDir, std::string folderPrefix = {},
               const std::vector<std::string>& arguments = {});
  ~TRunningCard();
  TRunningCard(const TRunningCard&) = delete;
  TRunningCard& operator=(const TRunningCard&) = delete;

  pid_t Pid() const { return pid_; }
  // The private folder that the card made under tmpDir (ending in "/"), once it is
  // there; empty when none appeared in time.
  std::string PrivateFolder(Duration timeout = DefaultTimeout);
  // Waits until every file stands in the private folder with exactly its bytes.
  bool WaitForFiles(const std::vector<TCardFile>& files, Duration timeout = DefaultTimeout);
  bool Running();
  // Sends signal and waits for the card to end; true when it ended with exit code 0.
  bool StopWith(int signal, Duration timeout = DefaultTimeout);

private:
  std::string tmpDir_;
  std::string folderPrefix_;
  std::vector<std::string> foldersBefore_;
  std::string folder_;
  pid_t pid_ = -1;
  bool reaped_ = false;
  int status_ = 0;
};
