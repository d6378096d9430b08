/*
 * Pins the generator's first draws and the shuffled order of the 100 tiles to fixed values, so
 * that a change to either shows.
 */
#include <set>

#include <gtest/gtest.h>

#include "player/TileOrder.h"

TEST(TileOrder, FirstDrawsOfAFreshGenerator) {
  TRandom random;
  EXPECT_EQ(random.Draw(100), 0u);
  EXPECT_EQ(random.Draw(100), 3u);
}

TEST(TileOrder, CheckValuesAfterTheShuffle) {
  TRandom random;
  const TTileOrder order = ShuffledTileOrder(random);
  EXPECT_EQ(order[0], (TTile{5, 7}));
  EXPECT_EQ(order[97], (TTile{0, 9}));
  EXPECT_EQ(order[98], (TTile{0, 1}));
  EXPECT_EQ(order[99], (TTile{7, 7}));
  std::set<std::pair<int, int>> tiles;
  for (const TTile& t : order) tiles.insert({t.Col, t.Row});
  EXPECT_EQ(tiles.size(), 100u);  // every tile exactly once
}

TEST(TileOrder, EveryRunGivesTheSameOrder) {
  // Two generators, because each draw moves its generator on and a second shuffle from the same
  // one would start elsewhere.
  TRandom a, b;
  EXPECT_EQ(ShuffledTileOrder(a), ShuffledTileOrder(b));
}
