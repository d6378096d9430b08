// write_fuzz_seeds FOLDER: writes FOLDER/<target>/<seed> for every fuzz target, replacing
// what an earlier run wrote there.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/FileIO.h"
#include "seeds/Seeds.h"

namespace {

struct TTargetSeeds {
  const char* Target;  // the fuzz program's name
  std::function<std::vector<TSeed>()> Make;
};

// The table that ties each target to its seed maker; a further target needs only a row here.
// Target also becomes the folder name.
const std::vector<TTargetSeeds>& Targets() {
  static const std::vector<TTargetSeeds> targets{
      {"fuzz_gif", GifSeeds},
      {"fuzz_bmp", BmpSeeds},
  };
  return targets;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path root = argv[1];
  for (const TTargetSeeds& target : Targets()) {
    const std::filesystem::path folder = root / target.Target;
    // The whole folder goes, whatever else was put there, so a seed that has been renamed or
    // dropped does not linger. A folder that does not exist yet is no error, and
    // create_directories also makes a missing root.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::vector<TSeed> seeds = target.Make();
    for (const TSeed& seed : seeds) WriteWholeFile((folder / seed.Name).string(), seed.Bytes);
    std::printf("%s: %zu seeds\n", target.Target, seeds.size());
  }
  return 0;
}
