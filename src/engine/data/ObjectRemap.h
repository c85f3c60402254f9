#pragma once
// Which copy stands for which original while a template's prototype is copied: references read
// from the prototype's fields are pointed at the matching objects of the copy. Every copy of a
// prototype makes its objects in the same order, so the originals are sorted once, on the first
// copy; later copies only list their own objects in that order. Its storage is kept between copies.
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class Object;

class ObjectRemap {
 public:
  // Begins a copy of the same prototype as the copies before.
  void clear() { copies_.clear(); }
  // The copy's next object and the original it stands for, in the order of the first copy.
  void add(const Object& original, Object& copy) {
    if (!sorted_) originals_.emplace_back(&original, copies_.size());
    copies_.push_back(&copy);
  }
  // Call once every pair of a copy is in, before find().
  void sort();
  // The copy of `original`, or null when it is not part of the copied tree.
  Object* find(const Object* original) const;

 private:
  // The originals by address, each with its place in copy order.
  std::vector<std::pair<const Object*, std::size_t>> originals_;
  std::vector<Object*> copies_;
  bool sorted_ = false;
};

}  // namespace engine
