/*
 * Turns parsed node trees into live nodes by two routes: build() creates components and reads
 * their fields, while copy() clones a template's prototype and moves the references onto the
 * clone. findTemplate() prepares both, test-building each new template in a scratch scene that is
 * kept as the prototype if its components can be copied. instantiate() picks the route by looking
 * up the parsed file's address. copyNode() walks the parsed entry and the prototype side by side,
 * so it depends on the order in which buildNode() adds components and children.
 */
#include "engine/loader/SceneBuilder.h"

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/data/DataFile.h"
#include "engine/data/Fields.h"
#include "engine/data/LoadError.h"
#include "engine/data/LoadSession.h"
#include "engine/ui/RectTransform.h"

namespace engine {

SceneBuilder::SceneBuilder(const ComponentRegistry& components, const AssetRegistry& assets,
                           std::filesystem::path dataRoot)
    : components_(components), assets_(assets), root_(std::move(dataRoot)) {}

ParsedFile SceneBuilder::readFile(std::string_view file) const {
  const std::filesystem::path path = root_ / file;
  return parse(DataFile::read(path, path.string()), file);
}

ParsedFile SceneBuilder::parse(const nlohmann::json& doc, std::string_view file) const {
  // Parsing gets no template lookup; build() supplies one, since templates are first needed when
  // component fields are read.
  LoadSession session((root_ / file).string(), components_, assets_, nullptr);
  return ParsedFile::parse(doc, session);
}

TemplateRef SceneBuilder::findTemplate(const std::string& file) {
  // Names come from data files: keep them inside the data folder.
  const std::filesystem::path relative = std::filesystem::path(file).lexically_normal();
  // Normalising comes first, so "a/../b.json" passes as "b.json" while "a/../../b.json" becomes
  // "../b.json" and is refused. The empty test must stay ahead of the others: an empty path has no
  // first part to dereference.
  if (file.empty() || relative.is_absolute() || *relative.begin() == "..")
    throw LoadError("\"" + file + "\" is not a file name inside the data folder");
  // The normalised name is the key, so "./ball.json" and "ball.json" share one cache entry.
  const std::string key = relative.generic_string();
  if (const auto it = templates_.find(key); it != templates_.end()) return TemplateRef(key, it->second, weak_from_this());

  auto parsed = std::make_shared<ParsedFile>(readFile(key));
  if (parsed->nodes.size() != 1)
    throw LoadError(parsed->file + ": a template holds exactly one top-level node, this one has " +
                    std::to_string(parsed->nodes.size()));
  // Cached before validation, so a template that names itself (directly or not) finds itself.
  templates_[key] = parsed;
  auto scratch = std::make_unique<Scene>("template check");
  Node* root;
  try {
    root = build(*parsed, *scratch, nullptr, Purpose::Validate).front();
  } catch (...) {
    // Drops the early cache entry, so a later request reads the file again instead of finding a
    // template that failed its checks.
    templates_.erase(key);
    throw;
  }
  // The address is a stable key because templates_ keeps the parsed file alive. A template that
  // can't be copied gets no prototype, and its scratch scene ends here.
  if (copyable(parsed->nodes.front())) prototypes_[parsed.get()] = Prototype{std::move(scratch), root, {}, {}, {}, false};
  return TemplateRef(key, parsed, weak_from_this());
}

Node* SceneBuilder::instantiate(const ParsedFile& parsed, Scene& scene, Node* parent) {
  if (const auto it = prototypes_.find(&parsed); it != prototypes_.end()) return copy(it->second, parsed, scene, parent);
  return build(parsed, scene, parent, Purpose::Instantiate).front();
}

// One type without a copy function, anywhere in the tree, sends the whole template down the build
// route.
bool SceneBuilder::copyable(const ParsedFile::NodeEntry& entry) {
  for (const ParsedFile::ComponentEntry& c : entry.components)
    if (!c.type->copy) return false;
  for (const ParsedFile::NodeEntry& child : entry.children)
    if (!copyable(child)) return false;
  return true;
}

Node* SceneBuilder::copy(Prototype& prototype, const ParsedFile& parsed, Scene& scene, Node* parent) {
  Node* top;
  {
    // This scope closes before the top node is activated, so objects made by the hooks are created
    // outside it.
    Object::InstantiationScope scope;
    prototype.remap.clear();
    prototype.copied.clear();
    top = scene.createNode(prototype.root->name(), parent);
    top->setActive(false);  // quiet until the whole copy is in place, as in a build
    copyNode(parsed.nodes.front(), *prototype.root, *top, prototype);
    // References move only after the whole tree is copied, since a component may refer to a node
    // or component that comes later in the tree.
    prototype.remap.sort();
    // The first copy describes every component and notes the places of those with references; if
    // only the second of three has one, `referencing` is {1} and later copies describe that one
    // alone. Places work where pointers would not, because `copied` is refilled in the same order
    // each time.
    if (!prototype.referencingKnown) {
      prototype.referencing.clear();
      for (size_t i = 0; i < prototype.copied.size(); ++i) {
        Fields remap(prototype.remap);
        prototype.copied[i]->describe(remap);
        if (remap.referencesMet() > 0) prototype.referencing.push_back(i);
      }
      prototype.referencingKnown = true;
    } else {
      for (const size_t i : prototype.referencing) {
        Fields remap(prototype.remap);
        prototype.copied[i]->describe(remap);
      }
    }
  }
  // The flag comes from the parsed entry, because a Validate build leaves the prototype's own top
  // node inactive.
  top->setActive(parsed.nodes.front().active);
  return top;
}

void SceneBuilder::copyNode(const ParsedFile::NodeEntry& entry, const Node& original, Node& node, Prototype& prototype) {
  node.setTag(original.tag());
  node.setLayer(original.layer());
  node.copyLocalTransform(original);
  node.reserve(original.children().size(), original.components().size());
  prototype.remap.add(original, node);
  // The original's components are the entry's, after its RectTransform when it has one.
  const auto& components = original.components();
  size_t next = 0;
  // With a rect, component 0 is the RectTransform and the entry's components start at 1; without
  // one they start at 0. The RectTransform joins the remap so others can refer to it, but not
  // `copied`, so it is not searched for references itself.
  if (entry.rect) {
    static_assert(std::is_copy_constructible_v<RectTransform>);
    Component* made = node.addComponent<RectTransform>(static_cast<const RectTransform&>(*components[next]));
    prototype.remap.add(*components[next++], *made);
  }
  for (const ParsedFile::ComponentEntry& c : entry.components) {
    Component* made = c.type->copy(*components[next], node);
    prototype.remap.add(*components[next++], *made);
    prototype.copied.push_back(made);
  }
  for (size_t i = 0; i < entry.children.size(); ++i) {
    const Node& originalChild = *original.child(static_cast<int>(i));
    Node* child = node.scene().createNode(originalChild.name(), &node);
    child->setActive(originalChild.activeSelf());
    copyNode(entry.children[i], originalChild, *child, prototype);
  }
}

std::vector<Node*> SceneBuilder::build(const ParsedFile& parsed, Scene& scene, Node* parent, Purpose purpose) {
  LoadSession session(parsed.file, components_, assets_, [this](const std::string& f) { return findTemplate(f); });
  std::vector<Node*> tops;
  {
    std::optional<Object::InstantiationScope> scope;
    if (purpose != Purpose::Load) scope.emplace();
    std::vector<Built> built;
    try {
      for (const ParsedFile::NodeEntry& entry : parsed.nodes) {
        Node* top = scene.createNode(entry.name, parent);
        // Recorded before buildNode() can throw, so the catch block destroys a half-built node
        // too.
        tops.push_back(top);
        top->setActive(false);  // quiet until the whole file is in place
        buildNode(entry, *top, session, built);
      }
      session.resolveReferences(tops);
      // Checks need a second pass: a component may refer to one built after it, and references are
      // set only by now. The path is set again each time so that messages name the right node.
      for (const Built& b : built) {
        session.setNodePath(b.node->path);
        Fields check(Fields::Mode::Check, nullptr, b.entry->type->name, session);
        b.component->describe(check);
      }
    } catch (...) {
      for (auto it = tops.rbegin(); it != tops.rend(); ++it) scene.destroyImmediate(**it);
      throw;
    }
  }
  if (purpose != Purpose::Validate)
    for (size_t i = 0; i < tops.size(); ++i) tops[i]->setActive(parsed.nodes[i].active);
  return tops;
}

void SceneBuilder::buildNode(const ParsedFile::NodeEntry& entry, Node& node, LoadSession& session,
                             std::vector<Built>& built) {
  node.setTag(entry.tag);
  node.setLayer(entry.layer);
  node.setLocalPosition(entry.position);
  node.setLocalEulerAngles(entry.rotation);
  node.setLocalScale(entry.scale);
  // Added ahead of the entry's components, which copyNode() relies on. Values the file leaves out
  // keep the RectTransform's defaults.
  if (entry.rect) {
    auto* rect = node.addComponent<RectTransform>();
    const ParsedFile::RectEntry& r = *entry.rect;
    if (r.anchorMin) rect->setAnchorMin(*r.anchorMin);
    if (r.anchorMax) rect->setAnchorMax(*r.anchorMax);
    if (r.pivot) rect->setPivot(*r.pivot);
    if (r.anchoredPosition) rect->setAnchoredPosition(*r.anchoredPosition);
    if (r.sizeDelta) rect->setSizeDelta(*r.sizeDelta);
  }
  session.setNodePath(entry.path);
  for (const ParsedFile::ComponentEntry& c : entry.components) {
    Component* component = c.type->create(node);
    if (!c.enabled) component->setEnabled(false);
    Fields read(Fields::Mode::Read, &c.fields, c.type->name, session);
    component->describe(read);
    read.finish();
    // The pointers lead into the parsed file, which must stay unchanged until build() has run the
    // checks.
    built.push_back({component, &c, &entry});
  }
  for (const ParsedFile::NodeEntry& childEntry : entry.children) {
    Node* child = node.scene().createNode(childEntry.name, &node);
    child->setActive(childEntry.active);
    buildNode(childEntry, *child, session, built);
    // The recursion left the session on the child's path; this puts it back on the current node.
    session.setNodePath(entry.path);
  }
}

}  // namespace engine
