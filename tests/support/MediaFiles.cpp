/*
 * Builds minimal MIDI and WAV files byte by byte in memory and checks raw audio for audible
 * samples. The Put helpers append to a byte vector: MIDI numbers go in big-endian, WAV numbers
 * little-endian. Each writer fills the vector front to back, so sizes that precede their data must
 * be known first, and then hands it to Save for a single write.
 */
#include "support/MediaFiles.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low size bytes of value, highest first: value 6 with size 4 gives 00 00 00 06.
void PutBigEndian(Bytes& out, std::uint32_t value, int size) {
  for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutLittleEndian(Bytes& out, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Splits value into 7-bit groups from the low end and puts each higher group in front; every byte
// but the last carries 0x80. 192 becomes 81 40, and 0 still gives one byte, 00.
void PutVariableLength(Bytes& out, std::uint32_t value) {
  Bytes groups{static_cast<std::uint8_t>(value & 0x7F)};
  while ((value >>= 7) != 0) groups.insert(groups.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
  out.insert(out.end(), groups.begin(), groups.end());
}

void PutText(Bytes& out, const char* text) {
  for (; *text != '\0'; ++text) out.push_back(static_cast<std::uint8_t>(*text));
}

void Save(const std::string& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Failure to open and failure to write both leave the stream in a failed state, so this one test
  // covers them.
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void WriteMidiFile(const std::string& path, int milliseconds) {
  constexpr int ticksPerQuarter = 96;  // a quarter note lasts 500 ms at the default tempo
  Bytes track;
  PutVariableLength(track, 0);
  track.insert(track.end(), {0xC0, 0x00});  // program change: acoustic grand piano
  PutVariableLength(track, 0);
  track.insert(track.end(), {0x90, 0x3C, 0x7F});  // note on, middle C, loud
  // Integer division rounds down to whole ticks: 1000 ms gives 192, while anything under 6 ms
  // gives 0.
  PutVariableLength(track, static_cast<std::uint32_t>(milliseconds * ticksPerQuarter / 500));
  track.insert(track.end(), {0x80, 0x3C, 0x40});  // note off
  PutVariableLength(track, 0);
  track.insert(track.end(), {0xFF, 0x2F, 0x00});  // end of track

  Bytes file;
  PutText(file, "MThd");
  PutBigEndian(file, 6, 4);
  PutBigEndian(file, 0, 2);  // format 0
  PutBigEndian(file, 1, 2);  // one track
  PutBigEndian(file, ticksPerQuarter, 2);
  PutText(file, "MTrk");
  // The track is built in its own buffer because its length has to stand before its events.
  PutBigEndian(file, static_cast<std::uint32_t>(track.size()), 4);
  file.insert(file.end(), track.begin(), track.end());
  Save(path, file);
}

void WriteWaveFile(const std::string& path, int milliseconds) {
  constexpr std::uint32_t rate = 22050;
  const std::uint32_t samples = rate * static_cast<std::uint32_t>(milliseconds) / 1000;
  Bytes file;
  PutText(file, "RIFF");
  // The 36 counts the header bytes after this field; one second has 22050 samples, so 44136 is
  // written.
  PutLittleEndian(file, 36 + samples * 2, 4);
  PutText(file, "WAVEfmt ");
  PutLittleEndian(file, 16, 4);
  PutLittleEndian(file, 1, 2);  // PCM
  PutLittleEndian(file, 1, 2);  // mono
  PutLittleEndian(file, rate, 4);
  PutLittleEndian(file, rate * 2, 4);
  PutLittleEndian(file, 2, 2);
  PutLittleEndian(file, 16, 2);
  PutText(file, "data");
  PutLittleEndian(file, samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    // Fifty samples high and fifty low make a period of 100, and 22050 / 100 is 220.5 Hz.
    const std::int16_t level = (i / 50) % 2 == 0 ? 8000 : -8000;  // about 220 Hz
    PutLittleEndian(file, static_cast<std::uint16_t>(level), 2);
  }
  Save(path, file);
}

bool HoldsSound(const std::string& rawPath) {
  std::ifstream file(rawPath, std::ios::binary);
  const Bytes bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  // Steps through whole little-endian pairs, so an odd last byte is ignored, and a missing or
  // empty file counts as silent. Levels from -64 to 64 pass as silence too.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto sample = static_cast<std::int16_t>(bytes[i] | (bytes[i + 1] << 8));
    if (sample > 64 || sample < -64) return true;
  }
  return false;
}
