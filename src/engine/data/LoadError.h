#pragma once
// The one error a data file can produce: a single line naming the file, the node path, the field
// and what was wrong, e.g.
//   data/scenes/game.json: /Canvas/MainMenu/Price: Text.fontSize: expected a number, got "big"
#include <stdexcept>
#include <string>

namespace engine {

class LoadError : public std::runtime_error {
 public:
  explicit LoadError(const std::string& line) : std::runtime_error(line) {}
};

}  // namespace engine
