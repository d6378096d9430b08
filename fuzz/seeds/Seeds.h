#pragma once
// The first inputs of the fuzz targets, made by the test fixtures.
#include <string>
#include <vector>

struct TSeed {
  std::string Name;  // file name in the target's seed folder
  std::string Bytes;
};

std::vector<TSeed> GifSeeds();
std::vector<TSeed> BmpSeeds();
