#pragma once
// Finding the card index in the player's own file: two matchers that look at every byte
// in file order and keep their place from one block to the next.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The card index's first line, joined at run time: the player's own file must never hold
// its 25 characters in one piece, or the player would take itself for a card.
std::string StartMarker();
// The card index's last line, "Fin textes"; the scan compares its first nine characters.
std::string EndMarker();

class TPayloadScanner {
public:
  static constexpr std::size_t BlockSize = 2048;

  TPayloadScanner();
  // Examines the next bytes of the file, exactly as a read returned them.
  void Scan(const std::uint8_t* bytes, std::size_t count);

  // Offsets from 0 of the last start marker, and of the last end marker after a start
  // marker; empty until one is seen.
  std::optional<std::uint64_t> StartOffset() const { return start_; }
  std::optional<std::uint64_t> EndOffset() const { return end_; }

private:
  void Step(std::uint8_t byte);

  std::string startMarker_;
  std::string endMarker_;  // the nine compared characters
  std::size_t i_ = 1;      // position of the start matcher, from 1
  std::size_t p_ = 1;      // position of the end matcher, from 1
  std::uint64_t offset_ = 0;
  std::optional<std::uint64_t> start_;
  std::optional<std::uint64_t> end_;
};
