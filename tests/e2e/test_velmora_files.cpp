// Velmora as a program of its own, reading what the user names: anything but a regular
// file is refused without a hang, and a signal ends the program within a second even in
// the middle of a long Open or Build Card, its work folder with it.
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "support/HookedVelmora.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// A signal must end the program within a second; the test allows for a loaded machine.
constexpr std::chrono::milliseconds kEndBound = 3000ms;

const std::vector<std::string> kRows = {"Pause|None|None|4", "Music|/m/a.mid|None|None"};

std::string RowsText(const std::vector<std::string>& rows) {
  std::string text = "Effects Type|Data|Transition|Timing\nOpen window|None|Zoom|1\n";
  for (const std::string& row : rows) text += row + "\n";
  return text + "|||\n";
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

long ResidentKiB(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return 0;
}

// A 35-byte GIF of 8192 x 8192 pixels: clear, one pixel, end; the rest of the picture is 0.
std::string HugeGif() {
  const unsigned char bytes[] = {'G', 'I', 'F', '8', '9', 'a', 0x00, 0x20, 0x00, 0x20, 0x80, 0, 0,
                                 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x2C, 0, 0, 0, 0, 0x00, 0x20, 0x00, 0x20, 0,
                                 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

std::string TextRecord(int i) {
  const std::string at = std::to_string(10 + 20 * i);
  std::string record;
  for (const std::string& line : {std::string("Text"), "Hello " + std::to_string(i) + "\r", std::string("Slide Up"),
                                  std::string("2"), at, at, std::string("255"), std::string("12"), std::string("Arial"),
                                  std::string("1"), std::string("0"), std::string("0"), std::string("0"),
                                  std::string("Center"), std::string("0")})
    record += line + "\r\n";
  return record;
}

class VelmoraFilesTest : public ::testing::Test {
protected:
  VelmoraFilesTest() {
    fs::create_directory(tmp.Path() + "runtime");
    fs::permissions(tmp.Path() + "runtime", fs::perms::owner_all);
    fs::create_directory(Tmp());
  }

  // TMPDIR of the program: nothing else lies in it.
  std::string Tmp() const { return tmp.Path() + "tmp/"; }
  std::string Hooks() const { return tmp.Path(); }
  std::vector<std::string> Environment(const std::string& hook, const std::string& path) const {
    return {hook + "=" + path, "XDG_RUNTIME_DIR=" + tmp.Path() + "runtime"};
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    WriteWholeFile(tmp.Path() + name, bytes);
    return tmp.Path() + name;
  }
  bool TmpIsEmpty() const { return fs::is_empty(Tmp()); }

  // Waits until a box with this text has appeared; the program is still running then.
  bool WaitForBox(THookedVelmora& velmora, const std::string& text) {
    return WaitUntil([&] { return velmora.Boxes().find(text + "\n") != std::string::npos; }, 10000ms) &&
           velmora.Running();
  }

  TPrivateFolder tmp{"velmora-files-e2e-"};
};

}  // namespace

// File, Open of a FIFO, a device and a folder: the runtime's error box, the list as it
// was, and SIGTERM still ends the program while the box is up.
TEST_F(VelmoraFilesTest, OpenRefusesWhatIsNoRegularFileAndTheListStaysAsItWas) {
  const std::string fifo = tmp.Path() + "list.wev";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The dialog gives a name without an extension ".wev": the device is reached by a link.
  const std::string device = tmp.Path() + "zero.wev";
  fs::create_symlink("/dev/zero", device);
  for (const std::string& path : {fifo, device, tmp.Path()}) {
    SCOPED_TRACE(path);
    DeleteFile(Hooks() + "boxes.txt");
    THookedVelmora velmora(Hooks(), Tmp(), kRows, Environment("VELMORA_HOOKED_OPEN", path));
    EXPECT_TRUE(WaitForBox(velmora, "File access denied"));
    EXPECT_FALSE(TmpIsEmpty());  // the work folder
    EXPECT_TRUE(velmora.StopWith(SIGTERM, kEndBound));
    std::cout << "[ SIGTERM to exit ] " << velmora.Elapsed().count() << " ms\n";
    EXPECT_EQ(velmora.Rows(), RowsText(kRows));
    EXPECT_TRUE(TmpIsEmpty());
  }
}

// An opened file that names a FIFO as its background: the picture is not found, and the
// program ends on a signal while that message is up.
TEST_F(VelmoraFilesTest, ABackgroundThatIsNoRegularFileIsNotFoundAndASignalEndsTheProgram) {
  const std::string fifo = tmp.Path() + "back.gif";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string card = Write("card.wev", "Background\r\n" + fifo + "\r\nBlinds\r\n1\r\n" + TextRecord(0));
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    DeleteFile(Hooks() + "boxes.txt");
    THookedVelmora velmora(Hooks(), Tmp(), kRows, Environment("VELMORA_HOOKED_OPEN", card));
    EXPECT_TRUE(WaitForBox(velmora, "The picture '" + fifo + "' has not been found."));
    EXPECT_TRUE(velmora.StopWith(signal, kEndBound));
    std::cout << "[ signal to exit ] " << velmora.Elapsed().count() << " ms\n";
    EXPECT_TRUE(TmpIsEmpty());
  }
}

// Opening a file of 21 texts over a 8192 x 8192 picture takes seconds: a signal in the
// middle of it ends the program at once, the list half read.
TEST_F(VelmoraFilesTest, ASignalInTheMiddleOfAnOpenEndsTheProgramWithinASecond) {
  const std::string picture = Write("huge.gif", HugeGif());
  std::string file = "Open window\r\nZoom\r\n1\r\nBackground\r\n" + picture + "\r\nBlinds\r\n3\r\n";
  for (int i = 0; i < 21; ++i) file += TextRecord(i);
  const std::string card = Write("huge.wev", file);
  THookedVelmora velmora(Hooks(), Tmp(), {}, Environment("VELMORA_HOOKED_OPEN", card));
  // The picture is in memory once the Open is under way.
  ASSERT_TRUE(WaitUntil([&] { return ResidentKiB(velmora.Pid()) > 200 * 1024 || !velmora.Running(); }, 20000ms));
  std::this_thread::sleep_for(500ms);
  ASSERT_TRUE(velmora.Running());
  EXPECT_TRUE(velmora.StopWith(SIGTERM, kEndBound));
  std::cout << "[ SIGTERM to exit ] " << velmora.Elapsed().count() << " ms\n";
  const std::string rows = velmora.Rows();
  EXPECT_LT(std::count(rows.begin(), rows.end(), '\n'), 2 + 21 + 1) << "the Open had ended before the signal";
  EXPECT_TRUE(TmpIsEmpty());
}

// Build Card over large pictures takes seconds: a signal in the middle of it ends the
// program at once, with no card and no temporary card beside its path.
TEST_F(VelmoraFilesTest, ASignalInTheMiddleOfABuildEndsTheProgramWithinASecond) {
  const std::string picture = Write("huge.gif", HugeGif());
  const std::vector<std::string> rows(6, "Background|" + picture + "|Blinds|1");
  fs::create_directory(tmp.Path() + "cards");
  THookedVelmora velmora(Hooks(), Tmp(), rows, Environment("VELMORA_HOOKED_BUILD", tmp.Path() + "cards/card.exe"));
  ASSERT_TRUE(WaitUntil([&] { return ResidentKiB(velmora.Pid()) > 150 * 1024 || !velmora.Running(); }, 20000ms));
  std::this_thread::sleep_for(300ms);
  ASSERT_TRUE(velmora.Running());
  EXPECT_TRUE(velmora.StopWith(SIGTERM, kEndBound));
  std::cout << "[ SIGTERM to exit ] " << velmora.Elapsed().count() << " ms\n";
  EXPECT_TRUE(velmora.Boxes().empty());
  EXPECT_TRUE(fs::is_empty(tmp.Path() + "cards"));
  EXPECT_TRUE(TmpIsEmpty());
}
