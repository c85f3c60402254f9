#pragma once
// Timed sequences: work that waits across frames, written as a C++20 coroutine returning
// `Sequence` and started on the component that owns it (Component::startSequence).
//
//   Sequence Cannon::volley(int count) {
//     for (int i = 0; i < count; ++i) {
//       fireOne();
//       co_await engine::wait(0.08f);
//     }
//   }
//   ...
//   startSequence(volley(5));
//
// Awaitables, usable only inside a Sequence:
//   co_await engine::wait(s)          s seconds of scaled game time (stands still at time scale 0)
//   co_await engine::waitRealtime(s)  s seconds of real time, whatever the time scale
//   co_await engine::waitUntil(pred)  until pred() is true; pred is tested once per frame
//   co_await engine::nextFrame()      until the next frame
//   co_await otherSequence            runs the nested sequence at once; resumes when it ends
//
// When they resume: the scheduler advances sequences once per frame, after update. Every wait
// begins in the frame it is awaited in and only the frames after that one count, so even
// wait(0), a negative wait or waitUntil of a condition that already holds resumes in the next
// frame, exactly like nextFrame() (a wait never finishes inside the frame that started it). A
// wait of s seconds resumes in the first frame at which at least s seconds have passed. The
// predicate of waitUntil is first tested in the next frame, then once per frame.
//
// Starting a sequence runs its first step (up to its first suspension) inside the starter's
// call. A nested sequence's first step also runs at once, inside its caller's step; when it
// ends, its caller goes on in the same frame.
//
// Lifetime: the owner holds its sequences; stopAllSequences(), deactivating the owner's node
// or destroying the owner destroys their coroutine frames. A sequence that stops or destroys
// its own owner from inside its body keeps running to its next co_await (or its end) and is
// destroyed there; after destroying its owner it must not touch the owner any more. A
// sequence cannot be started on a component whose node is inactive or being destroyed.
//
// Rules for writing sequences (g++ 12):
//   - Never write a coroutine lambda with captures: awaited as a temporary
//     (co_await [x]() -> Sequence { ... }()), g++ 12 destroys its captures twice. Write member
//     functions or free functions instead. (Plain lambdas given to waitUntil are fine.)
//   - Pass coroutine parameters by value: a reference parameter dangles across a suspension.
//   - Use `this` only in sequences of the component itself, which stops them before it dies.
//
// An exception escaping a sequence ends it; it is rethrown in the caller that awaits it, or,
// for a started sequence, from the call that resumed it (the starter or Scene::runFrame).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class SequenceScheduler;

class [[nodiscard]] Sequence {
 public:
  // What a suspended sequence waits for.
  enum class Wait : std::uint8_t { Ready, NextFrame, Scaled, Realtime, Until, Child };

  struct promise_type {
    Wait wait = Wait::Ready;
    std::uint64_t frame = 0;  // the frame in which the current wait began
    double duration = 0;      // Scaled / Realtime: seconds to wait
    double elapsed = 0;       // Scaled / Realtime: seconds passed so far
    std::function<bool()> until;
    std::coroutine_handle<promise_type> child;  // Child: the nested sequence being awaited
    std::exception_ptr error;

    Sequence get_return_object() noexcept {
      return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence() { reset(); }

  // True for an empty (moved-from) sequence or one that has ended.
  bool done() const noexcept { return !handle_ || handle_.done(); }

  // Awaiting a sequence from another one: the nested sequence runs, its caller resumes when
  // it ends. The frame stays owned by this object.
  struct Awaiter {
    Handle child;
    bool await_ready() const noexcept { return !child || child.done(); }
    void await_suspend(Handle caller) const noexcept {
      caller.promise().wait = Wait::Child;
      caller.promise().child = child;
    }
    void await_resume() const {
      if (child && child.promise().error) std::rethrow_exception(child.promise().error);
    }
  };
  Awaiter operator co_await() const noexcept { return Awaiter{handle_}; }

  // The awaitable behind wait, waitRealtime, waitUntil and nextFrame (made by those).
  class Pause {
   public:
    Pause(Wait kind, double seconds, std::function<bool()> until = {})
        : kind_(kind), seconds_(seconds), until_(std::move(until)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle h) noexcept {
      auto& p = h.promise();
      p.wait = kind_;
      p.duration = seconds_;
      p.elapsed = 0;
      p.until = std::move(until_);
    }
    void await_resume() const noexcept {}

   private:
    Wait kind_;
    double seconds_;
    std::function<bool()> until_;
  };

 private:
  friend class SequenceScheduler;
  explicit Sequence(Handle handle) noexcept : handle_(handle) {}
  void reset() noexcept {
    if (handle_) std::exchange(handle_, {}).destroy();
  }

  Handle handle_;
};

// Waits `seconds` of scaled game time. Throws std::invalid_argument for NaN.
Sequence::Pause wait(float seconds);
// Waits `seconds` of real time. Throws std::invalid_argument for NaN.
Sequence::Pause waitRealtime(float seconds);
// Waits until `pred` returns true; tested once per frame from the next frame on. Throws
// std::invalid_argument for an empty function.
Sequence::Pause waitUntil(std::function<bool()> pred);
// Waits until the next frame.
Sequence::Pause nextFrame();

}  // namespace engine
