#pragma once
// Which copy stands for which original while a template's prototype is copied: references read
// from the prototype's fields are pointed at the matching objects of the copy. Filled in copy
// order, sorted once, then looked up; its storage is kept for the next copy.
#include <utility>
#include <vector>

namespace engine {

class Object;

class ObjectRemap {
 public:
  void clear() { pairs_.clear(); }
  void add(const Object& original, Object& copy) { pairs_.emplace_back(&original, &copy); }
  // Call once every pair is in, before find().
  void sort();
  // The copy of `original`, or null when it is not part of the copied tree.
  Object* find(const Object* original) const;

 private:
  std::vector<std::pair<const Object*, Object*>> pairs_;
};

}  // namespace engine
