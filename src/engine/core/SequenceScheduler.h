#pragma once
// Runs the timed sequences of a scene's components: starts them, advances them once per frame
// and stops them with their owner. See Sequence.h for what sequences may await.
//
// The scheduler drives every sequence from its own loop: it polls each started (root) sequence,
// finds the innermost nested sequence it is waiting on, and resumes that one. Nested sequences
// are never resumed from inside one another, so however many nested sequences finish at once,
// the stack stays flat (a chain of resumptions overflows it in unoptimised builds).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Sequence.h"

namespace engine {

class Component;
class Scene;

class SequenceScheduler {
 public:
  explicit SequenceScheduler(Scene& scene);
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;

  // Takes ownership of `sequence` for `owner` and runs its first step at once. Returns false,
  // dropping the sequence unrun, when the owner's node is inactive or the owner is being
  // destroyed.
  bool start(Component& owner, Sequence sequence);
  // Stops (destroys) every sequence owned by `owner`. One that is running right now (it called
  // this, directly or not) is destroyed at its next suspension.
  void stopAll(Component& owner);
  // Advances the waiting sequences by one frame of `scaled` and `real` seconds. Sequences
  // started during this call are not advanced by it.
  void resume(float scaled, float real);

  // Sequences started and not yet ended or stopped.
  std::size_t count() const { return count_; }

 private:
  struct Entry {
    Sequence sequence;
    int owner;  // instance id: never reused, so it cannot dangle
    Component* ownerComponent;  // valid until stopped: an owner stops its sequences before it goes
    bool running = false;
    bool stopped = false;
    bool ended = false;
  };

  void drive(Entry& entry);
  void release(Entry& entry);
  bool due(Entry& entry, float scaled, float real, std::uint64_t now);
  std::uint64_t frame() const;

  Scene& scene_;
  std::vector<std::unique_ptr<Entry>> entries_;  // in start order; ended ones are swept after a pass
  std::unordered_map<int, std::vector<Entry*>> byOwner_;
  std::size_t count_ = 0;
};

}  // namespace engine
