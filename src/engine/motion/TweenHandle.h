#pragma once
// A weak handle to a tween: its slot in the tween manager and the slot's generation. A slot gets a
// new generation whenever its tween is freed, so a handle kept past the end of its tween reads as
// gone and can never reach the tween that reuses the slot. Safe to copy and to keep anywhere.
#include <cstdint>
#include <limits>

namespace engine {

struct TweenHandle {
  static constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();

  std::uint32_t slot = kNoSlot;
  std::uint32_t generation = 0;

  // False only for a handle that never named a tween; a stale handle is still "set".
  bool isSet() const { return slot != kNoSlot; }
  friend bool operator==(const TweenHandle&, const TweenHandle&) = default;
};

}  // namespace engine
