#pragma once
// Exceptions and the few string helpers that the programs call by their class-library names.
#include <cstdint>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  const std::string& Message() const { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }

private:
  std::string message_;
};

// Input/output error of the runtime; ErrorCode keeps the runtime's numbering
// (2 file not found, 5 access denied, 100 read beyond end of file, 101 disk full).
class EInOutError : public Exception {
public:
  EInOutError(int errorCode, std::string message) : Exception(std::move(message)), errorCode_(errorCode) {}
  int ErrorCode() const { return errorCode_; }

  static EInOutError FromErrno(int err);
  static EInOutError ReadBeyondEnd() { return EInOutError(100, "Read beyond end of file"); }

private:
  int errorCode_;
};

// The silent exception: work given up on purpose, which no error box reports.
class EAbort : public Exception {
public:
  EAbort() : Exception("Operation aborted") {}
};

class EStringListError : public Exception {
public:
  using Exception::Exception;
};

class EListError : public Exception {
public:
  using Exception::Exception;
};

class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// "List index out of bounds (%d)" with the 0-based index asked for.
std::string ListIndexMessage(int index);

std::string IntToStr(long long value);

// Strict conversion: raises EConvertError "'<text>' is not a valid integer value".
int StrToInt(const std::string& text);

// Lenient reading as a text file's read of an integer does it without input/output
// checks: leading blanks skipped, optional sign, digits; 0 when no number begins there.
int LeadingInt(const std::string& text);

// Case-insensitive comparison of plain ASCII names ("Script.txt" and "script.txt").
bool SameText(const std::string& a, const std::string& b);

void Sleep(int milliseconds);
