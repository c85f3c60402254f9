#pragma once
// Builds parsed files into nodes, all or nothing, and keeps the template cache. Shared by the
// SceneLoader and the TemplateRefs it hands out (which hold it weakly).
//
// A build creates each top-level node inactive, adds nodes and components in file order, reads
// every component's fields, resolves references once all nodes exist, runs the checks, and only
// then activates the top-level nodes: awake/onEnable see complete, valid values. On any failure the
// partly built nodes are destroyed before any hook ran, and the error propagates.
//
// A template is built once, when first found, into a scene of its own that never runs: its
// prototype. Instances copy the prototype's nodes and components in the order a build would make
// them (so instance numbers and start order are a build's) and only move its references onto the
// copy; nothing is read from the file again. Which components hold references is learnt on the
// first copy: later copies move the references of those alone. A template with a component type
// that cannot be copied is built from its parsed file each time instead.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/ObjectRemap.h"
#include "engine/data/ParsedFile.h"
#include "engine/data/TemplateInstantiator.h"
#include "engine/data/TemplateRef.h"

namespace engine {

class AssetRegistry;
class ComponentRegistry;
class Component;
class LoadSession;
class Node;
class Scene;

class SceneBuilder : public TemplateInstantiator, public std::enable_shared_from_this<SceneBuilder> {
 public:
  enum class Purpose {
    Load,         // a scene file into a live scene
    Instantiate,  // a template copy: negative ids
    Validate,     // into a scratch scene, never activated
  };

  SceneBuilder(const ComponentRegistry& components, const AssetRegistry& assets, std::filesystem::path dataRoot);

  // Reads and parses a file named relative to the data folder; throws LoadError.
  ParsedFile readFile(std::string_view file) const;
  // Parses a document already read, as the file of that name; throws LoadError.
  ParsedFile parse(const nlohmann::json& doc, std::string_view file) const;
  // The template in `file`, parsed and validated on first use, cached after.
  TemplateRef findTemplate(const std::string& file);
  // Returns the file's top-level nodes, under `parent` or at the top of `scene`.
  std::vector<Node*> build(const ParsedFile& parsed, Scene& scene, Node* parent, Purpose purpose);
  Node* instantiate(const ParsedFile& parsed, Scene& scene, Node* parent) override;

 private:
  struct Built {
    Component* component;
    const ParsedFile::ComponentEntry* entry;
    const ParsedFile::NodeEntry* node;
  };
  void buildNode(const ParsedFile::NodeEntry& entry, Node& node, LoadSession& session, std::vector<Built>& built);

  struct Prototype {
    std::unique_ptr<Scene> scene;
    Node* root = nullptr;
    // Kept between copies for their storage.
    ObjectRemap remap;
    std::vector<Component*> copied;
    // Places in `copied` of the components holding references, once the first copy is made.
    std::vector<std::size_t> referencing;
    bool referencingKnown = false;
  };
  static bool copyable(const ParsedFile::NodeEntry& entry);
  Node* copy(Prototype& prototype, const ParsedFile& parsed, Scene& scene, Node* parent);
  void copyNode(const ParsedFile::NodeEntry& entry, const Node& original, Node& node, Prototype& prototype);

  const ComponentRegistry& components_;
  const AssetRegistry& assets_;
  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<const ParsedFile>, std::less<>> templates_;
  std::map<const ParsedFile*, Prototype> prototypes_;
};

}  // namespace engine
