#pragma once
// The engine's development log: diagnostics for developers, never messages for the player.
// Lines go to stderr with a level prefix ("[warning] ...") when their level reaches the threshold.
// A Log::Capture records every line written while it is alive, whatever the threshold, and keeps
// stderr quiet meanwhile, so tests can check what was logged.
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
 public:
  enum class Level { Debug, Info, Warning, Error };

  struct Line {
    Level level;
    std::string text;
  };

  // Lines below the threshold are not printed. Default: Info.
  static void setThreshold(Level level);
  static Level threshold();

  // True when a line of this level would go anywhere (printed or captured); lets callers skip
  // building expensive traces.
  static bool enabled(Level level);

  static void write(Level level, std::string_view text);

  // Each argument is streamed in turn: Log::info("balls: ", count).
  template <class... Args>
  static void debug(const Args&... args) {
    format(Level::Debug, args...);
  }
  template <class... Args>
  static void info(const Args&... args) {
    format(Level::Info, args...);
  }
  template <class... Args>
  static void warning(const Args&... args) {
    format(Level::Warning, args...);
  }
  template <class... Args>
  static void error(const Args&... args) {
    format(Level::Error, args...);
  }

  static const char* levelName(Level level);                      // "debug", "info", ...
  static std::optional<Level> parseLevel(std::string_view name);  // inverse of levelName

  // Records the lines written while it lives. Captures may nest; each records every line.
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Line> lines() const;
    // True when some recorded line contains `text` (at `level`, when given).
    bool contains(std::string_view text) const;
    bool contains(Level level, std::string_view text) const;
    std::size_t count(std::string_view text) const;
    // All recorded lines, prefixed as on stderr, one per line: for failure messages.
    std::string text() const;
    void clear();

   private:
    friend class Log;
    void record(Level level, std::string_view text);

    mutable std::mutex mutex_;
    std::vector<Line> lines_;
  };

 private:
  template <class... Args>
  static void format(Level level, const Args&... args) {
    if (!enabled(level)) return;
    std::ostringstream out;
    (out << ... << args);
    write(level, out.str());
  }
};

}  // namespace engine
