// The payload extraction over an arbitrary card file: the scan for the card index, its
// reading and the writing of every listed file into a private folder of its own.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/Classes.h"
#include "platform/core/FileIO.h"
#include "platform/core/FileUtils.h"
#include "player/PayloadExtractor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TPrivateFolder work("fuzz-card-payload-");
  const std::string card = work.Path() + "card";
  WriteWholeFile(card, std::string(reinterpret_cast<const char*>(data), size));

  TPrivateFolder target("fuzz-card-payload-target-");
  TStringList extracted;
  ExtractPayload(card, target.Path(), extracted);
  // Whatever the card lists, nothing lands outside the folder.
  for (const std::string& path : extracted)
    if (path.compare(0, target.Path().size(), target.Path()) != 0 ||
        !IsPlainFileName(path.substr(target.Path().size())))
      __builtin_trap();
  return 0;
}
