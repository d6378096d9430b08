#include "player/PayloadExtractor.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/AppHooks.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "platform/core/SysUtils.h"
#include "player/PayloadScanner.h"

namespace {

struct TIndexEntry {
  std::string Name;
  std::uint64_t Length = 0;
};

struct TIndexBounds {
  std::uint64_t Start = 0;
  std::uint64_t Length = 0;  // from the start marker through the end marker's CR LF
};

// The card's file is mapped rather than read: the scan then looks at the bytes where they
// lie, and each listed file is written straight from them, so a large card is not copied
// through buffers twice. The matchers still see the file block by block, in file order.
// A termination signal is looked at once per megabyte of the scan.
std::optional<TIndexBounds> FindCardIndex(const TMappedFile& exe) {
  constexpr std::uint64_t kBlocksPerCheck = 512;
  TPayloadScanner scanner;
  for (std::uint64_t at = 0, block = 0; at < exe.Size(); at += TPayloadScanner::BlockSize, ++block) {
    if (block % kBlocksPerCheck == 0 && AppHooks::TerminationPending()) return std::nullopt;
    scanner.Scan(exe.Data() + at, static_cast<std::size_t>(std::min<std::uint64_t>(TPayloadScanner::BlockSize, exe.Size() - at)));
  }
  const auto start = scanner.StartOffset();
  const auto end = scanner.EndOffset();
  // The end marker is only looked for after a start marker, but a later start marker
  // (inside a listed file's bytes) can still lie beyond it.
  if (!start || !end || *end < *start) return std::nullopt;
  return TIndexBounds{*start, *end - *start + 12};
}

// Up to length bytes from offset on; never more than the file holds.
std::string_view BytesAt(const TMappedFile& exe, std::uint64_t offset, std::uint64_t length) {
  if (offset >= exe.Size()) return {};
  return {reinterpret_cast<const char*>(exe.Data() + offset),
          static_cast<std::size_t>(std::min(length, exe.Size() - offset))};
}

// A length line: a decimal integer and nothing else. A negative length gives no bytes.
std::optional<std::uint64_t> ReadLength(const std::string& line) {
  try {
    return static_cast<std::uint64_t>(std::max(StrToInt(line), 0));
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

// The name and length lines of a copied card index; empty when no "Fin textes" line
// ends it or a length line holds no number, so that a broken index writes nothing
// rather than shifting every later file.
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
    const auto length = ReadLength(text->ReadLine());
    if (!length) break;
    entries.push_back({std::move(name), *length});
  }
  return std::nullopt;
}

// A target that cannot be written is missing, or keeps what was written before the
// failure; the player reports no file error.
void WriteListedFile(const std::string& target, std::string_view bytes) {
  try {
    TByteFileWriter out(target);
    out.Write(bytes.data(), bytes.size());
    out.Close();
  } catch (const EInOutError&) {
  }
}

// Deletes the files that this extraction wrote, from entry first of extracted on, and
// takes their entries back.
void RemoveWritten(TStringList& extracted, int first) {
  for (int i = first; i < extracted.Count(); ++i) DeleteFile(extracted[i]);
  while (extracted.Count() > first) extracted.Delete(extracted.Count() - 1);
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find_first_of(":\\/") == std::string::npos;
}

void ExtractPayload(const std::string& exePath, const std::string& folder, TStringList& extracted) {
  if (folder.empty()) return;
  const auto exe = TMappedFile::TryOpen(exePath);
  if (!exe) return;
  const auto bounds = FindCardIndex(*exe);
  if (!bounds) return;

  const std::string indexPath = folder + "Temp.txt";
  try {
    const std::string_view index = BytesAt(*exe, bounds->Start, bounds->Length);
    WriteWholeFile(indexPath, std::string(index));
  } catch (const EInOutError&) {
    return;
  }
  const auto entries = ReadCardIndex(indexPath);
  DeleteFile(indexPath);
  if (!entries) return;

  // The first listed file's bytes begin right after the card index. A length beyond
  // the file's end gives only the bytes that are there.
  std::uint64_t position = bounds->Start + bounds->Length;
  const int first = extracted.Count();
  for (const TIndexEntry& entry : *entries) {
    // A termination signal ends the extraction between two files, and what it wrote
    // goes, so that the card closes at once with nothing left behind.
    if (AppHooks::TerminationPending()) {
      RemoveWritten(extracted, first);
      return;
    }
    const std::string_view bytes = BytesAt(*exe, position, entry.Length);
    position += bytes.size();
    if (!IsPlainFileName(entry.Name)) continue;  // its bytes are skipped all the same
    const std::string target = folder + entry.Name;
    extracted.Add(target);
    WriteListedFile(target, bytes);
  }
}
