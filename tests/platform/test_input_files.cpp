// What the programs read as input files: only regular files. A FIFO, a device or a folder
// is refused before anything waits on it or reads it without end.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gif/GifUnit.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "platform/core/TextFile.h"
#include "platform/ui/Picture.h"

namespace {

// Opens the FIFO for writing after a while, so that an open that waits for a writer ends
// and the test fails instead of hanging.
class TFifoRescue {
public:
  explicit TFifoRescue(const std::string& path)
      : thread_([this, path] {
          // The wait ends early once done_ is set, and the path is then left alone; only after
          // three full seconds without it does the thread go on to open the FIFO.
          std::unique_lock lock(mutex_);
          if (done_changed_.wait_for(lock, std::chrono::seconds(3), [this] { return done_; })) return;
          // O_RDWR makes this end both reader and writer, so it needs no partner, and its arrival
          // as a writer releases an open blocked for reading. Without O_CREAT a missing path stays
          // missing.
          const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
          if (fd >= 0) ::close(fd);
        }) {}
  ~TFifoRescue() {
    {
      // The flag changes under the mutex so that the thread cannot find it false and then sleep
      // through the notification. The inner block frees the mutex before the join, because the
      // thread needs it to wake.
      const std::lock_guard lock(mutex_);
      done_ = true;
    }
    done_changed_.notify_all();
    thread_.join();
  }

private:
  std::mutex mutex_;
  std::condition_variable done_changed_;
  bool done_ = false;
  // Declared last, so that the mutex, condition and flag it uses exist before it starts.
  std::thread thread_;
};

// Only EInOutError becomes text; another exception passes through and fails the test. The rescue
// spans the call to open() and is joined on the way out.
std::string ErrorOf(const std::function<void()>& open, const std::string& path) {
  const TFifoRescue rescue(path);
  try {
    open();
  } catch (const EInOutError& e) {
    return e.Message();
  }
  return "no error";
}

}  // namespace

TEST(InputFiles, OnlyARegularFileIsOpenedByEveryReader) {
  TPrivateFolder folder("input-files-");
  const std::string fifo = folder.Path() + "list.wev";
  // Mode 0600 lets the owner read and write, so a refusal comes from the kind of file and not from
  // its permissions.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string regular = folder.Path() + "real.wev";
  WriteWholeFile(regular, "Pause\r\n3\r\n");
  std::filesystem::create_symlink(regular, folder.Path() + "to-regular.wev");
  std::filesystem::create_symlink(fifo, folder.Path() + "to-fifo.wev");

  const struct {
    const char* Name;
    std::function<void(const std::string&)> Open;
  } readers[] = {
      {"text file", [](const std::string& p) { TTextFile::Open(p); }},
      {"byte file", [](const std::string& p) { TByteFileReader reader(p); }},
      {"whole file", [](const std::string& p) { ReadWholeFile(p); }},
      {"copy", [&](const std::string& p) { CopyFile(p, folder.Path() + "copy"); }},
  };
  const struct {
    std::string Path;
    const char* Message;
  } inputs[] = {
      {fifo, "File access denied"},
      {folder.Path() + "to-fifo.wev", "File access denied"},
      {"/dev/zero", "File access denied"},
      {"/dev/null", "File access denied"},
      {folder.Path(), "File access denied"},
      {folder.Path() + "missing.wev", "File not found"},
      {regular, "no error"},
      {folder.Path() + "to-regular.wev", "no error"},
  };
  for (const auto& reader : readers)
    for (const auto& input : inputs)
      EXPECT_EQ(ErrorOf([&] { reader.Open(input.Path); }, input.Path), input.Message)
          << reader.Name << ": " << input.Path;
  // The copy reader's last input is the link to the regular file, so this content was copied
  // through the link.
  EXPECT_EQ(ReadWholeFile(folder.Path() + "copy"), "Pause\r\n3\r\n");
}

TEST(InputFiles, PicturesAreReadOnlyFromRegularFiles) {
  TPrivateFolder folder("input-pictures-");
  const struct {
    const char* Name;
    std::function<void(const std::string&)> Load;
  } loaders[] = {
      {"back.bmp", [](const std::string& p) { LoadPictureFile(p); }},
      {"back.ico", [](const std::string& p) { LoadPictureFile(p); }},
      {"back.gif", [](const std::string& p) { TGifFile().LoadFromFile(p); }},
  };
  for (const auto& loader : loaders) {
    const std::string fifo = folder.Path() + loader.Name;
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(ErrorOf([&] { loader.Load(fifo); }, fifo), "File access denied") << loader.Name;
  }
}
