#include "player/PayloadExtractor.h"

#include <algorithm>
#include <memory>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "player/PayloadScanner.h"

namespace {

constexpr std::size_t CopyBufferSize = 1024 * 1024;

struct TIndexEntry {
  std::string Name;
  std::uint64_t Length = 0;
};

struct TIndexBounds {
  std::uint64_t Start = 0;
  std::uint64_t Length = 0;  // from the start marker through the end marker's CR LF
};

std::optional<TIndexBounds> FindCardIndex(TByteFileReader& exe) {
  TPayloadScanner scanner;
  std::vector<std::uint8_t> block(TPayloadScanner::BlockSize);
  for (std::size_t got = exe.Read(block.data(), block.size()); got > 0; got = exe.Read(block.data(), block.size()))
    scanner.Scan(block.data(), got);
  const auto start = scanner.StartOffset();
  const auto end = scanner.EndOffset();
  // The end marker is only looked for after a start marker, but a later start marker
  // (inside a listed file's bytes) can still lie beyond it.
  if (!start || !end || *end < *start) return std::nullopt;
  return TIndexBounds{*start, *end - *start + 12};
}

// Reads up to length bytes from the current position; never more than the file holds.
std::string ReadUpTo(TByteFileReader& exe, std::uint64_t length) {
  const std::uint64_t size = exe.Size();
  const std::uint64_t here = std::min(exe.Position(), size);
  std::string bytes(static_cast<std::size_t>(std::min(length, size - here)), '\0');
  bytes.resize(exe.Read(bytes.data(), bytes.size()));
  return bytes;
}

// The name and length lines of a copied card index; empty when no "Fin textes" line
// ends it, so that a broken index writes nothing.
std::optional<std::vector<TIndexEntry>> ReadCardIndex(const std::string& indexPath) {
  auto text = TTextFileReader::TryOpen(indexPath);
  if (!text) return std::nullopt;
  const std::string endLine = EndMarker();
  std::vector<TIndexEntry> entries;
  text->ReadLine();  // the start marker line, not examined
  while (!text->Eof()) {
    std::string name = text->ReadLine();
    if (name == endLine) return entries;
    if (text->Eof()) break;
    const int length = LeadingInt(text->ReadLine());
    entries.push_back({std::move(name), static_cast<std::uint64_t>(std::max(length, 0))});
  }
  return std::nullopt;
}

// Copies up to length bytes from the current position to target through one reused
// buffer: a card's pictures may be large, and a fresh buffer of a file's full length
// costs more than reading and writing it. A target that cannot be written is missing;
// its bytes are read all the same, so that the following files stay in place.
void CopyListedFile(TByteFileReader& exe, std::uint64_t length, const std::string& target,
                    std::vector<char>& buffer) {
  std::unique_ptr<TByteFileWriter> out;
  try {
    out = std::make_unique<TByteFileWriter>(target);
  } catch (const EInOutError&) {
  }
  for (std::uint64_t left = length; left > 0;) {
    const std::size_t got = exe.Read(buffer.data(), static_cast<std::size_t>(std::min<std::uint64_t>(left, buffer.size())));
    if (got == 0) break;  // the card is cut short: the file gets what was there
    left -= got;
    try {
      if (out) out->Write(buffer.data(), got);
    } catch (const EInOutError&) {
      out.reset();
    }
  }
  try {
    if (out) out->Close();
  } catch (const EInOutError&) {
  }
}

void SkipListedFile(TByteFileReader& exe, std::uint64_t length) {
  const std::uint64_t size = exe.Size();
  const std::uint64_t here = std::min(exe.Position(), size);
  exe.Seek(here + std::min(length, size - here));
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(":\\/") == std::string::npos;
}

void ExtractPayload(const std::string& exePath, const std::string& folder, TStringList& extracted) {
  if (folder.empty()) return;
  auto exe = TByteFileReader::TryOpen(exePath);
  if (!exe) return;
  const auto bounds = FindCardIndex(*exe);
  if (!bounds) return;

  exe->Seek(bounds->Start);
  const std::string indexPath = folder + "Temp.txt";
  try {
    WriteWholeFile(indexPath, ReadUpTo(*exe, bounds->Length));
  } catch (const EInOutError&) {
    return;
  }
  const auto entries = ReadCardIndex(indexPath);
  DeleteFile(indexPath);
  if (!entries) return;

  // The file position now lies where the first listed file's bytes begin.
  std::vector<char> buffer(CopyBufferSize);
  for (const TIndexEntry& entry : *entries) {
    if (!IsPlainFileName(entry.Name)) {
      SkipListedFile(*exe, entry.Length);  // so that the following files stay in place
      continue;
    }
    const std::string target = folder + entry.Name;
    extracted.Add(target);
    CopyListedFile(*exe, entry.Length, target, buffer);
  }
}
