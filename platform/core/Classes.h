#pragma once
// String list, owning object list and memory stream of the class library.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SysUtils.h"

// Base of everything that an event handler may receive as its Sender.
class TObject {
public:
  virtual ~TObject() = default;
};

// Ordered list of strings; an index outside 0 to Count - 1 raises EStringListError.
// Strings are byte strings and may hold any byte, zero included.
class TStringList {
public:
  int Count() const { return static_cast<int>(items_.size()); }
  const std::string& operator[](int index) const { return items_[Checked(index)]; }
  std::string& operator[](int index) { return items_[Checked(index)]; }

  int Add(std::string s) {
    items_.push_back(std::move(s));
    return Count() - 1;
  }
  void Insert(int index, std::string s);
  void Delete(int index) { items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(Checked(index))); }
  void Clear() { items_.clear(); }
  int IndexOf(const std::string& s) const;  // -1 when absent; exact comparison

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

private:
  std::size_t Checked(int index) const {
    if (index < 0 || index >= Count()) throw EStringListError(ListIndexMessage(index));
    return static_cast<std::size_t>(index);
  }
  std::vector<std::string> items_;
};

// List that owns its objects; an index outside 0 to Count - 1 raises EListError.
template <class T>
class TObjectList {
public:
  int Count() const { return static_cast<int>(items_.size()); }
  T& operator[](int index) const { return *items_[Checked(index)]; }
  T& Add(std::unique_ptr<T> item) {
    items_.push_back(std::move(item));
    return *items_.back();
  }
  void Clear() { items_.clear(); }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

private:
  std::size_t Checked(int index) const {
    if (index < 0 || index >= Count()) throw EListError(ListIndexMessage(index));
    return static_cast<std::size_t>(index);
  }
  std::vector<std::unique_ptr<T>> items_;
};

// A growable block of bytes with a read/write position.
class TMemoryStream {
public:
  void Write(const void* buffer, std::size_t count);
  std::size_t Read(void* buffer, std::size_t count);  // returns the bytes read, fewer at the end
  std::size_t Position() const { return position_; }
  void SetPosition(std::size_t position) { position_ = position; }
  std::size_t Size() const { return data_.size(); }
  const std::uint8_t* Memory() const { return data_.data(); }
  void Clear() {
    data_.clear();
    position_ = 0;
  }

private:
  std::vector<std::uint8_t> data_;
  std::size_t position_ = 0;
};
