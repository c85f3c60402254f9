#pragma once
// Typed text for the focused text field. Text input stays off until a field asks for it with
// start(); the window runner turns the platform's text input on and off through its backend and
// delivers typed and composed (IME) text as UTF-8, and the backspace key while text input is on.
// Tests deliver events directly. An observer sees every event that reaches a field (a recorded
// run keeps them, so that its replay types the same).
#include <functional>
#include <string>

#include "engine/render/Painter.h"

namespace engine {

class TextInput {
 public:
  struct Event {
    enum class Kind { Text, Editing, Backspace };
    Kind kind = Kind::Text;
    std::string utf8;
    int start = 0, length = 0;  // Editing: the cursor and selection inside the composition
  };
  using Listener = std::function<void(const Event&)>;
  // Switches the platform's text input; `area` is where the field is, in painter pixels.
  using Backend = std::function<void(bool on, Rect area)>;

  // The program's one text input, as the platform has only one.
  static TextInput& shared();

  // The listener gets every event until stop() or another start(). Returns the session's number
  // for stop(session).
  int start(Listener listener, Rect area);
  // Ends text input, whoever started it.
  void stop();
  // Ends text input only while `session` is the current one (a field that lost its focus after
  // another took it leaves the other's session running).
  void stop(int session);
  bool active() const { return static_cast<bool>(listener_); }
  bool active(int session) const { return active() && session == session_; }
  void deliver(const Event& event);
  void setBackend(Backend backend);
  // Sees each delivered event that a field receives, before the field does; none to stop.
  void setObserver(Listener observer) { observer_ = std::move(observer); }

 private:
  Listener listener_;
  Backend backend_;
  Listener observer_;
  Rect area_;
  int session_ = 0;
};

}  // namespace engine
