// Replacing a file whole through a temporary file beside it.
#include <csignal>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include "platform/core/AtomicWrite.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"

namespace {

int FilesIn(const std::string& folder) {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
  return count;
}

// Only EInOutError is turned into text; any other exception passes through and fails the calling
// test.
std::string ErrorOf(const std::string& path, const std::string& bytes) {
  try {
    WriteFileAtomically(path, bytes);
  } catch (const EInOutError& e) {
    return e.Message();
  }
  return "no error";
}

// The largest file this process may write, for as long as the object lives; a write
// past it fails with an error instead of the signal.
class TFileSizeLimit {
public:
  explicit TFileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    // The signal is ignored before the limit drops, because its default action would end the whole
    // test process.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    // Only the soft limit is lowered; the hard one stays as saved, so an ordinary process can
    // raise the soft one again in the destructor.
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~TFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }

private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

}  // namespace

TEST(AtomicWrite, CreatesOrReplacesTheFileAndLeavesNothingElse) {
  TPrivateFolder folder("atomic-");
  const std::string path = folder.Path() + "card.wev";
  WriteFileAtomically(path, "first\r\n");
  EXPECT_EQ(ReadWholeFile(path), "first\r\n");
  ::chmod(path.c_str(), 0640);
  WriteFileAtomically(path, "second");
  EXPECT_EQ(ReadWholeFile(path), "second");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask drops the file type bits. A replacement is a new file, so the 0640 given to the old
  // one has to be carried over to it.
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  WriteFileAtomically(path, "");
  EXPECT_EQ(ReadWholeFile(path), "");
  EXPECT_EQ(FilesIn(folder.Path()), 1);
}

TEST(AtomicWrite, FailedWriteLeavesTheOldFileAndNoTemporary) {
  TPrivateFolder folder("atomic-");
  const std::string path = folder.Path() + "card.wev";
  WriteFileAtomically(path, "good\r\n");
  {
    // The inner block ends the limit before the file is read back; 10000 bytes against 4096 make
    // the write fail.
    TFileSizeLimit limit(4096);
    EXPECT_NE(ErrorOf(path, std::string(10000, 'x')), "no error");
  }
  EXPECT_EQ(ReadWholeFile(path), "good\r\n");
  EXPECT_EQ(FilesIn(folder.Path()), 1);
}

TEST(AtomicWrite, ErrorsOfTheFileSystem) {
  TPrivateFolder folder("atomic-");
  EXPECT_EQ(ErrorOf(folder.Path() + "missing/card.wev", "x"), "File not found");
  const std::string dir = folder.Path() + "taken";
  std::filesystem::create_directory(dir);
  EXPECT_EQ(ErrorOf(dir, "x"), "File access denied");  // a folder is not replaced
  EXPECT_TRUE(std::filesystem::is_directory(dir));
  // The one entry is the folder "taken" itself, so neither failed write left a temporary behind.
  EXPECT_EQ(FilesIn(folder.Path()), 1);
}

// Through a symbolic link the file it names is replaced and the link stays: an absolute
// or a relative link, a chain of two, and a link to a file not yet there (dangling).
TEST(AtomicWrite, ThroughALinkTheFileItNamesIsReplacedBesideItselfAndTheLinkStays) {
  namespace fs = std::filesystem;
  struct TCase {
    const char* Name;
    const char* Link;  // names real/card.wev as the link's text
    bool Chain;        // card.wev -> hop.wev -> real/card.wev
    bool Exists;       // real/card.wev is there before the write
  };
  const TCase cases[] = {
      {"absolute link", nullptr, false, true},
      {"relative link", "real/card.wev", false, true},
      {"chain of links", "real/card.wev", true, true},
      {"dangling link", "real/card.wev", false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TPrivateFolder folder("atomic-link-");
    const std::string real = folder.Path() + "real/card.wev";
    fs::create_directory(folder.Path() + "real");
    if (c.Exists) {
      WriteWholeFile(real, "old list");
      ::chmod(real.c_str(), 0640);
    }
    const std::string link = folder.Path() + "card.wev";
    const std::string text = c.Link ? c.Link : real;
    if (c.Chain) {
      fs::create_symlink(text, folder.Path() + "hop.wev");
      fs::create_symlink("hop.wev", link);
    } else {
      fs::create_symlink(text, link);
    }
    WriteFileAtomically(link, "new list");
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadWholeFile(real), "new list");
    EXPECT_EQ(FilesIn(folder.Path() + "real"), 1);  // no temporary left beside it
    struct stat st {};
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    if (c.Exists) {
      EXPECT_EQ(st.st_mode & 07777, 0640u);
    }
  }
}

TEST(AtomicWrite, LinksThatGoRoundInALoopAreAnErrorAndWriteNothing) {
  TPrivateFolder folder("atomic-loop-");
  std::filesystem::create_symlink("b.wev", folder.Path() + "a.wev");
  std::filesystem::create_symlink("a.wev", folder.Path() + "b.wev");
  EXPECT_EQ(ErrorOf(folder.Path() + "a.wev", "list"), "Too many levels of symbolic links");
  EXPECT_EQ(FilesIn(folder.Path()), 2);
}
