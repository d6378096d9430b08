/*
 * Maps C library errors to the runtime's error numbers and converts between text and integers. The
 * two integer readers differ in what they do with bad input: the strict one throws unless the
 * whole text is a number in range, while the lenient one takes what digits it finds and falls back
 * to 0.
 */
#include "platform/core/SysUtils.h"

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <thread>

EInOutError EInOutError::FromErrno(int err) {
  switch (err) {
    case ENOENT: return EInOutError(2, "File not found");
    case ENOTDIR: return EInOutError(3, "Path not found");
    case EACCES:
    case EPERM:
    case EISDIR: return EInOutError(5, "File access denied");
    case ENOSPC: return EInOutError(101, "Disk full");
    // Other errors keep their errno value as the code, so such a number is not from the runtime's
    // own numbering.
    default: return EInOutError(err, std::strerror(err));
  }
}

std::string ListIndexMessage(int index) {
  return "List index out of bounds (" + std::to_string(index) + ")";
}

std::string IntToStr(long long value) { return std::to_string(value); }

int StrToInt(const std::string& text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  const std::size_t digitsStart = i;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // One more than INT_MAX is let through so that "-2147483648" can still be negated into range.
    // Beyond that the break leaves i on the digit, so the i != text.size() test below rejects the
    // text however long it is.
    if (value > static_cast<long long>(INT_MAX) + 1) break;
  }
  const long long signedValue = negative ? -value : value;
  if (i == digitsStart || i != text.size() || signedValue > INT_MAX || signedValue < INT_MIN)
    throw EConvertError("'" + text + "' is not a valid integer value");
  return static_cast<int>(signedValue);
}

int LeadingInt(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    // The check also stops value from growing until it overflows. Text after the digits is
    // ignored, so "12abc" gives 12.
    if (value > INT_MAX) return 0;  // out of range reads as no number
  }
  return static_cast<int>(negative ? -value : value);
}

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

void Sleep(int milliseconds) {
  if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
