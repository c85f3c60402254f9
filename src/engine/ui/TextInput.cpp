/*
 * Routes typed text to one listener at a time; each start() takes over and numbers a new session,
 * so a stop() with an older number does nothing.
 */
#include "engine/ui/TextInput.h"

namespace engine {

TextInput& TextInput::shared() {
  static TextInput instance;
  return instance;
}

int TextInput::start(Listener listener, Rect area) {
  listener_ = std::move(listener);
  area_ = area;
  if (backend_) backend_(true, area_);
  return ++session_;
}

void TextInput::stop() {
  listener_ = nullptr;
  if (backend_) backend_(false, area_);
}

void TextInput::stop(int session) {
  if (active(session)) stop();
}

void TextInput::deliver(const Event& event) {
  if (listener_) {
    if (observer_) observer_(event);
    Listener keep = listener_;  // the listener may stop or restart text input
    keep(event);
  }
}

void TextInput::setBackend(Backend backend) {
  backend_ = std::move(backend);
  // Brings a backend that is set after start() up to the current state at once.
  if (backend_) backend_(active(), area_);
}

}  // namespace engine
