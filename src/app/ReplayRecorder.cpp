/*
 * Collects what happens around each frame in pending_ and writes it as one line when the frame
 * ends, followed by a checkpoint if game time entered a new second. Typed text and SDK traffic
 * arriving between frames join the frame that runs next. The header and all frame and checkpoint
 * lines pass through write(), which keeps the checksum and size in step with the file, until
 * finish() adds the closing line.
 */
#include "app/ReplayRecorder.h"

#include <cmath>
#include <stdexcept>

#include "app/StateHash.h"
#include "engine/core/Log.h"

namespace app {

namespace {

std::string pos(float v) { return ReplayFile::number(v); }

}  // namespace

ReplayRecorder::ReplayRecorder(std::filesystem::path file, const ReplayFile& header, std::uint64_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes), frameTime_(header.frameTime) {
  out_.open(file_, std::ios::binary | std::ios::trunc);
  if (!out_) throw std::runtime_error(file_.string() + ": cannot write the replay");
  write(header.headerText());
  pending_.frame = 1;
  // The observer captures this, so the destructor removes it before anything else.
  engine::TextInput::shared().setObserver([this](const engine::TextInput::Event& e) { typed(e); });
}

ReplayRecorder::~ReplayRecorder() {
  engine::TextInput::shared().setObserver(nullptr);
  finish();
}

void ReplayRecorder::write(const std::string& text) {
  out_ << text;
  checksum_.add(text);
  bytes_ += text.size();
}

// Call it before the scene runs, while the input is still pending and can be copied.
void ReplayRecorder::beforeFrame(engine::Scene& scene, bool paused, float realSeconds) {
  if (!open_) return;
  const engine::Input& input = scene.input();
  auto& events = pending_.events;
  // An exact comparison: number() writes text that reads back as the same float, so even the
  // smallest change is replayed.
  if (realSeconds != frameTime_) {
    frameTime_ = realSeconds;
    events.push_back({'t', {pos(realSeconds)}});
  }
  // The sizes start at -1, so the first frame records the real one.
  if (input.screenWidth() != screenWidth_ || input.screenHeight() != screenHeight_) {
    screenWidth_ = input.screenWidth();
    screenHeight_ = input.screenHeight();
    events.push_back({'s', {std::to_string(screenWidth_), std::to_string(screenHeight_)}});
  }
  for (const engine::Input::Event& e : input.pendingPointer()) {
    const char code = e.kind == engine::Input::Kind::Down ? 'd' : e.kind == engine::Input::Kind::Up ? 'u' : 'm';
    events.push_back({code, {pos(e.position.x), pos(e.position.y)}});
  }
  if (const engine::Vec2 w = input.pendingWheel(); w.x != 0 || w.y != 0) events.push_back({'w', {pos(w.x), pos(w.y)}});
  for (const std::string& key : input.pendingKeys()) events.push_back({'k', {key}});
  if (paused) events.push_back({'p', {}});
  inFrame_ = true;
}

void ReplayRecorder::afterFrame(engine::Scene& scene) {
  inFrame_ = false;
  if (!open_) return;
  // Counted even when nothing is written: a quiet frame 7 leaves no line, but frames_ becomes 7
  // and pending_ moves on to 8.
  frames_ = pending_.frame;
  if (!pending_.events.empty()) write(ReplayFile::frameLine(pending_));
  pending_.events.clear();
  pending_.frame = frames_ + 1;
  const int second = static_cast<int>(std::floor(scene.time().time()));
  if (second > lastSecond_) {
    lastSecond_ = second;
    write(ReplayFile::checkpointLine(StateHash::capture(scene, second)));
  }
  // Flushed every frame so that a run that crashes leaves its finished frames behind.
  out_.flush();
  // Checked after the frame's lines are out, so the frame that crosses the limit is recorded
  // whole.
  if (bytes_ > maxBytes_) {
    engine::Log::warning(file_.string(), " reached its size limit at ", second, " s of game time; the rest of the run is not recorded");
    finish();
  }
}

void ReplayRecorder::sdkAnswer(const std::string& kind, const std::string& value) {
  if (open_) pending_.events.push_back({'a', {kind, value}});
}

// The four fields are read back in this order by ReplayingSdk. insideCall wins over inFrame_,
// because such a completion has to run again within the request itself.
void ReplayRecorder::sdkCallback(int request, int slot, const std::string& value, bool insideCall) {
  // Inside the call, during a frame (replayed after it), or between frames (before the next).
  const char* when = insideCall ? "i" : inFrame_ ? "d" : "b";
  if (open_) pending_.events.push_back({'c', {std::to_string(request), std::to_string(slot), value, when}});
}

void ReplayRecorder::typed(const engine::TextInput::Event& e) {
  if (!open_) return;
  using Kind = engine::TextInput::Event::Kind;
  if (e.kind == Kind::Text) pending_.events.push_back({'x', {e.utf8}});
  else if (e.kind == Kind::Editing)
    pending_.events.push_back({'e', {e.utf8, std::to_string(e.start), std::to_string(e.length)}});
  else pending_.events.push_back({'b', {}});
}

// Does nothing the second time, as when the size limit closed the file before the destructor runs.
// Events still pending for an unfinished frame are dropped.
void ReplayRecorder::finish() {
  if (!open_) return;
  open_ = false;
  // Bypasses write(), as the checksum covers only the bytes before this line.
  out_ << ReplayFile::endLine(frames_, checksum_.value());
  out_.close();
  // Stream errors stick, so this also reports a write that failed earlier in the run.
  if (!out_) engine::Log::error(file_.string(), ": could not finish writing the replay");
}

}  // namespace app
