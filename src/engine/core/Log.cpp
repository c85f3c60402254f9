/*
 * Sends each line to the captures alive at the time or, when there are none, to stderr if its
 * level reaches the threshold. write holds captureMutex throughout and takes each capture's own
 * mutex_ inside it, an order that other code must keep to avoid a deadlock. The threshold and the
 * capture count are atomics, which lets enabled answer without a lock.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace engine {

namespace {

std::atomic<Log::Level> threshold_{Log::Level::Info};

// The captures alive now, guarded by captureMutex. A capture adds and removes itself.
std::mutex captureMutex;
std::vector<Log::Capture*> captures;
std::atomic<int> captureCount{0};  // captures.size(), readable without the lock

std::string prefixed(Log::Level level, std::string_view text) {
  std::string line = "[";
  line += Log::levelName(level);
  line += "] ";
  line += text;
  return line;
}

}  // namespace

void Log::setThreshold(Level level) { threshold_ = level; }
Log::Level Log::threshold() { return threshold_; }

// Levels compare by their order in the enum, Debug lowest. The answer may be out of date by the
// time write runs, so write decides again under the lock.
bool Log::enabled(Level level) { return level >= threshold_ || captureCount > 0; }

void Log::write(Level level, std::string_view text) {
  std::lock_guard lock(captureMutex);
  if (!captures.empty()) {
    // A capture cannot finish its destruction during this loop, since its destructor waits for
    // captureMutex.
    for (Capture* capture : captures) capture->record(level, text);
    return;
  }
  if (level < threshold_) return;
  std::string line = prefixed(level, text);
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

const char* Log::levelName(Level level) {
  switch (level) {
    case Level::Debug:
      return "debug";
    case Level::Info:
      return "info";
    case Level::Warning:
      return "warning";
    case Level::Error:
      return "error";
  }
  return "?";
}

std::optional<Log::Level> Log::parseLevel(std::string_view name) {
  // Names must match exactly: "info" gives Info, while "Info" gives nullopt.
  for (Level level : {Level::Debug, Level::Info, Level::Warning, Level::Error})
    if (name == levelName(level)) return level;
  return std::nullopt;
}

Log::Capture::Capture() {
  std::lock_guard lock(captureMutex);
  captures.push_back(this);
  captureCount = static_cast<int>(captures.size());
}

Log::Capture::~Capture() {
  std::lock_guard lock(captureMutex);
  std::erase(captures, this);
  captureCount = static_cast<int>(captures.size());
}

void Log::Capture::record(Level level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

std::vector<Log::Line> Log::Capture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

// Takes no lock itself, because count locks mutex_ and one thread must not lock it twice.
bool Log::Capture::contains(std::string_view text) const { return count(text) > 0; }

bool Log::Capture::contains(Level level, std::string_view text) const {
  std::lock_guard lock(mutex_);
  return std::any_of(lines_.begin(), lines_.end(), [&](const Line& line) {
    return line.level == level && line.text.find(text) != std::string::npos;
  });
}

// Counts lines, not occurrences: a line "a a" adds 1 for "a". An empty text matches every line.
std::size_t Log::Capture::count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  return static_cast<std::size_t>(
      std::count_if(lines_.begin(), lines_.end(),
                    [&](const Line& line) { return line.text.find(text) != std::string::npos; }));
}

std::string Log::Capture::text() const {
  std::lock_guard lock(mutex_);
  std::string all;
  for (const Line& line : lines_) {
    all += prefixed(line.level, line.text);
    all += '\n';
  }
  return all;
}

void Log::Capture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
