/*
 * Stands in for the publisher services during a replay, giving the game the answers and
 * completions that were recorded. Requests are matched by number, counted in the order they are
 * opened, so the game must open them in the recorded order. Completions made inside the call run
 * from open(); the others are fired by frame number, before or after the scene runs.
 */
#include "app/ReplayingSdk.h"

#include <charconv>

namespace app {

ReplayingSdk::ReplayingSdk(const ReplayFile& replay) : cohort_(replay.cohort) {
  for (const ReplayFrame& frame : replay.frames)
    for (const ReplayEvent& e : frame.events) {
      // Kept per kind in file order, so next() hands them out as they were first given.
      if (e.code == 'a' && e.fields.size() == 2) answers_[e.fields[0]].push_back(e.fields[1]);
      if (e.code == 'c' && e.fields.size() == 4) {
        int request = 0, slot = 0;
        std::from_chars(e.fields[0].data(), e.fields[0].data() + e.fields[0].size(), request);
        std::from_chars(e.fields[1].data(), e.fields[1].data() + e.fields[1].size(), slot);
        completions_[request].push_back({frame.frame, slot, e.fields[2], e.fields[3]});
      }
    }
  // Looked up each frame, twice: indexed once here rather than searched every time.
  for (const auto& [request, list] : completions_)
    for (const Completion& c : list)
      if (c.when != "i") byFrame_[c.frame].emplace_back(request, c);
}

// Each recorded answer is used up once. With "1" and "0" recorded for a kind, the third question
// gets the fallback.
std::string ReplayingSdk::next(const std::string& kind, const std::string& fallback) {
  auto& queue = answers_[kind];
  if (queue.empty()) return fallback;  // asked more often than in the recording: the checkpoints tell
  std::string answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}

void ReplayingSdk::open(Request request) {
  const int number = ++requests_;
  // Stored before the loop below, because run() finds the callbacks through open_.
  open_[number] = std::move(request);
  if (auto found = completions_.find(number); found != completions_.end())
    for (const Completion& c : found->second)
      if (c.when == "i") run(number, c);
}

// A completion whose request has not been opened in this replay is ignored. The request stays in
// open_ after running, so a later completion can still reach it.
void ReplayingSdk::run(int request, const Completion& completion) {
  auto found = open_.find(request);
  if (found == open_.end()) return;
  // Copied: a completion may open another request.
  const Request r = found->second;
  // A result callback ignores the slot and takes "1" as true and any other value as false.
  // Otherwise slot 0 picks first and slot 1 second, and an empty callback is skipped.
  if (r.withResult) r.withResult(completion.value == "1");
  else if (completion.slot == 0 && r.first) r.first();
  else if (completion.slot == 1 && r.second) r.second();
}

// The recorder tags a completion "b" when it came between frames and "d" when it came during one;
// only those with the tag asked for run.
void ReplayingSdk::fire(std::uint64_t frame, const std::string& when) {
  const auto found = byFrame_.find(frame);
  if (found == byFrame_.end()) return;
  for (const auto& [request, c] : found->second)
    if (c.when == when) run(request, c);
}

// Nothing is shown; the callback just waits for its recorded completion.
void ReplayingSdk::ShowRewardedVideo(std::function<void(bool)> onComplete, const std::string&) {
  open({std::move(onComplete), nullptr, nullptr});
}

void ReplayingSdk::ShowInterstitial(std::function<void()> onComplete, bool, const std::optional<std::string>&) {
  open({nullptr, std::move(onComplete), nullptr});
}

void ReplayingSdk::ShowBanner(std::function<void()> onBannerDisplayed) { open({nullptr, std::move(onBannerDisplayed), nullptr}); }

// Success takes slot 0 and failure slot 1, so the recorded slot decides which one runs.
void ReplayingSdk::ShowCrossPromo(std::function<void()> onSuccess, std::function<void()> onFailure) {
  open({nullptr, std::move(onSuccess), std::move(onFailure)});
}

void ReplayingSdk::ShowGDPRSettings(std::function<void()> onSettingsClosed) {
  open({nullptr, std::move(onSettingsClosed), nullptr});
}

void ReplayingSdk::RequestGdprApplicability(std::function<void(bool)> callback) { open({std::move(callback), nullptr, nullptr}); }

}  // namespace app
