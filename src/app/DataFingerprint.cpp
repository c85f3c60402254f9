/*
 * Computes one hash over the relative paths and contents of all regular files below a folder, so
 * renaming, adding or editing a file changes the input.
 */
#include "app/DataFingerprint.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "app/Fnv1a.h"

namespace app {

std::string DataFingerprint::of(const std::filesystem::path& dataRoot) {
  std::vector<std::string> files;
  constexpr auto follow = std::filesystem::directory_options::follow_directory_symlink;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dataRoot, follow))
    if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(dataRoot).generic_string());
  // Directory order is unspecified, so sorting makes equal trees hash alike.
  std::sort(files.begin(), files.end());
  Fnv1a hash;
  for (const std::string& name : files) {
    std::ifstream in(dataRoot / name, std::ios::binary);
    if (!in) throw std::runtime_error((dataRoot / name).string() + ": cannot read the data file");
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    hash.add(name);
    // The size marks how many content bytes follow before the next name.
    hash.addValue(bytes.size());
    hash.add(bytes);
  }
  return Fnv1a::hex(hash.value());
}

}  // namespace app
