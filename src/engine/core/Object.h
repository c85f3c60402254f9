#pragma once
// Base of everything that lives in a scene: nodes and components. Each object has a unique
// instance number, negative for objects instantiated at run time (created while an
// InstantiationScope is open), and a liveness cell that weak references read, so a destroyed
// object reads as none. The cell is made with the first reference: most objects never get one.
#include <cstddef>
#include <memory>
#include <new>

#include "engine/core/BlockPool.h"

namespace engine {

class Object {
 public:
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  // Nodes and components take their memory from the block pool: balls, trails and effects come
  // and go all match long.
  static void* operator new(std::size_t size) { return BlockPool::take(size); }
  static void operator delete(void* block, std::size_t size) noexcept { BlockPool::give(block, size); }
  // Over-aligned ones (a node keeps its hot fields on one cache line) keep their alignment.
  static void* operator new(std::size_t size, std::align_val_t align) {
    return BlockPool::take(size, static_cast<std::size_t>(align));
  }
  static void operator delete(void* block, std::size_t size, std::align_val_t align) noexcept {
    BlockPool::give(block, size, static_cast<std::size_t>(align));
  }

  int instanceId() const { return instanceId_; }
  bool instantiated() const { return instanceId_ < 0; }

  // Shared with every Ref to this object; cleared when the object is destroyed.
  const std::shared_ptr<Object*>& liveness() const {
    if (!liveness_) makeLiveness();
    return liveness_;
  }

  // For an object kept to be used again as a new one (Scene::retire): references made so far
  // read as none, as they would after its destruction; later ones see it again.
  void renewLiveness();
  // The instance number an object created now would get.
  void renumber();

  // While one is open, new objects are numbered as instantiated copies.
  class InstantiationScope {
   public:
    InstantiationScope() { ++depth_; }
    ~InstantiationScope() { --depth_; }
    InstantiationScope(const InstantiationScope&) = delete;
    InstantiationScope& operator=(const InstantiationScope&) = delete;

   private:
    friend class Object;
    static inline int depth_ = 0;
  };

 protected:
  Object();
  // A copy is a new object: its own instance number and liveness, nothing of the original's.
  Object(const Object&) : Object() {}

 private:
  void makeLiveness() const;

  int instanceId_;
  mutable std::shared_ptr<Object*> liveness_;
};

}  // namespace engine
