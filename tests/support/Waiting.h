#pragma once
// Waiting for what another process or the window system does, within a time limit.
#include <chrono>
#include <functional>
#include <string>

// Polls condition until it holds (true) or timeout has passed (false).
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout);
bool WaitForFile(const std::string& path, std::chrono::milliseconds timeout);

// A finished card's picture as the player writes it: a binary PPM.
struct TPpm {
  int Width = 0;
  int Height = 0;
  std::string Bytes;  // red, green, blue per pixel, row by row
  std::uint32_t Rgb(int x, int y) const;  // 0x00RRGGBB
  std::int32_t Color(int x, int y) const;  // as a TColor, 0x00BBGGRR
};
// Empty (0 x 0) when the file holds no whole binary PPM.
TPpm ReadPpm(const std::string& path);
