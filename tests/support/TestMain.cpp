// Test main: headless Qt and SDL without any set-up by the user, and one application
// object for the tests that need the UI layer.
#include <cstdlib>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <QApplication>

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  // For the programs that the tests start under the sanitizers: a system library's
  // buffer kept for the life of the process is not ours to report.
  ::setenv("LSAN_OPTIONS", "suppressions=" VELMORA_SOURCE_DIR "/tests/lsan.supp", 0);
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    // The folder Qt would fall back to, made up front so that it does not warn.
    const std::string runtime = "/tmp/runtime-" + std::to_string(::getuid());
    ::mkdir(runtime.c_str(), 0700);
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  }
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
