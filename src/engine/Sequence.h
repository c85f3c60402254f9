/*
 * Coroutine return type that owns its frame: the body waits for a first resume, and the destructor
 * destroys the frame.
 */
#pragma once
// Placeholder: the timed-sequence coroutine type. Replaced by the real implementation.
#include <coroutine>
#include <exception>

namespace engine {

class Sequence {
 public:
  struct promise_type {
    Sequence get_return_object() { return Sequence{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Keeps the finished frame alive, so the destructor can still destroy it through handle_.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  // Emptying the source keeps the frame from being destroyed twice.
  Sequence(Sequence&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Sequence& operator=(Sequence&&) = delete;
  ~Sequence() { if (handle_) handle_.destroy(); }

 private:
  explicit Sequence(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

}  // namespace engine
