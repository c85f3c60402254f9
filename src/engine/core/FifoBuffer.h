#pragma once
// A first-in, first-out list on one vector that keeps its storage: taking from the front only
// moves a start index, and the items still held move to the front of the storage when a push at
// its end finds at least half of it taken. A list that is filled and emptied at a steady rate
// (a trail's samples) stops allocating once its storage is twice its longest length.
#include <cstddef>
#include <iterator>
#include <vector>

namespace engine {

template <class T>
class FifoBuffer {
 public:
  using const_iterator = typename std::vector<T>::const_iterator;
  using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

  bool empty() const { return first_ == items_.size(); }
  std::size_t size() const { return items_.size() - first_; }
  const T& front() const { return items_[first_]; }
  const T& back() const { return items_.back(); }

  void push_back(const T& item) {
    if (items_.size() == items_.capacity() && first_ > 0 && 2 * first_ >= items_.size()) {
      items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(first_));
      first_ = 0;
    }
    items_.push_back(item);
  }
  void pop_front() {
    if (++first_ == items_.size()) clear();
  }
  // Empties the list; its storage stays.
  void clear() {
    items_.clear();
    first_ = 0;
  }
  std::size_t capacity() const { return items_.capacity(); }
  // The next push needs the room of the items taken, or more storage.
  bool full() const { return items_.size() == items_.capacity(); }
  void reserve(std::size_t count) { items_.reserve(count); }

  const_iterator begin() const { return items_.begin() + static_cast<std::ptrdiff_t>(first_); }
  const_iterator end() const { return items_.end(); }
  const_reverse_iterator rbegin() const { return items_.rbegin(); }
  const_reverse_iterator rend() const { return std::make_reverse_iterator(begin()); }

 private:
  std::vector<T> items_;
  std::size_t first_ = 0;  // items_[0, first_) are taken
};

}  // namespace engine
