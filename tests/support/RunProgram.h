#pragma once
// Runs a command line, or the built tugshot program, and collects its exit code and everything it
// printed on both streams.
#include <sys/wait.h>

#include <array>
#include <cstdio>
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
inline ProgramResult runProgram(const std::string& args) {
  return runCommand(std::string("'") + TUGSHOT_BINARY + "' " + args);
}

}  // namespace support
