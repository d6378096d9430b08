#include "gif/LzwEncoder.h"
#include "gif/Little64.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace lzw_detail {

namespace {

// The code of every (prefix, pixel) pair of the table, in one array indexed by both, so
// that a search is one load. Starting a new table drops exactly the pairs that the old
// one added instead of clearing the whole array. FixedShift is the code size when it is
// known at compile time (0: read at run time), so that a slot is a constant shift.
template <unsigned FixedShift>
class TPairIndex {
public:
  explicit TPairIndex(std::uint8_t codeSize)
      : codes_(std::make_unique<std::uint16_t[]>(std::size_t{TCodeTable::MaxCodes} << codeSize)),
        slots_(std::make_unique<std::uint32_t[]>(TCodeTable::MaxCodes)),
        shift_(codeSize) {}

  // Prefix above pixel: the children of one prefix share cache lines.
  std::uint32_t Slot(std::uint32_t prefix, std::uint32_t pixel) const {
    return prefix << (FixedShift != 0 ? FixedShift : shift_) | pixel;
  }

  // 0 when the pair is not in the table: codes with a string start above the end code.
  std::uint16_t At(std::uint32_t slot) const { return codes_[slot]; }
  std::uint16_t Find(std::uint32_t prefix, std::uint32_t pixel) const { return At(Slot(prefix, pixel)); }
  void Set(std::uint32_t slot, std::uint16_t code) {
    codes_[slot] = code;
    slots_[code] = slot;
  }
  void Add(std::uint32_t prefix, std::uint32_t pixel, std::uint16_t code) { Set(Slot(prefix, pixel), code); }
  // Drops the pairs of the codes from first up to, not including, next.
  void Drop(std::uint32_t first, std::uint32_t next) {
    for (std::uint32_t code = first; code < next; ++code) codes_[slots_[code]] = 0;
  }

private:
  std::unique_ptr<std::uint16_t[]> codes_;
  std::unique_ptr<std::uint32_t[]> slots_;
  unsigned shift_;
};

// Codes packed least significant bit first into one run of bytes. Every Put stores the
// 8 bytes at out, so the run keeps 8 bytes to spare; a code of width 0 adds nothing.
struct TBitOut {
  std::uint8_t* out;
  std::uint64_t pending = 0;  // fewer than 8 bits between codes
  unsigned count = 0;
};

inline TBitOut Put(TBitOut w, std::uint32_t code, unsigned width) {
  w.pending |= static_cast<std::uint64_t>(code) << w.count;
  w.count += width;
  StoreLittle64(w.out, w.pending);
  w.out += w.count >> 3;
  w.pending >>= w.count & ~7u;
  w.count &= 7;
  return w;
}

// The run, its last byte completed with zero bits, as sub-blocks of 255 bytes and a last
// one of 1 to 255, as TEncodedBytes leaves them.
std::unique_ptr<TByteBuffer> SubBlocks(const std::uint8_t* run, TBitOut w) {
  const std::size_t size = static_cast<std::size_t>(w.out - run) + (w.count != 0 ? 1 : 0);
  auto buffer = std::make_unique<TByteBuffer>();
  for (std::size_t at = 0; at < size; at += TByteBuffer::MaxChunk) {
    const std::size_t length = std::min<std::size_t>(TByteBuffer::MaxChunk, size - at);
    buffer->AddChunk(std::string(reinterpret_cast<const char*>(run + at), length));
  }
  return buffer;
}

// Makes the compiler treat both values as used here, so that the loads behind them are
// issued before the branch that follows instead of being sunk into one of its arms.
inline void IssueHere(std::uint32_t& a, std::uint32_t& b) {
#if defined(__GNUC__)
  asm volatile("" : "+r"(a), "+r"(b));
#endif
}

template <unsigned FixedShift>
std::unique_ptr<TByteBuffer> EncodeWith(const std::uint8_t* pixels, std::size_t count, std::uint8_t codeSize) {
  const std::uint32_t clear = 1u << codeSize;
  const std::uint32_t endOfInformation = clear + 1;
  const std::uint32_t firstFree = clear + 2;
  // At most one 12-bit code a pixel, a Clear and a pixel per full table, and the ends.
  // Left unset: every Put stores the bytes up to and past its last bits.
  const auto run = std::make_unique_for_overwrite<std::uint8_t[]>(2 * count + 64);
  TBitOut w{run.get()};
  TPairIndex<FixedShift> index(codeSize);
  std::uint32_t next = firstFree;
  unsigned width = codeSize + 1u;
  // The string in hand ends before the pixel of slot: it is written, and the pair enters
  // the table.
  const auto end = [&](std::uint32_t current, std::uint32_t slot) {
    w = Put(w, current, width);
    index.Set(slot, static_cast<std::uint16_t>(next));
    ++next;
    width += (1u << width) < next;
  };
  w = Put(w, clear, width);
  if (count == 0) return SubBlocks(run.get(), Put(w, endOfInformation, width));
  assert(pixels[0] < clear && "palette index beyond the colour table");
  w = Put(w, pixels[0], width);
  std::uint32_t previous = pixels[0];
  std::size_t k = 1;
  while (k < count) {
    // A cycle of TCodeTable's steps: the pair (previous, first) takes the next code.
    std::uint32_t current = pixels[k++];
    assert(current < clear && "palette index beyond the colour table");
    index.Add(previous, current, static_cast<std::uint16_t>(next));
    width += ++next < TCodeTable::MaxCodes && (1u << width) < next;
    // While the table has room and three pixels are left, each step has at hand the
    // searches it needs: found, the string in hand with this pixel, and after, found's
    // string with the next pixel. Whether the string goes on is thus known a step early,
    // and the found path waits on no load of its own step. Before the branch the step
    // also searches the two pairs a string starting at this pixel would need if the one
    // in hand ends here; their slots come from the pixels alone, so those loads are in
    // flight across a mispredicted branch. The step's own new pair, the one change to
    // the table, is forwarded into them.
    if (k + 2 < count && next < TCodeTable::MaxCodes) {
      std::uint32_t found = index.Find(current, pixels[k]);
      std::uint32_t after = index.Find(found, pixels[k + 1]);
      while (k + 2 < count && next < TCodeTable::MaxCodes) {
        const std::uint32_t pixel = pixels[k];
        const std::uint32_t third = pixels[k + 2];
        assert(pixel < clear && "palette index beyond the colour table");
        const std::uint32_t startSlot = index.Slot(pixel, pixels[k + 1]);
        std::uint32_t started = index.At(startSlot);
        const std::uint32_t startAfterSlot = index.Slot(started, third);
        std::uint32_t startedAfter = index.At(startAfterSlot);
        IssueHere(started, startedAfter);
        ++k;
        if (found != 0) {
          current = found;
          found = after;
          after = index.Find(after, third);
          continue;
        }
        const std::uint32_t slot = index.Slot(current, pixel);
        end(current, slot);
        if (startSlot == slot) {
          started = next - 1;
          startedAfter = 0;  // a new code has no children yet
        } else if (startAfterSlot == slot) {
          startedAfter = next - 1;
        }
        current = pixel;
        found = started;
        after = startedAfter;
      }
    }
    // The last two pixels, one search a step.
    while (k < count && next < TCodeTable::MaxCodes) {
      const std::uint32_t pixel = pixels[k++];
      assert(pixel < clear && "palette index beyond the colour table");
      const std::uint32_t slot = index.Slot(current, pixel);
      const std::uint32_t code = index.At(slot);
      if (code != 0) {
        current = code;
        continue;
      }
      end(current, slot);
      current = pixel;
    }
    // The pixels ran out, or the table is full: the string in hand extends as far as it can.
    for (std::uint32_t code = 0; k < count && (code = index.Find(current, pixels[k])) != 0; ++k) current = code;
    w = Put(w, current, width);
    previous = current;
    if (next == TCodeTable::MaxCodes && k < count) {
      w = Put(w, clear, width);
      index.Drop(firstFree, next);
      next = firstFree;
      width = codeSize + 1u;
      w = Put(w, pixels[k], width);
      previous = pixels[k++];
    }
  }
  return SubBlocks(run.get(), Put(w, endOfInformation, width));
}

}  // namespace

std::unique_ptr<TByteBuffer> EncodeIndexed(const std::uint8_t* pixels, std::size_t count, std::uint8_t codeSize) {
  switch (codeSize) {  // every code size a GIF writer uses; any other at run time
    case 2: return EncodeWith<2>(pixels, count, codeSize);
    case 3: return EncodeWith<3>(pixels, count, codeSize);
    case 4: return EncodeWith<4>(pixels, count, codeSize);
    case 5: return EncodeWith<5>(pixels, count, codeSize);
    case 6: return EncodeWith<6>(pixels, count, codeSize);
    case 7: return EncodeWith<7>(pixels, count, codeSize);
    case 8: return EncodeWith<8>(pixels, count, codeSize);
    default: return EncodeWith<0>(pixels, count, codeSize);
  }
}

}  // namespace lzw_detail

namespace {

std::unique_ptr<TByteBuffer> EncodeLinear(const TBigByteArray& pixels, std::uint8_t codeSize) {
  // The tables are large; keep them off the stack.
  auto search = std::make_unique<lzw_detail::LinearSearch>();
  TEncodedBytes packer;
  lzw_detail::Encode(pixels.Memory(), static_cast<std::size_t>(pixels.Size()), codeSize, *search, packer);
  return std::move(packer.Buffer);
}

}  // namespace

std::unique_ptr<TByteBuffer> EncodeLzw(const TBigByteArray& pixels, std::uint8_t codeSize, TCodeSearch search) {
  switch (search) {
    case TCodeSearch::Linear: return EncodeLinear(pixels, codeSize);
    case TCodeSearch::Indexed:
      return lzw_detail::EncodeIndexed(pixels.Memory(), static_cast<std::size_t>(pixels.Size()), codeSize);
  }
  return nullptr;
}
