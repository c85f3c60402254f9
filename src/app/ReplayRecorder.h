#pragma once
// Writes a replay of a run as it goes: the header when opened, then around each frame the input
// fed for it, the frame's length when it changed, the publisher services' answers and
// completions, the text typed into a field, and a checkpoint whenever game time passes a whole
// second. It watches the shared text input while it lives (one recorder at a time). The file stays within
// `maxBytes`: past that the recording closes early (and says so) while the run goes on.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Fnv1a.h"
#include "app/ReplayFile.h"
#include "engine/core/Scene.h"
#include "engine/ui/TextInput.h"

namespace app {

class ReplayRecorder {
 public:
  static constexpr std::uint64_t kDefaultMaxBytes = 16ull << 20;

  // Replaces `file` and writes `header`; throws std::runtime_error naming the file.
  ReplayRecorder(std::filesystem::path file, const ReplayFile& header, std::uint64_t maxBytes = kDefaultMaxBytes);
  ~ReplayRecorder();
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // Around a frame of realSeconds of the scene, `paused` when something covers it this frame (an
  // advert, the pause screen): the scene then does not advance, and a replay must not advance it.
  void beforeFrame(engine::Scene& scene, bool paused, float realSeconds);
  void afterFrame(engine::Scene& scene);

  // From the publisher services, in the frame they happen in.
  void sdkAnswer(const std::string& kind, const std::string& value);
  void sdkCallback(int request, int slot, const std::string& value, bool insideCall);
  // Text typed into the focused field; it is delivered before the frame that follows.
  void typed(const engine::TextInput::Event& event);

  // Writes the closing line; nothing is recorded afterwards. The destructor calls it.
  void finish();
  std::uint64_t framesRecorded() const { return frames_; }
  bool recording() const { return open_; }

 private:
  void write(const std::string& text);

  std::filesystem::path file_;
  std::ofstream out_;
  std::uint64_t maxBytes_;
  std::uint64_t bytes_ = 0;
  Fnv1a checksum_;
  bool open_ = true;
  bool inFrame_ = false;
  ReplayFrame pending_;  // what belongs to the frame that runs next (or is running)
  std::uint64_t frames_ = 0;
  float frameTime_;
  int screenWidth_ = -1, screenHeight_ = -1;
  int lastSecond_ = 0;
};

}  // namespace app
