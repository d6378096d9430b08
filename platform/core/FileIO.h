#pragma once
// Byte files, text files read line by line, and files mapped into memory. A text line
// ends only at its CR, and one LF right after the CR is skipped: the card formats end
// their lines with CR LF, so an LF anywhere else belongs to the line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/SysUtils.h"

namespace detail {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// An input file opened for reading, only when it is a regular file: a FIFO would hold the
// open up for ever and a device would never end, so they and a folder are refused with
// "File access denied" (a missing file with "File not found"). The name is looked at
// before the open, and what the open gave is looked at again, without waiting, since the
// name may have been given to something else in between.
FilePtr OpenRegularFile(const std::string& path);
}  // namespace detail

// A byte file open for reading; closed when the object goes.
class TByteFileReader {
public:
  // Raises EInOutError ("File not found", "File access denied" for anything but a
  // regular file, ...) when the file cannot be opened.
  explicit TByteFileReader(const std::string& path);
  // Reads up to count bytes and returns how many it got (0 at the end).
  std::size_t Read(void* buffer, std::size_t count);
  // Reads exactly count bytes or raises EInOutError "Read beyond end of file".
  void ReadExact(void* buffer, std::size_t count);
  std::uint8_t ReadByte();
  std::uint64_t Position() const;
  std::uint64_t Size() const;

private:
  static constexpr std::size_t ReadBufferSize = 64 * 1024;
  void UseReadBuffer();
  std::unique_ptr<char[]> buffer_;  // outlives file_, which uses it until it is closed
  detail::FilePtr file_;
};

// A byte file created (replacing any file of that name) for writing.
class TByteFileWriter {
public:
  explicit TByteFileWriter(const std::string& path);  // raises EInOutError
  void Write(const void* buffer, std::size_t count);  // raises EInOutError
  void WriteByte(std::uint8_t value) { Write(&value, 1); }
  void Close();  // flushes; raises EInOutError when that fails

private:
  // Below 64 KB: freeing a block that large has the C library check whether to hand memory
  // back to the system; when it does, the next GIF written faults in its 2 MB code table afresh.
  static constexpr std::size_t WriteBufferSize = 32 * 1024;
  std::unique_ptr<char[]> buffer_;  // outlives file_, which uses it until it is closed
  detail::FilePtr file_;
};

// A file written under a temporary name in the folder of its path, and put in place whole
// by Commit: given its mode, flushed to disk and renamed over the path. Until then a file
// of that name stays as it was; a writer that is never committed removes its temporary.
// A path that is a symbolic link stands for the file that the link names (FollowLinks):
// that file is replaced, and the link is kept.
class TReplacingFileWriter {
public:
  explicit TReplacingFileWriter(const std::string& path);  // raises EInOutError
  ~TReplacingFileWriter();
  TReplacingFileWriter(const TReplacingFileWriter&) = delete;
  TReplacingFileWriter& operator=(const TReplacingFileWriter&) = delete;

  void Write(const void* buffer, std::size_t count);  // raises EInOutError
  // Raises EInOutError, and removes the temporary, when any step fails.
  void Commit(unsigned mode);

private:
  void Discard();
  std::string path_;
  std::string temporary_;
  detail::FilePtr file_;
};

class TTextFileReader {
public:
  explicit TTextFileReader(const std::string& path);  // raises EInOutError
  // Null when the file cannot be opened.
  static std::unique_ptr<TTextFileReader> TryOpen(const std::string& path);

  bool Eof();
  // The next line without its end; an empty string at the end of the file.
  std::string ReadLine();

private:
  TTextFileReader() = default;
  detail::FilePtr file_;
};

// A whole file mapped read-only into memory, for reading a large file without copying it.
class TMappedFile {
public:
  // Null when the file cannot be opened or mapped. An empty file maps to no bytes.
  static std::unique_ptr<TMappedFile> TryOpen(const std::string& path);
  ~TMappedFile();
  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;

  const std::uint8_t* Data() const { return data_; }
  std::uint64_t Size() const { return size_; }

private:
  TMappedFile() = default;
  const std::uint8_t* data_ = nullptr;
  std::uint64_t size_ = 0;
};

// Runs step(offset, count) over size bytes in pieces of 16 MB, and gives the work up
// between two pieces when a termination is pending (EAbort): a large file read, copied or
// written whole must not hold up a close.
void InLargePieces(std::size_t size, const std::function<void(std::size_t, std::size_t)>& step);

// Whole-file helpers. A large file is read in pieces, and a pending termination gives the
// reading up between them (EAbort).
std::string ReadWholeFile(const std::string& path);  // raises EInOutError
void WriteWholeFile(const std::string& path, const std::string& bytes);  // raises EInOutError
