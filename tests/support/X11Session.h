#pragma once
// A private X server for the tests that need a real window, and the X tools that look at
// it: Xvfb picks a free display itself, so parallel tests never collide.
#include <cstdint>
#include <string>
#include <vector>

#include <sys/types.h>

class TXvfb {
public:
  static bool Installed();

  // Starts the server with one 24-bit screen; raises std::runtime_error when it fails.
  TXvfb(int screenWidth, int screenHeight);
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

  // The window's pixels as 0x00RRGGBB, row by row.
  struct TShot {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;
    std::uint32_t At(int x, int y) const { return Pixels[static_cast<std::size_t>(y * Width + x)]; }
  };
  TShot Grab(const std::string& window) const;

private:
  pid_t pid_ = -1;
  std::string display_;
};
