#pragma once
// The state of building one file into nodes: where we are (for messages), the references waiting
// for every node to exist, and the registries fields draw from. Throws LoadError with one line:
//   <file>: <node path>: <Component.field>: <what was wrong>
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/TemplateRef.h"

namespace engine {

class AssetRegistry;
class ComponentRegistry;
class Node;

class LoadSession {
 public:
  // Finds (loading and validating on first use) a template by its file name; throws LoadError.
  using TemplateLookup = std::function<TemplateRef(const std::string& file)>;

  LoadSession(std::string file, const ComponentRegistry& components, const AssetRegistry& assets,
              TemplateLookup templates);

  const std::string& file() const { return file_; }
  const std::string& nodePath() const { return nodePath_; }
  void setNodePath(std::string path) { nodePath_ = std::move(path); }

  [[noreturn]] void fail(std::string_view where, std::string_view message) const;
  [[noreturn]] void failAt(std::string_view nodePath, std::string_view where, std::string_view message) const;
  // "<where>: expected <expected>, got <value>"
  [[noreturn]] void failType(std::string_view where, std::string_view expected, const nlohmann::json& got) const;

  const AssetRegistry& assets() const { return assets_; }
  const ComponentRegistry& components() const { return components_; }
  std::string componentName(std::type_index type) const;
  TemplateRef findTemplate(const std::string& file, std::string_view where) const;

  // A reference read from a field: `path` is resolved once all nodes exist; `assign` takes the
  // node found and returns false when it lacks the wanted component (named by `wanted`).
  void addReference(std::string where, std::string path, std::string wanted, std::function<bool(Node&)> assign);
  // Resolves every waiting reference against the file's top-level nodes.
  void resolveReferences(const std::vector<Node*>& tops);

 private:
  struct PendingReference {
    std::string nodePath, where, path, wanted;
    std::function<bool(Node&)> assign;
  };

  std::string file_;
  std::string nodePath_;
  const ComponentRegistry& components_;
  const AssetRegistry& assets_;
  TemplateLookup templates_;
  std::vector<PendingReference> references_;
};

}  // namespace engine
