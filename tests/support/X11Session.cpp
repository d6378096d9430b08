/*
 * Runs a virtual X server, optionally with a window manager, and inspects its windows through
 * command-line tools. The constructor starts the server, learns its display number through a pipe
 * and keeps it in display_. Queries go through Run, which starts a tool on that display, collects
 * its output and throws when the tool fails. The methods above it parse that text, while Grab
 * decodes a binary window dump into pixels.
 */
#include "support/X11Session.h"

#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <thread>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/FileIO.h"

extern char** environ;

namespace {

// Owns both ends of a pipe. Pass it by pointer or reference, since a copy would close the same
// descriptors a second time.
struct TPipe {
  int fds[2] = {-1, -1};
  TPipe() {
    if (::pipe(fds) != 0) throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
  }
  ~TPipe() {
    CloseRead();
    CloseWrite();
  }
  // Setting the descriptor to -1 makes a second close harmless, so an end can be closed early and
  // the destructor still run.
  void CloseRead() {
    if (fds[0] >= 0) ::close(fds[0]);
    fds[0] = -1;
  }
  void CloseWrite() {
    if (fds[1] >= 0) ::close(fds[1]);
    fds[1] = -1;
  }
  // Reads until end of file, which comes only when every copy of the write end is closed, the
  // parent's own included.
  std::string ReadAll() {
    std::string out;
    char buffer[65536];
    ssize_t got;
    while ((got = ::read(fds[0], buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(got));
    return out;
  }
};

// Spawns argv with stdout on the pipe's write end, or dropped without one (and stderr dropped); env is the full
// environment of the child.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, TPipe* out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out) {
    posix_spawn_file_actions_adddup2(&actions, out->fds[1], STDOUT_FILENO);
    // The child has no use for the read end; its output goes through the duplicate on stdout.
    posix_spawn_file_actions_addclose(&actions, out->fds[0]);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  // The argument arrays borrow the strings' memory, so argv and env must stay unchanged until the
  // spawn call returns.
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawnp looks the program up in PATH and returns the error number itself, so the message
  // is built from rc and not from errno.
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) throw std::runtime_error("cannot run " + argv[0] + ": " + std::strerror(rc));
  return pid;
}

// The inherited DISPLAY is removed first, so the tools can't reach the user's own screen through a
// duplicate entry.
std::vector<std::string> EnvironmentWith(const std::string& display) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.emplace_back(*e);
  env.push_back("DISPLAY=" + display);
  return env;
}

// Reads four bytes, most significant first: 00 00 00 64 (hex) gives 100. The bounds check turns a
// truncated dump into an exception.
std::uint32_t Big32(const std::string& data, std::size_t at) {
  if (at + 4 > data.size()) throw std::runtime_error("xwd: short header");
  const auto* p = reinterpret_cast<const unsigned char*>(data.data() + at);
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

}  // namespace

bool TXvfb::Installed() { return Installed(TWindowManager::None); }

bool TXvfb::Installed(TWindowManager manager) {
  auto found = [](const char* name) {
    for (const char* dir : {"/usr/bin/", "/usr/local/bin/", "/bin/"})
      if (::access((std::string(dir) + name).c_str(), X_OK) == 0) return true;
    return false;
  };
  // A window manager is looked for only when one is asked for; the server is needed in both cases.
  return found("Xvfb") && (manager == TWindowManager::None || found("openbox"));
}

TXvfb::TXvfb(int screenWidth, int screenHeight, TWindowManager manager) {
  TPipe ready;
  const std::string screen = std::to_string(screenWidth) + "x" + std::to_string(screenHeight) + "x24";
  // -displayfd: the server chooses a free display and writes its number when it is ready.
  pid_ = Spawn({"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"},
               EnvironmentWith(""), &ready);
  // Without this the parent would hold the write end open, and the read below would wait forever
  // if the server died before writing its number.
  ready.CloseWrite();
  std::string number;
  char c;
  while (::read(ready.fds[0], &c, 1) == 1 && c != '\n') number += c;
  // No digits before end of file means that the server gave up, so it is reaped before the
  // exception leaves.
  if (number.empty()) {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    throw std::runtime_error("Xvfb did not start");
  }
  // The number 5 becomes the display name ":5". It must be set before StartOpenbox, which passes
  // display_ to the window manager and to xprop.
  display_ = ":" + number;
  if (manager == TWindowManager::Openbox) StartOpenbox();
}

// The window manager is ready once it names its check window on the root.
void TXvfb::StartOpenbox() {
  managerPid_ = Spawn({"openbox", "--sm-disable"}, EnvironmentWith(display_), nullptr);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    if (Run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).find("window id") != std::string::npos) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ::kill(managerPid_, SIGTERM);
  ::waitpid(managerPid_, nullptr, 0);
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
  // The constructor calls this method, and an object whose constructor throws gets no destructor
  // call, hence the clean-up of both processes just before.
  throw std::runtime_error("openbox did not start");
}

// The window manager is stopped and reaped before the server that it is connected to. managerPid_
// is positive only if one was started.
TXvfb::~TXvfb() {
  if (managerPid_ > 0) {
    ::kill(managerPid_, SIGTERM);
    ::waitpid(managerPid_, nullptr, 0);
  }
  ::kill(pid_, SIGTERM);
  ::waitpid(pid_, nullptr, 0);
}

std::string TXvfb::Property(const std::string& window, const std::string& name) const {
  const std::string text = Run({"xprop", "-id", window, name});
  // A property that the window lacks becomes an empty string, so callers need not know xprop's
  // wording.
  return text.find("not found") != std::string::npos || text.find("no such atom") != std::string::npos ? std::string() : text;
}

namespace {

// The window ids of an xprop line ("... window id # 0x400006, 0x400010") in decimal.
std::vector<std::string> WindowIds(const std::string& text) {
  std::vector<std::string> ids;
  // stoul stops at the first character that is no hex digit, so "0x400006, 0x400010" gives
  // "4194310" and then "4194320". Decimal text lets these ids be compared with ones printed in
  // decimal.
  for (std::size_t at = text.find("0x"); at != std::string::npos; at = text.find("0x", at + 2))
    ids.push_back(std::to_string(std::stoul(text.substr(at), nullptr, 16)));
  return ids;
}

// The numbers after "= " in an xprop line.
std::vector<long> Numbers(const std::string& text) {
  std::vector<long> numbers;
  std::size_t at = text.find("= ");
  if (at == std::string::npos) return numbers;
  for (at += 2; at < text.size();) {
    std::size_t used = 0;
    // Base 0 accepts decimal and 0x numbers alike. used tells how far the number reached: for "=
    // 1, 1, 20, 5" the loop steps over each comma and space and collects 1, 1, 20 and 5.
    numbers.push_back(std::stol(text.substr(at), &used, 0));
    at += used;
    while (at < text.size() && (text[at] == ',' || text[at] == ' ' || text[at] == '\n')) ++at;
  }
  return numbers;
}

}  // namespace

std::vector<std::string> TXvfb::Stacking() const {
  return WindowIds(Run({"xprop", "-root", "_NET_CLIENT_LIST_STACKING"}));
}

std::string TXvfb::ActiveWindow() const {
  const std::vector<std::string> ids = WindowIds(Run({"xprop", "-root", "_NET_ACTIVE_WINDOW"}));
  return ids.empty() ? std::string() : ids.front();
}

TXvfb::TExtents TXvfb::FrameExtents(const std::string& window) const {
  const std::vector<long> n = Numbers(Property(window, "_NET_FRAME_EXTENTS"));
  // Anything but four numbers, such as the empty text of a missing property, counts as a window
  // without a frame.
  if (n.size() != 4) return {};
  return {static_cast<int>(n[0]), static_cast<int>(n[1]), static_cast<int>(n[2]), static_cast<int>(n[3])};
}

TXvfb::TGeometry TXvfb::ClientGeometry(const std::string& window) const {
  const std::string text = Run({"xwininfo", "-id", window});
  auto value = [&](const std::string& key) {
    const auto at = text.find(key);
    if (at == std::string::npos) throw std::runtime_error("xwininfo: no " + key);
    // stoi skips the blanks between the key and its number.
    return std::stoi(text.substr(at + key.size()));
  };
  return {value("Absolute upper-left X:"), value("Absolute upper-left Y:"), value("Width:"), value("Height:")};
}

std::string TXvfb::Run(const std::vector<std::string>& argv) const {
  TPipe out;
  const pid_t pid = Spawn(argv, EnvironmentWith(display_), &out);
  out.CloseWrite();
  // The output is drained before the wait. In the other order a tool that fills the pipe, as a
  // window dump can, would block on writing while the parent waited for its exit.
  std::string text = out.ReadAll();
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error(argv[0] + " failed");
  return text;
}

std::string TXvfb::FindWindow(const std::string& title, int timeoutMs) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    try {
      // xdotool takes the name as a regular expression. The anchors demand the whole title, and
      // special characters in title keep their pattern meaning.
      const std::string found = Run({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"});
      const auto eol = found.find('\n');
      if (eol != std::string::npos && eol > 0) return found.substr(0, eol);
    } catch (const std::runtime_error&) {
      // xdotool fails while no window matches
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Running out of time gives an empty id and no exception. A timeout of 0 may return without a
  // single search.
  return {};
}

std::vector<std::string> TXvfb::VisibleWindows() const {
  std::string found;
  try {
    found = Run({"xdotool", "search", "--onlyvisible", "--name", ""});
  } catch (const std::runtime_error&) {
    return {};  // xdotool fails when nothing matches
  }
  return Lines(found);
}

TXvfb::TGeometry TXvfb::Geometry(const std::string& window) const {
  // --shell prints WINDOW=, X=, Y=, WIDTH=, HEIGHT=, SCREEN= lines.
  const std::string text = Run({"xdotool", "getwindowgeometry", "--shell", window});
  auto value = [&](const std::string& key) {
    // The leading newline ties the key to the start of a line, which works because WINDOW= comes
    // first and is not asked for. The 2 added below covers that newline and the "=".
    const auto at = text.find("\n" + key + "=");
    if (at == std::string::npos) throw std::runtime_error("xdotool: no " + key);
    return std::stoi(text.substr(at + key.size() + 2));
  };
  return {value("X"), value("Y"), value("WIDTH"), value("HEIGHT")};
}

TXvfb::TShot TXvfb::Grab(const std::string& window) const {
  const std::string data =
      Run(window == "root" ? std::vector<std::string>{"xwd", "-silent", "-root"} : std::vector<std::string>{"xwd", "-silent", "-id", window});
  // The dump's header is 25 big-endian 32-bit fields, then the window name, the colour
  // map entries (12 bytes each) and the pixel rows.
  const std::uint32_t headerSize = Big32(data, 0);
  const std::uint32_t width = Big32(data, 16), height = Big32(data, 20);
  const std::uint32_t byteOrder = Big32(data, 28), bitsPerPixel = Big32(data, 44);
  const std::uint32_t bytesPerLine = Big32(data, 48), colours = Big32(data, 76);
  // The three masks must place red, green and blue in bits 16 to 23, 8 to 15 and 0 to 7, since the
  // pixels are later kept as 0x00RRGGBB without rearranging.
  const bool truecolour = Big32(data, 56) == 0xFF0000u && Big32(data, 60) == 0xFF00u && Big32(data, 64) == 0xFFu;
  if ((bitsPerPixel != 24 && bitsPerPixel != 32) || !truecolour)
    throw std::runtime_error("xwd: expected 8 bits per colour in 24 or 32-bit pixels");
  const std::uint32_t bytesPerPixel = bitsPerPixel / 8;
  // Pixels follow the header and the colour map: a header of 100 bytes with 256 entries puts them
  // at 100 + 12 x 256 = 3172.
  const std::size_t start = headerSize + 12u * colours;
  if (data.size() < start + std::size_t{bytesPerLine} * height) throw std::runtime_error("xwd: short image");
  TShot shot{static_cast<int>(width), static_cast<int>(height), {}};
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      // Rows are bytesPerLine apart, which may exceed width x bytesPerPixel because of padding.
      const auto* p = reinterpret_cast<const unsigned char*>(data.data() + start + y * bytesPerLine + x * bytesPerPixel);
      std::uint32_t value = 0;
      for (std::uint32_t i = 0; i < bytesPerPixel; ++i) {
        // Bytes are taken from the most significant down. Least significant first, the bytes 10 20
        // 30 00 (hex) are read backwards and give 0x00302010.
        const std::uint32_t byte = byteOrder == 0 ? p[bytesPerPixel - 1 - i] : p[i];  // 0: least significant first
        value = value << 8 | byte;
      }
      // The mask drops the fourth byte of a 32-bit pixel, which carries no colour.
      shot.Pixels.push_back(value & 0xFFFFFFu);
    }
  }
  return shot;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t eol = text.find('\n', at);
    if (eol == std::string::npos) eol = text.size();
    // Empty lines are left out, and a last line without a newline still counts: "a\n\nb" gives "a"
    // and "b".
    if (eol > at) lines.push_back(text.substr(at, eol - at));
    at = eol + 1;
  }
  return lines;
}

void KeepShot(const TXvfb::TShot& shot, const std::string& name) {
  std::string bytes = "P6\n" + std::to_string(shot.Width) + " " + std::to_string(shot.Height) + "\n255\n";
  for (std::uint32_t p : shot.Pixels) {
    // Each cast keeps the low 8 bits, so the shifts write red, green and blue in PPM order.
    bytes.push_back(static_cast<char>(p >> 16));
    bytes.push_back(static_cast<char>(p >> 8));
    bytes.push_back(static_cast<char>(p));
  }
  WriteWholeFile(std::string(VELMORA_BIN_DIR) + "/../" + name, bytes);
}
