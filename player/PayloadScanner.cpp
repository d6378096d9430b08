#include "player/PayloadScanner.h"


#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace {

bool FollowedByInBlank(const std::uint8_t* f) { return f[1] == 'i' && f[2] == 'n' && f[3] == ' '; }

// Both markers begin with "Fin " and hold no other "F". From both matchers' first
// position, an "F" that is not followed by "in " leaves them where they were (or where
// the next "F" puts them), so the scan may go straight to the next "Fin ", or to an "F"
// too near the end of the bytes to tell. Sixteen positions at a time: their "F" and the
// blank three bytes on.
const std::uint8_t* NextCandidate(const std::uint8_t* from, const std::uint8_t* stop) {
#if defined(__SSE2__)
  const __m128i f = _mm_set1_epi8('F'), blank = _mm_set1_epi8(' ');
  for (; stop - from >= 16 + 3; from += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i on = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 3));
    auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, f), _mm_cmpeq_epi8(on, blank))));
    for (; mask != 0; mask &= mask - 1) {
      const std::uint8_t* at = from + __builtin_ctz(mask);
      if (FollowedByInBlank(at)) return at;
    }
  }
#endif
  for (; from < stop; ++from)
    if (*from == 'F' && (stop - from <= 3 || FollowedByInBlank(from))) return from;
  return stop;
}

}  // namespace

void TPayloadScanner::Scan(const std::uint8_t* bytes, std::size_t count) {
  const std::uint8_t* const stop = bytes + count;
  while (bytes < stop) {
    if (i_ == 1 && p_ == 1) {
      const std::uint8_t* next = NextCandidate(bytes, stop);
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
