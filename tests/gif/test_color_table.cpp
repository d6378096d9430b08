/*
 * Checks how a colour table gets its default colours, how a packed colour becomes an entry, and
 * how an entry is looked up by colour. The fill tests first put a marker colour in the whole
 * table, so an entry that the call left alone still shows the marker.
 */
#include <gtest/gtest.h>

#include "gif/ColorTbl.h"

namespace {

TColorTable TableOf(TColorEntry fill) {
  TColorTable t;
  t.Entries.fill(fill);
  return t;
}

}  // namespace

TEST(ColorTable, SetColorCountFillsOnlyTheDefaultTables) {
  const TColorEntry marker{7, 8, 9};
  TColorTable bw = TableOf(marker);
  SetColorCount(bw, 2);
  EXPECT_EQ(bw.Count, 2);
  EXPECT_EQ(bw.Entries[0], (TColorEntry{0, 0, 0}));
  EXPECT_EQ(bw.Entries[1], (TColorEntry{255, 255, 255}));
  EXPECT_EQ(bw.Entries[2], marker);  // a fill writes only its own entries

  TColorTable sixteen = TableOf(marker);
  SetColorCount(sixteen, 16);
  EXPECT_EQ(sixteen.Count, 16);
  EXPECT_EQ(sixteen.Entries[1], (TColorEntry{128, 0, 0}));
  EXPECT_EQ(sixteen.Entries[8], (TColorEntry{192, 192, 192}));
  EXPECT_EQ(sixteen.Entries[12], (TColorEntry{0, 0, 255}));
  EXPECT_EQ(sixteen.Entries[15], (TColorEntry{255, 255, 255}));
  EXPECT_EQ(sixteen.Entries[16], marker);

  TColorTable grey = TableOf(marker);
  SetColorCount(grey, 256);
  EXPECT_EQ(grey.Count, 256);
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    EXPECT_EQ(grey.Entries[static_cast<std::size_t>(i)], (TColorEntry{v, v, v}));
  }

  // There is no default table for 4 colours: the count changes and the entries stay as they were.
  TColorTable four = TableOf(marker);
  SetColorCount(four, 4);
  EXPECT_EQ(four.Count, 4);
  for (const TColorEntry& e : four.Entries) EXPECT_EQ(e, marker);
}

TEST(ColorTable, ColorToEntryTakesTheLowThreeBytes) {
  // Red is the lowest byte, so 0xAB112233 gives 0x33, 0x22, 0x11 and the 0xAB on top is dropped.
  EXPECT_EQ(ColorToEntry(static_cast<TColor>(0xAB112233)), (TColorEntry{0x33, 0x22, 0x11}));
  EXPECT_EQ(MakeColorEntry(1, 2, 3), (TColorEntry{1, 2, 3}));
}

TEST(ColorTable, FindColorSearchesOnlyEntriesInUseLowestFirst) {
  TColorTable t;
  t.Entries[0] = {10, 20, 30};
  t.Entries[1] = {40, 50, 60};
  t.Entries[2] = {40, 50, 60};
  t.Entries[3] = {1, 2, 3};
  // Entry 0 already holds the colour looked for, but with a count of 0 no entry is in use.
  t.Count = 0;
  EXPECT_EQ(FindColor(t, RGB(10, 20, 30)), -1);
  t.Count = 3;
  EXPECT_EQ(FindColor(t, RGB(10, 20, 30)), 0);
  EXPECT_EQ(FindColor(t, RGB(40, 50, 60)), 1);                      // the lower of two equal entries
  EXPECT_EQ(FindColor(t, RGB(1, 2, 3)), -1);                        // entry 3 lies beyond Count
  EXPECT_EQ(FindColor(t, RGB(40, 50, 60) | static_cast<TColor>(0x7F000000)), 1);  // highest byte ignored
}
