#pragma once
// A private X server for the tests that need a real window, and the X tools that look at
// it: Xvfb picks a free display itself, so parallel tests never collide.
#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

// Whether the server runs bare, or with a window manager that frames and stacks windows.
enum class TWindowManager { None, Openbox };

class TXvfb {
public:
  static bool Installed();
  static bool Installed(TWindowManager manager);

  // Starts the server with one 24-bit screen, and the window manager on it, which goes
  // before the server; raises std::runtime_error when either fails.
  TXvfb(int screenWidth, int screenHeight, TWindowManager manager = TWindowManager::None);
  ~TXvfb();
  TXvfb(const TXvfb&) = delete;
  TXvfb& operator=(const TXvfb&) = delete;

  const std::string& Display() const { return display_; }  // ":N"

  // Runs an X client tool (xdotool, xprop, xwd) on this display; its standard output.
  // Raises std::runtime_error when the tool cannot run or fails.
  std::string Run(const std::vector<std::string>& argv) const;

  // The window whose title is title, once it is mapped; empty when none appeared in time.
  std::string FindWindow(const std::string& title, int timeoutMs) const;

  // Every window that is mapped now, the root included.
  std::vector<std::string> VisibleWindows() const;

  struct TGeometry {
    int Left = 0, Top = 0, Width = 0, Height = 0;
  };
  TGeometry Geometry(const std::string& window) const;

  // The window's pixels as 0x00RRGGBB, row by row; "root" is the whole screen.
  struct TShot {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
  };
  TShot Grab(const std::string& window) const;

  // The window manager's view, as xprop reads it.
  // The managed windows from the bottom to the top, as xdotool names them (decimal).
  std::vector<std::string> Stacking() const;
  std::string ActiveWindow() const;
  // The window manager's frame around the window: left, right, top, bottom.
  struct TExtents {
    int Left = 0, Right = 0, Top = 0, Bottom = 0;
  };
  TExtents FrameExtents(const std::string& window) const;
  // The client area's place on the screen and its size.
  TGeometry ClientGeometry(const std::string& window) const;
  // One property of the window as xprop prints it ("NAME(TYPE) = ..."); empty if unset.
  std::string Property(const std::string& window, const std::string& name) const;

private:
  void StartOpenbox();
  pid_t pid_ = -1;
  pid_t managerPid_ = -1;
  std::string display_;
};

// The non-empty lines of a tool's output, as xdotool lists windows.
std::vector<std::string> Lines(const std::string& text);

// The screenshot as a PPM beside the test programs, for a person to look at.
void KeepShot(const TXvfb::TShot& shot, const std::string& name);
