/*
 * Polls conditions against a deadline and reads binary PPM pictures into memory, where single
 * pixels can be asked for in either byte order.
 */
#include "support/Waiting.h"

#include <fstream>
#include <iterator>
#include <thread>

#include "platform/core/FileUtils.h"

bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before the clock, so even a zero timeout checks it once.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

bool WaitForFile(const std::string& path, std::chrono::milliseconds timeout) {
  return WaitFor([&] { return FileExists(path); }, timeout);
}

std::uint32_t TPpm::Rgb(int x, int y) const {
  const std::size_t at = 3 * (static_cast<std::size_t>(y) * Width + x);
  return static_cast<std::uint8_t>(Bytes[at]) << 16 | static_cast<std::uint8_t>(Bytes[at + 1]) << 8 |
         static_cast<std::uint8_t>(Bytes[at + 2]);
}

std::int32_t TPpm::Color(int x, int y) const {
  const std::uint32_t rgb = Rgb(x, y);
  // Swaps red and blue and leaves green in place: 0x112233 becomes 0x332211.
  return static_cast<std::int32_t>((rgb >> 16) | (rgb & 0xFF00) | (rgb & 0xFF) << 16);
}

TPpm ReadPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  TPpm ppm;
  in >> magic >> ppm.Width >> ppm.Height >> max;
  // Takes exactly one separator after the maximum; skipping all whitespace could swallow pixel
  // bytes that happen to look like it.
  in.get();
  if (!in || magic != "P6" || max != 255 || ppm.Width < 0 || ppm.Height < 0) return {};
  ppm.Bytes.assign(std::istreambuf_iterator<char>(in), {});
  // The byte count must match exactly, so a file still being written is rejected, as is one with
  // extra data.
  if (ppm.Bytes.size() != 3u * ppm.Width * ppm.Height) return {};
  return ppm;
}
