/*
 * Implements the list's insertion and search and the stream's copying, in which Write and Read
 * advance one shared position.
 */
#include "platform/core/Classes.h"

#include <algorithm>
#include <cstring>

void TStringList::Insert(int index, std::string s) {
  // An index equal to Count is allowed here and appends.
  if (index < 0 || index > Count()) throw EStringListError(ListIndexMessage(index));
  items_.insert(items_.begin() + index, std::move(s));
}

int TStringList::IndexOf(const std::string& s) const {
  const auto it = std::find(items_.begin(), items_.end(), s);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TMemoryStream::Write(const void* buffer, std::size_t count) {
  if (count == 0) return;
  // Writing past the end grows the block and zero-fills a gap before position_.
  if (position_ + count > data_.size()) data_.resize(position_ + count);
  std::memcpy(data_.data() + position_, buffer, count);
  position_ += count;
}

std::size_t TMemoryStream::Read(void* buffer, std::size_t count) {
  // Tested first, since the subtraction would wrap for a position beyond the end.
  const std::size_t available = position_ < data_.size() ? data_.size() - position_ : 0;
  const std::size_t n = std::min(count, available);
  if (n > 0) std::memcpy(buffer, data_.data() + position_, n);
  position_ += n;
  return n;
}
