#include "engine/core/SequenceScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

using Wait = Sequence::Wait;

// Tolerance for sums of float frame times reaching a wait's length.
constexpr double kTimeEpsilon = 1e-6;

// The sequence a chain of nested awaits ends in, and the one awaiting it (null for the root).
Sequence::Handle innermost(Sequence::Handle root, Sequence::Handle* caller = nullptr) {
  Sequence::Handle h = root;
  while (h.promise().wait == Wait::Child) {
    if (caller) *caller = h;
    h = h.promise().child;
  }
  return h;
}

}  // namespace

SequenceScheduler::SequenceScheduler(Scene& scene) : scene_(scene) {}

SequenceScheduler::~SequenceScheduler() {
  // Normally empty by now: every owner stops its sequences before it goes.
  byOwner_.clear();
  auto entries = std::move(entries_);
  entries_.clear();
  count_ = 0;
}

std::uint64_t SequenceScheduler::frame() const { return scene_.time().frameCount(); }

bool SequenceScheduler::start(Component& owner, Sequence sequence) {
  if (!owner.node().activeInHierarchy() || owner.node().destroying() || owner.destroying()) return false;
  if (sequence.done()) return true;
  auto owned = std::make_unique<Entry>(Entry{std::move(sequence), owner.instanceId(), &owner});
  Entry& entry = *owned;
  entries_.push_back(std::move(owned));
  byOwner_[entry.owner].push_back(&entry);
  ++count_;
  ++owner.sequenceCount_;
  drive(entry);
  return true;
}

void SequenceScheduler::drive(Entry& entry) {
  // Resumes the innermost ready sequence of the chain until it waits for a later frame, ends,
  // or is stopped. A nested sequence that ends hands control back to its caller here, in this
  // loop, rather than by resuming it from its own frame.
  const Sequence::Handle root = entry.sequence.handle_;
  entry.running = true;
  while (!entry.stopped) {
    Sequence::Handle caller;
    Sequence::Handle h = innermost(root, &caller);
    if (h.done()) {
      if (!caller) {
        entry.ended = true;
        break;
      }
      caller.promise().wait = Wait::Ready;
      caller.promise().child = {};
      h = caller;
    } else if (h.promise().wait != Wait::Ready) {
      break;
    }
    h.resume();
    if (!h.done()) h.promise().frame = frame();
  }
  entry.running = false;
  if (entry.stopped || entry.ended) {
    const std::exception_ptr error = entry.ended ? root.promise().error : nullptr;
    release(entry);
    if (error) std::rethrow_exception(error);
  }
}

void SequenceScheduler::release(Entry& entry) {
  if (!entry.stopped) {
    entry.stopped = true;
    --count_;
    --entry.ownerComponent->sequenceCount_;
    auto it = byOwner_.find(entry.owner);
    std::erase(it->second, &entry);
    if (it->second.empty()) byOwner_.erase(it);
  }
  // Destroyed last: the frame's locals may call back into the scheduler as they go.
  Sequence doomed = std::move(entry.sequence);
}

void SequenceScheduler::stopAll(Component& owner) {
  auto it = byOwner_.find(owner.instanceId());
  if (it == byOwner_.end()) return;
  const std::vector<Entry*> entries = std::move(it->second);
  byOwner_.erase(it);
  owner.sequenceCount_ = 0;
  std::vector<Sequence> doomed;
  for (Entry* entry : entries) {
    entry->stopped = true;
    --count_;
    // A running sequence is on the stack; its drive loop destroys it when it suspends.
    if (!entry->running) doomed.push_back(std::move(entry->sequence));
  }
  // `doomed` goes last, with the bookkeeping already consistent.
}

bool SequenceScheduler::due(Entry& entry, float scaled, float real, std::uint64_t now) {
  auto& p = innermost(entry.sequence.handle_).promise();
  if (p.frame >= now) return false;  // began in this frame
  switch (p.wait) {
    case Wait::Scaled:
      p.elapsed += scaled;
      if (p.elapsed + kTimeEpsilon < p.duration) return false;
      break;
    case Wait::Realtime:
      p.elapsed += real;
      if (p.elapsed + kTimeEpsilon < p.duration) return false;
      break;
    case Wait::Until: {
      // The condition may stop this very sequence: mark it running meanwhile.
      bool met = false;
      entry.running = true;
      try {
        met = p.until();
      } catch (...) {
        entry.running = false;
        if (entry.stopped) release(entry);
        throw;
      }
      entry.running = false;
      if (entry.stopped) {
        release(entry);
        return false;
      }
      if (!met) return false;
      p.until = nullptr;
      break;
    }
    case Wait::NextFrame:
    case Wait::Ready:
    case Wait::Child:
      break;
  }
  p.wait = Wait::Ready;
  return true;
}

void SequenceScheduler::resume(float scaled, float real) {
  const std::uint64_t now = frame();
  struct Sweep {
    std::vector<std::unique_ptr<Entry>>& entries;
    ~Sweep() {
      std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return !e->sequence.handle_; });
    }
  } sweep{entries_};
  // Sequences started during the pass land past `count` and wait for the next one.
  const std::size_t count = entries_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = *entries_[i];
    if (!entry.sequence.handle_ || entry.running) continue;
    if (due(entry, scaled, real, now)) drive(entry);
  }
}

}  // namespace engine
