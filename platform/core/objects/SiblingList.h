// The ordered, owned children of an object (or the roots of a scene). A vector with a spare stretch
// at its front: dropping the first entry and taking an entry near the front to the end move only the
// entries before it, so a terminal that recycles its oldest line at every print moves no sibling. The
// stretch is given back once it is as long as the live entries, so each entry moves about once per
// turn of the whole list. A template only so that the entries' type may still be incomplete here.
#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class T>
class SiblingList {
 public:
  using Owned = std::unique_ptr<T>;
  using iterator = typename std::vector<Owned>::iterator;
  using const_iterator = typename std::vector<Owned>::const_iterator;

  size_t size() const { return items_.size() - head_; }
  bool empty() const { return size() == 0; }
  Owned& operator[](size_t i) { return items_[head_ + i]; }
  const Owned& operator[](size_t i) const { return items_[head_ + i]; }
  Owned& front() { return items_[head_]; }
  const Owned& front() const { return items_[head_]; }
  iterator begin() { return items_.begin() + static_cast<std::ptrdiff_t>(head_); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin() + static_cast<std::ptrdiff_t>(head_); }
  const_iterator end() const { return items_.end(); }

  // Inserts at index (at most size()).
  void Insert(size_t index, Owned item) {
    items_.insert(begin() + static_cast<std::ptrdiff_t>(index), std::move(item));
  }

  // Takes the entry at index out of the list, its followers moving up one place.
  Owned Take(size_t index) {
    if (index == 0) {
      Owned first = std::move(items_[head_++]);
      Reclaim();
      return first;
    }
    const auto at = begin() + static_cast<std::ptrdiff_t>(index);
    Owned taken = std::move(*at);
    items_.erase(at);
    return taken;
  }

  // Moves the entry at from to the place to, the others keeping their order. A move to the end moves
  // the entries before it when they are fewer than those after it.
  void Move(size_t from, size_t to) {
    const size_t last = size() - 1;
    if (to == last && from < last - from) {
      Owned moved = std::move(items_[head_ + from]);
      for (size_t i = head_ + from; i > head_; --i) items_[i] = std::move(items_[i - 1]);
      ++head_;
      items_.push_back(std::move(moved));
      Reclaim();
      return;
    }
    for (size_t i = head_ + from; i < head_ + to; ++i) items_[i].swap(items_[i + 1]);
    for (size_t i = head_ + from; i > head_ + to; --i) items_[i].swap(items_[i - 1]);
  }

 private:
  void Reclaim() {
    if (head_ >= size()) {
      items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
      head_ = 0;
    }
  }

  std::vector<Owned> items_;
  size_t head_ = 0;  // entries before it are empty
};

}  // namespace engine
