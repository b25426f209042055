// A node's list of children (statements, arguments, parameters…), read like a const std::vector.
// The parser's lists lie in the tree's NodeArena and own nothing: they cost no allocation and are
// freed with the arena, and lists may share a run (a switch's alternatives are suffixes of one
// body). A list made from a std::vector (nodes made by hand) owns an array of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace CppInterpreter {

template <typename T>
class NodeList {
 public:
  using value_type = T;
  using const_iterator = const T*;

  NodeList() = default;
  // An array of its own, holding the items.
  NodeList(std::vector<T> items) : size_(static_cast<uint32_t>(items.size())), owned_(!items.empty()) {
    if (owned_) {
      T* data = new T[items.size()];
      std::move(items.begin(), items.end(), data);
      data_ = data;
    }
  }
  // A run that outlives the list (the arena's): nothing is copied or freed.
  static NodeList Borrowing(const T* data, size_t size) {
    NodeList list;
    list.data_ = size == 0 ? nullptr : data;
    list.size_ = static_cast<uint32_t>(size);
    return list;
  }
  // A borrowed run is shared; an owned array is copied.
  NodeList(const NodeList& other)
      : NodeList(other.owned_ ? NodeList(std::vector<T>(other.begin(), other.end())) : Borrowing(other.data_, other.size_)) {}
  NodeList(NodeList&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)), owned_(std::exchange(other.owned_, false)) {}
  NodeList& operator=(NodeList other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(owned_, other.owned_);
    return *this;
  }
  ~NodeList() {
    if (owned_) delete[] data_;
  }

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const T* data() const { return data_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  const T& operator[](size_t i) const { return data_[i]; }
  const T& at(size_t i) const {
    if (i >= size_) throw std::out_of_range("NodeList::at");
    return data_[i];
  }
  const T& front() const { return data_[0]; }
  const T& back() const { return data_[size_ - 1]; }

 private:
  const T* data_ = nullptr;
  uint32_t size_ = 0;
  bool owned_ = false;
};

}  // namespace CppInterpreter
