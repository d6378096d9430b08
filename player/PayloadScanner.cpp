#include "player/PayloadScanner.h"

#include <cstring>

namespace {

// Read through volatile pointers, so that the compiler cannot fold the pieces back into
// one constant that would hold the whole marker.
const char kStartHead[] = "Fin du fichier ";
const char kStartTail[] = "executable";
const char kEndHead[] = "Fin ";
const char kEndTail[] = "textes";
const char* volatile startPieces[] = {kStartHead, kStartTail};
const char* volatile endPieces[] = {kEndHead, kEndTail};

std::string Join(const char* head, const char* tail) { return std::string(head) + tail; }

}  // namespace

std::string StartMarker() { return Join(startPieces[0], startPieces[1]); }

std::string EndMarker() { return Join(endPieces[0], endPieces[1]); }

TPayloadScanner::TPayloadScanner() : startMarker_(StartMarker()), endMarker_(EndMarker().substr(0, 9)) {}

void TPayloadScanner::Scan(const std::uint8_t* bytes, std::size_t count) {
  const std::uint8_t* const stop = bytes + count;
  while (bytes < stop) {
    // With both matchers at their first position, only an "F" moves either of them.
    if (i_ == 1 && p_ == 1) {
      const void* f = std::memchr(bytes, 'F', static_cast<std::size_t>(stop - bytes));
      const std::uint8_t* next = f ? static_cast<const std::uint8_t*>(f) : stop;
      offset_ += static_cast<std::uint64_t>(next - bytes);
      bytes = next;
      if (bytes == stop) break;
    }
    Step(*bytes++);
  }
}

void TPayloadScanner::Step(std::uint8_t byte) {
  const char c = static_cast<char>(byte);
  if (c == startMarker_[i_ - 1]) {
    ++i_;
  } else {
    i_ = c == 'F' ? 2 : 1;  // the marker's own "F" begins a new match at once
  }
  if (i_ == startMarker_.size() + 1) {
    start_ = offset_ - (startMarker_.size() - 1);
    i_ = 1;
  }

  if (start_ && c == endMarker_[p_ - 1]) {
    ++p_;
  } else {
    p_ = start_ && c == 'F' ? 2 : 1;
  }
  if (p_ == endMarker_.size() + 1) {
    end_ = offset_ - (endMarker_.size() - 1);
    p_ = 1;
  }
  ++offset_;
}
