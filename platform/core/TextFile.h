#pragma once
// The runtime's text file as the event list file is read: the whole file is read when it
// is opened, then taken line by line or number by number.
//
// A line ends at its CR, and one LF right after the CR is skipped; an LF anywhere else
// belongs to the line. Past the end of the file a line reads as empty and a number as 0,
// without an error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/SysUtils.h"

// The runtime's error 106, "Invalid numeric input".
EInOutError InvalidNumericInput();

class TTextFile {
public:
  // Reads the whole file; raises EInOutError ("File not found", "File access denied" for
  // anything but a regular file, ...) when it cannot, and EAbort when a termination is
  // pending meanwhile.
  static TTextFile Open(const std::string& path);
  // A file holding these bytes.
  explicit TTextFile(std::string bytes) : bytes_(std::move(bytes)) {}

  bool Eof() const { return pos_ >= bytes_.size(); }
  // The next line, without its end.
  std::string ReadLine();
  // The runtime's integer reading, then the rest of its line skipped. Blanks and line
  // ends before the number are passed over; the number ends at the first blank or
  // control character and is at most 32 characters long: an optional sign, then decimal
  // digits, or "$" and hexadecimal digits. Raises InvalidNumericInput() for anything
  // else, and for a value outside the 32-bit signed range.
  std::int32_t ReadInteger();

private:
  void SkipLine();
  std::string bytes_;
  std::size_t pos_ = 0;
};
