/*
 * Loads a whole file into memory and hands it out as lines or integers from one shared read
 * position. Both kinds of reading finish through the same line skipping, so a successful call
 * leaves the position at the start of a line or at the end of the bytes. Calls can therefore be
 * mixed in whatever order the data needs.
 */
#include "platform/core/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/core/AppHooks.h"
#include "platform/core/FileIO.h"

namespace {

constexpr std::size_t MaxNumberLength = 32;
constexpr std::int64_t Int32Min = -(std::int64_t{1} << 31);
constexpr std::int64_t Int32Max = (std::int64_t{1} << 31) - 1;

// Blanks and control characters: what the integer reading passes over and stops at.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::optional<int> DigitValue(char c, int base) {
  // The base itself stands for "no digit", so the single range test below rejects it too.
  int value = base;  // no digit
  if (c >= '0' && c <= '9') value = c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') value = c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') value = c - 'A' + 10;
  if (value >= base) return std::nullopt;
  return value;
}

// The conversion of one number's characters, all of which must belong to it.
std::optional<std::int32_t> ParseInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (char c : text) {
    const std::optional<int> digit = DigitValue(c, base);
    if (!digit) return std::nullopt;
    magnitude = magnitude * base + *digit;
    // Int32Max + 1 passes here because -2147483648 has that magnitude; without the minus, the
    // range check after the loop rejects it.
    if (magnitude > Int32Max + 1) return std::nullopt;  // stops the growth early
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < Int32Min || value > Int32Max) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace

EInOutError InvalidNumericInput() { return EInOutError(106, "Invalid numeric input"); }

TTextFile TTextFile::Open(const std::string& path) {
  const detail::FilePtr file = detail::OpenRegularFile(path);
  std::string bytes;
  char buffer[64 * 1024];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
    bytes.append(buffer, got);
    AppHooks::CheckTermination();  // a large file must not hold up a close
  }
  // fread returns 0 both at the end and on failure; ferror tells them apart.
  if (std::ferror(file.get())) throw EInOutError::FromErrno(errno);
  return TTextFile(std::move(bytes));
}

std::string TTextFile::ReadLine() {
  const std::size_t end = std::min(bytes_.find('\r', pos_), bytes_.size());
  std::string line = bytes_.substr(pos_, end - pos_);
  // Stays on the CR, so that SkipLine finds the same one and takes an LF after it.
  pos_ = end;
  SkipLine();
  return line;
}

void TTextFile::SkipLine() {
  pos_ = bytes_.find('\r', pos_);
  if (pos_ == std::string::npos) {
    pos_ = bytes_.size();
    return;
  }
  ++pos_;
  if (pos_ < bytes_.size() && bytes_[pos_] == '\n') ++pos_;
}

std::int32_t TTextFile::ReadInteger() {
  while (pos_ < bytes_.size() && IsBlank(bytes_[pos_])) ++pos_;
  // With only blanks left, the empty text would otherwise raise the error instead of giving 0.
  if (Eof()) return 0;
  const std::size_t start = pos_;
  while (pos_ < bytes_.size() && pos_ - start < MaxNumberLength && !IsBlank(bytes_[pos_])) ++pos_;
  const std::optional<std::int32_t> value = ParseInteger(std::string_view(bytes_).substr(start, pos_ - start));
  if (!value) throw InvalidNumericInput();
  // "12 abc", CR, LF, "7" gives 12, drops " abc" and leaves the position on the 7.
  SkipLine();
  return *value;
}
