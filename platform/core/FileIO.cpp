/*
 * Wraps C streams and POSIX descriptors in owning readers and writers that turn most failures into
 * EInOutError, while the TryOpen functions return null instead. Plain writers fill the target
 * directly; the replacing writer fills a temporary file that takes the target's name only in
 * Commit, and is deleted if Commit is not reached or fails. The whole-file helpers at the end are
 * built on the byte reader and writer, and large reads are cut into pieces so that a pending
 * termination can stop them.
 */
#include "platform/core/FileIO.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/AppHooks.h"
#include "platform/core/FileUtils.h"

namespace {

detail::FilePtr OpenOrThrow(const std::string& path, const char* mode) {
  detail::FilePtr f(std::fopen(path.c_str(), mode));
  if (!f) throw EInOutError::FromErrno(errno);
  return f;
}

EInOutError NotARegularFile() { return EInOutError::FromErrno(EACCES); }

}  // namespace

namespace detail {

FilePtr OpenRegularFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw EInOutError::FromErrno(errno);
  // Checked before opening, because merely opening a device or a FIFO can have effects of its own.
  if (!S_ISREG(st.st_mode)) throw NotARegularFile();
  // Non-blocking, so that a FIFO put in its place meanwhile cannot hold the open up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) throw EInOutError::FromErrno(errno);
  // The path may name something else by now, so the type is checked again on the descriptor
  // actually opened. O_NONBLOCK has then done its work and is taken off for ordinary reads.
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  const int flags = ::fcntl(fd, F_GETFL);
  if (!regular || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    // Saved first, since close may overwrite errno.
    const int err = errno;
    ::close(fd);
    throw regular ? EInOutError::FromErrno(err) : NotARegularFile();
  }
  // On success the stream owns the descriptor and closes it; on failure it is still ours to close.
  FilePtr file(::fdopen(fd, "rb"));
  if (!file) {
    const int err = errno;
    ::close(fd);
    throw EInOutError::FromErrno(err);
  }
  return file;
}

}  // namespace detail

TByteFileReader::TByteFileReader(const std::string& path) : file_(detail::OpenRegularFile(path)) { UseReadBuffer(); }

// Small reads (a scan in 2048-byte blocks, a decoder byte by byte) are served from a
// buffer large enough that the system is asked for the file in few big pieces; the C
// library takes the size only with a buffer of our own.
void TByteFileReader::UseReadBuffer() {
  buffer_ = std::make_unique<char[]>(ReadBufferSize);
  // setvbuf must come before any other operation on the stream, and the buffer must live until the
  // stream is closed.
  std::setvbuf(file_.get(), buffer_.get(), _IOFBF, ReadBufferSize);
}

std::size_t TByteFileReader::Read(void* buffer, std::size_t count) {
  if (!file_ || count == 0) return 0;
  return std::fread(buffer, 1, count, file_.get());
}

void TByteFileReader::ReadExact(void* buffer, std::size_t count) {
  if (Read(buffer, count) != count) throw EInOutError::ReadBeyondEnd();
}

std::uint8_t TByteFileReader::ReadByte() {
  std::uint8_t b = 0;
  ReadExact(&b, 1);
  return b;
}

std::uint64_t TByteFileReader::Position() const {
  return file_ ? static_cast<std::uint64_t>(std::ftell(file_.get())) : 0;
}

std::uint64_t TByteFileReader::Size() const {
  if (!file_) return 0;
  // The size is found by seeking to the end, so the position is noted and put back for the next
  // Read.
  const long here = std::ftell(file_.get());
  std::fseek(file_.get(), 0, SEEK_END);
  const long size = std::ftell(file_.get());
  std::fseek(file_.get(), here, SEEK_SET);
  return static_cast<std::uint64_t>(size);
}

// Small writes (a byte, a sub-block) reach the system in few big pieces, as the reader's.
TByteFileWriter::TByteFileWriter(const std::string& path)
    : buffer_(std::make_unique<char[]>(WriteBufferSize)), file_(OpenOrThrow(path, "wb")) {
  std::setvbuf(file_.get(), buffer_.get(), _IOFBF, WriteBufferSize);
}

void TByteFileWriter::Write(const void* buffer, std::size_t count) {
  if (count == 0) return;
  if (!file_ || std::fwrite(buffer, 1, count, file_.get()) != count) throw EInOutError::FromErrno(errno);
}

void TByteFileWriter::Close() {
  if (!file_) return;
  // Released before fclose, because a stream may not be closed twice even when closing fails.
  // fclose also flushes the buffer, so a full disk may show up only here. A second Close does
  // nothing.
  std::FILE* f = file_.release();
  if (std::fclose(f) != 0) throw EInOutError::FromErrno(errno);
}

namespace {

// The directory is kept, so the later rename stays within it; for b.gif the name is .b.gif. and
// six characters that mkostemp fills in.
std::string TemporaryPattern(const std::string& path) {
  return ExtractFilePath(path) + "." + ExtractFileName(path) + ".XXXXXX";
}

}  // namespace

// Through a symbolic link the file it names is replaced, beside that file; the link stays.
TReplacingFileWriter::TReplacingFileWriter(const std::string& path)
    : path_(FollowLinks(path)), temporary_(TemporaryPattern(path_)) {
  const int fd = ::mkostemp(temporary_.data(), O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    temporary_.clear();
    throw EInOutError::FromErrno(err);
  }
  file_.reset(::fdopen(fd, "wb"));
  if (!file_) {
    const int err = errno;
    ::close(fd);
    // A constructor that throws gets no destructor call, so the temporary file has to be removed
    // here.
    Discard();
    throw EInOutError::FromErrno(err);
  }
}

TReplacingFileWriter::~TReplacingFileWriter() { Discard(); }

// An empty temporary_ means there is nothing to delete, which makes repeated calls harmless, also
// from the destructor after a Commit.
void TReplacingFileWriter::Discard() {
  file_.reset();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

void TReplacingFileWriter::Write(const void* buffer, std::size_t count) {
  if (count == 0) return;
  if (!file_ || std::fwrite(buffer, 1, count, file_.get()) != count) throw EInOutError::FromErrno(errno);
}

void TReplacingFileWriter::Commit(unsigned mode) {
  if (!file_) throw EInOutError(103, "File not open");
  std::FILE* f = file_.get();
  const int fd = ::fileno(f);
  // The order matters: buffered bytes go to the system, the mode is set while the descriptor is
  // open, and fsync puts the data on disk before the rename makes it visible under the final name.
  const bool written = std::fflush(f) == 0 && ::fchmod(fd, static_cast<mode_t>(mode)) == 0 && ::fsync(fd) == 0;
  const int writeError = errno;
  const bool closed = std::fclose(file_.release()) == 0;
  const int closeError = errno;
  // The first failure is the one reported: a write error takes precedence over what fclose said
  // afterwards.
  if (!written || !closed) {
    Discard();
    throw EInOutError::FromErrno(!written ? writeError : closeError);
  }
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
    const int err = errno;
    Discard();
    throw EInOutError::FromErrno(err);
  }
  // The temporary name no longer exists after the rename; clearing it keeps the destructor from
  // unlinking it.
  temporary_.clear();
}

TTextFileReader::TTextFileReader(const std::string& path) : file_(OpenOrThrow(path, "rb")) {}

std::unique_ptr<TTextFileReader> TTextFileReader::TryOpen(const std::string& path) {
  std::unique_ptr<TTextFileReader> reader(new TTextFileReader());
  reader->file_.reset(std::fopen(path.c_str(), "rb"));
  if (!reader->file_) return nullptr;
  return reader;
}

bool TTextFileReader::Eof() {
  if (!file_) return true;
  // End of file shows only on reading, so one byte is read and pushed back.
  const int c = std::fgetc(file_.get());
  if (c == EOF) return true;
  std::ungetc(c, file_.get());
  return false;
}

std::string TTextFileReader::ReadLine() {
  std::string line;
  if (!file_) return line;
  for (int c = std::fgetc(file_.get()); c != EOF; c = std::fgetc(file_.get())) {
    // CR or CR LF ends a line, and a lone LF stays in the text: "a", CR, LF, "b" gives "a", then
    // "b". The byte after a CR is pushed back unless it is LF.
    if (c == '\r') {
      const int next = std::fgetc(file_.get());
      if (next != '\n' && next != EOF) std::ungetc(next, file_.get());
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  return line;
}

std::unique_ptr<TMappedFile> TMappedFile::TryOpen(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  std::unique_ptr<TMappedFile> file(new TMappedFile());
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  // mmap refuses a length of zero, so an empty file succeeds without a mapping, and the destructor
  // then has nothing to unmap.
  if (ok && st.st_size > 0) {
    void* data = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    ok = data != MAP_FAILED;
    if (ok) {
      file->data_ = static_cast<const std::uint8_t*>(data);
      file->size_ = static_cast<std::uint64_t>(st.st_size);
    }
  }
  ::close(fd);  // the mapping stays valid without the descriptor
  return ok ? std::move(file) : nullptr;
}

TMappedFile::~TMappedFile() {
  if (data_) ::munmap(const_cast<std::uint8_t*>(data_), static_cast<std::size_t>(size_));
}

void InLargePieces(std::size_t size, const std::function<void(std::size_t, std::size_t)>& step) {
  constexpr std::size_t piece = std::size_t{16} << 20;
  for (std::size_t done = 0; done < size; done += piece) {
    // Not checked before the first piece, so work of up to 16 MiB always runs through. A size of
    // 40 MiB gives steps at 0, 16 and 32 MiB, the last 8 MiB long; size 0 gives none.
    if (done > 0) AppHooks::CheckTermination();
    step(done, std::min(piece, size - done));
  }
}

std::string ReadWholeFile(const std::string& path) {
  TByteFileReader reader(path);
  // The size is taken once: a file that shrinks meanwhile makes ReadExact throw, and bytes
  // appended later are not read.
  std::string bytes(static_cast<std::size_t>(reader.Size()), '\0');
  InLargePieces(bytes.size(), [&](std::size_t at, std::size_t count) { reader.ReadExact(bytes.data() + at, count); });
  return bytes;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  TByteFileWriter writer(path);
  writer.Write(bytes.data(), bytes.size());
  // Closed explicitly so that an error in the final flush reaches the caller as an exception.
  writer.Close();
}
