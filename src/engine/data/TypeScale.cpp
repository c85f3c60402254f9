/*
 * Turns a JSON document into a map from size name to number and answers lookups from it. load()
 * only reads the file; add() checks every entry into a local map and moves that into place as its
 * last step, so a throw leaves the earlier sizes as they were. A later load replaces the whole set
 * instead of merging with it.
 */
#include "engine/data/TypeScale.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/data/DataFile.h"
#include "engine/data/LoadError.h"

namespace engine {

TypeScale& TypeScale::shared() {
  static TypeScale scale;
  return scale;
}

void TypeScale::load(const std::filesystem::path& file) { add(DataFile::read(file, file.string()), file.string()); }

void TypeScale::add(const nlohmann::json& doc, const std::string& shown) {
  if (!doc.is_object()) throw LoadError(shown + ": expected an object with \"sizes\"");
  for (const auto& [key, value] : doc.items())
    if (key != "sizes") throw LoadError(shown + ": " + key + ": unknown field");
  const auto sizes = doc.find("sizes");
  if (sizes == doc.end() || !sizes->is_object() || sizes->empty())
    throw LoadError(shown + ": sizes: expected an object of text sizes by name");
  std::map<std::string, float, std::less<>> read;
  for (const auto& [name, value] : sizes->items()) {
    if (!value.is_number() || value.get<float>() <= 0 || value.get<float>() > 400)
      throw LoadError(shown + ": sizes." + name + ": expected a size from 1 to 400 reference units");
    read.emplace(name, value.get<float>());
  }
  sizes_ = std::move(read);
}

float TypeScale::size(std::string_view name) const {
  const auto it = sizes_.find(name);
  return it == sizes_.end() ? 0.0f : it->second;
}

std::string TypeScale::names() const {
  std::vector<std::pair<float, std::string>> bySize;
  for (const auto& [name, size] : sizes_) bySize.emplace_back(size, name);
  // Pairs compare by size first and by name on a tie, so body 44 and caption 36 come out as
  // "caption, body".
  std::sort(bySize.begin(), bySize.end());
  std::string out;
  for (const auto& [size, name] : bySize) out += (out.empty() ? "" : ", ") + name;
  return out;
}

}  // namespace engine
