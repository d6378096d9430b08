/*
 * Reduces a weighted list of colours to a palette of at most 256 and tells each input colour its
 * entry. The colours sit in one array, and each box is a half-open range of it. The box with the
 * largest error is cut in two until the palette is full or no box holds two different colours. A
 * cut reorders items inside its own range, so the other boxes stay valid. Each box then yields its
 * mean colour.
 */
#include "platform/core/MedianCut.h"

#include <algorithm>
#include <array>

namespace {

struct Item {
  std::array<std::uint8_t, 3> c{};  // red, green, blue
  std::uint32_t count = 0;
  std::uint32_t source = 0;  // position in the caller's list
};

struct Box {
  std::size_t begin = 0;
  std::size_t end = 0;
  long double error = 0;  // weighted squared distance from the mean
  int axis = 0;           // the channel to split along
  bool splittable = false;
};

Box MakeBox(const std::vector<Item>& items, std::size_t begin, std::size_t end) {
  long double n = 0;
  std::array<long double, 3> sum{}, squares{};
  std::array<int, 3> lo{255, 255, 255}, hi{0, 0, 0};
  for (std::size_t i = begin; i < end; ++i) {
    const Item& it = items[i];
    n += it.count;
    for (int k = 0; k < 3; ++k) {
      sum[k] += static_cast<long double>(it.count) * it.c[k];
      squares[k] += static_cast<long double>(it.count) * it.c[k] * it.c[k];
      lo[k] = std::min<int>(lo[k], it.c[k]);
      hi[k] = std::max<int>(hi[k], it.c[k]);
    }
  }
  Box box{begin, end};
  long double widest = -1;
  for (int k = 0; k < 3; ++k) {
    // Sum of squares minus squared sum over n: values 0 and 10, counted once each, give 100 - 100
    // / 2 = 50.
    const long double e = n > 0 ? squares[k] - sum[k] * sum[k] / n : 0;
    box.error += e;
    // Only a channel with two different values can be cut; rounding must not pick another.
    if (hi[k] > lo[k] && e > widest) {
      widest = e;
      box.axis = k;
      box.splittable = true;
    }
  }
  return box;
}

// Cuts the box at the weighted median of its axis; both halves keep at least one colour.
std::pair<Box, Box> Split(std::vector<Item>& items, const Box& box) {
  const int k = box.axis;
  std::array<std::uint64_t, 256> weight{};
  std::uint64_t total = 0;
  int lo = 255, hi = 0;
  for (std::size_t i = box.begin; i < box.end; ++i) {
    weight[items[i].c[k]] += items[i].count;
    total += items[i].count;
    lo = std::min<int>(lo, items[i].c[k]);
    hi = std::max<int>(hi, items[i].c[k]);
  }
  int cut = lo;
  // Stopping below hi keeps the high half filled. With values 10, 20, 30 weighing 1, 1, 5, the
  // median is 30, but cut ends at 29, so 30 goes alone into the high half.
  for (std::uint64_t seen = weight[lo]; 2 * seen < total && cut + 1 < hi;) seen += weight[++cut];
  const auto middle = std::partition(items.begin() + static_cast<std::ptrdiff_t>(box.begin),
                                     items.begin() + static_cast<std::ptrdiff_t>(box.end),
                                     [&](const Item& it) { return it.c[k] <= cut; });
  const auto m = static_cast<std::size_t>(middle - items.begin());
  return {MakeBox(items, box.begin, m), MakeBox(items, m, box.end)};
}

TColor Mean(const std::vector<Item>& items, const Box& box) {
  std::uint64_t n = 0;
  std::array<std::uint64_t, 3> sum{};
  for (std::size_t i = box.begin; i < box.end; ++i) {
    n += items[i].count;
    for (int k = 0; k < 3; ++k) sum[k] += static_cast<std::uint64_t>(items[i].count) * items[i].c[k];
  }
  // Colours that all have a zero count would divide by zero, so the first one stands for the box.
  if (n == 0) return RGB(items[box.begin].c[0], items[box.begin].c[1], items[box.begin].c[2]);
  // Adding n / 2 rounds to nearest: sum 5 over 2 pixels gives 3.
  const auto avg = [&](int k) { return static_cast<std::uint8_t>((sum[k] + n / 2) / n); };
  return RGB(avg(0), avg(1), avg(2));
}

}  // namespace

std::vector<std::uint8_t> MedianCut(std::span<const TWeightedColor> colors, TBitmap::Palette& palette) {
  palette.fill(0);
  std::vector<std::uint8_t> result(colors.size(), 0);
  if (colors.empty()) return result;
  std::vector<Item> items(colors.size());
  for (std::size_t i = 0; i < colors.size(); ++i)
    items[i] = Item{{GetRValue(colors[i].Color), GetGValue(colors[i].Color), GetBValue(colors[i].Color)},
                    colors[i].Count, static_cast<std::uint32_t>(i)};

  std::vector<Box> boxes{MakeBox(items, 0, items.size())};
  while (boxes.size() < palette.size()) {
    auto worst = boxes.end();
    for (auto it = boxes.begin(); it != boxes.end(); ++it)
      if (it->splittable && (worst == boxes.end() || it->error > worst->error)) worst = it;
    if (worst == boxes.end()) break;
    // The low half must be stored before push_back, which may reallocate boxes and invalidate
    // worst.
    auto [low, high] = Split(items, *worst);
    *worst = low;
    boxes.push_back(high);
  }
  for (std::size_t b = 0; b < boxes.size(); ++b) {
    palette[b] = Mean(items, boxes[b]);
    // Cuts have shuffled the items, so source leads back to the caller's order.
    for (std::size_t i = boxes[b].begin; i < boxes[b].end; ++i) result[items[i].source] = static_cast<std::uint8_t>(b);
  }
  return result;
}
