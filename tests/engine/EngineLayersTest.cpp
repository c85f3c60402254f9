// The engine's folders depend one way: core at the bottom, the loader at the top, and nothing in
// src/engine includes a game header. A file that breaks the rule fails here with its line.
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// What each engine folder may include besides itself.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"core", {}},
    {"data", {"core"}},
    {"store", {"core"}},
    {"haptics", {"core"}},
    {"audio", {"core", "data"}},
    {"physics", {"core", "data"}},
    {"render", {"core", "data"}},
    {"ui", {"core", "data", "render", "physics"}},
    {"motion", {"core", "data", "render", "ui"}},
    {"loader", {"core", "data", "store", "haptics", "audio", "physics", "render", "ui", "motion"}},
};

// Works on the text of the sources on disk, under TUGSHOT_SOURCE_DIR. ADD_FAILURE does not end the
// test, so one run lists every broken include.
TEST(EngineLayers, EveryIncludeOfTheEngineFollowsTheFolderOrder) {
  const fs::path engine = fs::path(TUGSHOT_SOURCE_DIR) / "src" / "engine";
  // Only quoted includes match, so system headers in angle brackets are passed over; the group
  // captures the path between the quotes.
  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(engine)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = fs::relative(entry.path(), engine);
    const std::string folder = relative.begin()->string();
    // A path with a single part, such as Foo.h, has no folder; without this check its file name
    // would be looked up in kAllowed.
    if (relative.begin() == std::prev(relative.end())) {
      ADD_FAILURE() << "src/engine/" << relative.string() << ": engine files belong in a subsystem folder";
      continue;
    }
    const auto allowed = kAllowed.find(folder);
    if (allowed == kAllowed.end()) {
      ADD_FAILURE() << "src/engine/" << folder << "/: a folder with no place in the order; add it to kAllowed";
      continue;
    }
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string target = m[1];
      const std::string where = "src/engine/" + relative.string() + ":" + std::to_string(number) + ": ";
      if (target.rfind("engine/", 0) != 0) {
        ADD_FAILURE() << where << "includes \"" << target << "\", which is not an engine header";
        continue;
      }
      // Drops the 7 characters of "engine/" and keeps what stands before the next slash:
      // engine/core/Node.h gives core.
      const std::string rest = target.substr(7);
      const std::string other = rest.substr(0, rest.find('/'));
      // The lists are not followed further: a folder reached only through another one must be
      // named itself.
      if (other != folder && !allowed->second.count(other)) {
        ADD_FAILURE() << where << folder << "/ may not include " << other << "/ (\"" << target << "\")";
      }
    }
  }
  // A walk that met almost no files would report nothing wrong, so a minimum count keeps the test
  // from passing empty.
  EXPECT_GT(files, 100);
}

}  // namespace
