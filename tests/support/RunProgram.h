#pragma once
// Runs a command line, or the built tugshot program, and collects its exit code and everything it
// printed on both streams.
#include <sys/wait.h>

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>

namespace support {

// The exit code and the output, for `auto [code, output] = runProgram(...)`.
using ProgramResult = std::pair<int, std::string>;

inline ProgramResult runCommand(const std::string& commandLine) {
  const std::string command = commandLine + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  std::string output;
  std::array<char, 512> buffer;
  while (std::fgets(buffer.data(), buffer.size(), pipe)) output += buffer.data();
  const int status = pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// TUGSHOT_BINARY is the path of the built program, given to the test executable by the build.
// Each run gets a user data folder of its own, so a run without --data-dir neither touches the
// user's saves nor finds the folder locked by a run of another test.
inline ProgramResult runProgram(const std::string& args) {
  static std::atomic<int> runs{0};
  const std::filesystem::path home = std::filesystem::temp_directory_path() /
                                     ("tugshot-home-" + std::to_string(::getpid()) + "-" + std::to_string(runs++));
  ProgramResult result = runCommand("XDG_DATA_HOME='" + home.string() + "' '" + TUGSHOT_BINARY + "' " + args);
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
  return result;
}

}  // namespace support
