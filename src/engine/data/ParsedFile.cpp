/*
 * Turns a JSON document into a tree of node entries, throwing through the session at the first
 * thing that does not fit. parse() checks the top object and calls parseNode() for each root,
 * which recurses into children and passes its own path down. The session's node path is shared
 * state that each parseNode() call moves to its own node, so messages name the node being parsed.
 * Values inside a component's "fields" are only stored here, not checked.
 */
#include "engine/data/ParsedFile.h"

#include <initializer_list>

#include "engine/data/FieldValue.h"
#include "engine/data/LoadSession.h"

namespace engine {

namespace {

// Fails on a key outside `known`, naming the keys that are allowed.
void checkKeys(const nlohmann::json& object, std::initializer_list<std::string_view> known, std::string_view what,
               LoadSession& session) {
  for (const auto& [key, value] : object.items()) {
    bool ok = false;
    for (std::string_view k : known) ok = ok || k == key;
    if (ok) continue;
    std::string names;
    for (std::string_view k : known) {
      names += names.empty() ? "" : ", ";
      names += k;
    }
    session.fail("", "unknown " + std::string(what) + " key \"" + key + "\" (known: " + names + ")");
  }
}

// An absent key leaves `out` as it was, which is how the defaults in NodeEntry and ComponentEntry
// survive.
template <class T>
void readOptional(const nlohmann::json& object, std::string_view key, T& out, LoadSession& session) {
  const auto it = object.find(key);
  if (it == object.end()) return;
  if (!FieldValue<T>::read(*it, out)) session.failType(key, FieldValue<T>::expected, *it);
}

// Chosen over the overload above when the target is a std::optional, being the more specialized
// one. An absent key leaves the optional untouched, so a reader can tell "not given" from a given
// value that equals a default.
template <class T>
void readOptional(const nlohmann::json& object, std::string_view key, std::optional<T>& out, LoadSession& session) {
  if (!object.contains(key)) return;
  T value{};
  readOptional(object, key, value, session);
  out = value;
}

ParsedFile::NodeEntry parseNode(const nlohmann::json& j, const std::string& parentPath, size_t index,
                              LoadSession& session) {
  ParsedFile::NodeEntry node;
  // Until the name is known, messages use the position among siblings, counted from 0: the third
  // child of "/Canvas" is "/Canvas/<node 2>".
  session.setNodePath(parentPath + "/<node " + std::to_string(index) + ">");
  if (!j.is_object()) session.failType("", "a node object", j);
  const auto name = j.find("name");
  if (name == j.end() || !name->is_string() || name->get_ref<const std::string&>().empty())
    session.fail("name", name == j.end() ? "every node needs a name" : "expected a non-empty string, got " +
                                                                           describeJsonValue(*name));
  node.name = name->get<std::string>();
  // LoadSession::resolveReferences() splits paths at '/', so a name containing one would be taken
  // for two steps.
  if (node.name.find('/') != std::string::npos) session.fail("name", "a node name cannot contain '/'");
  node.path = parentPath + "/" + node.name;
  session.setNodePath(node.path);

  checkKeys(j, {"name", "tag", "layer", "active", "position", "rotation", "scale", "rect", "components", "children"},
            "node", session);
  readOptional(j, "tag", node.tag, session);
  readOptional(j, "layer", node.layer, session);
  // Runs whether or not "layer" was given; the default 0 passes.
  if (node.layer < 0 || node.layer > 31) session.fail("layer", "must be a layer from 0 to 31, got " + std::to_string(node.layer));
  readOptional(j, "active", node.active, session);
  readOptional(j, "position", node.position, session);
  readOptional(j, "rotation", node.rotation, session);
  readOptional(j, "scale", node.scale, session);

  if (const auto rect = j.find("rect"); rect != j.end()) {
    if (!rect->is_object()) session.failType("rect", "an object", *rect);
    checkKeys(*rect, {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"}, "rect", session);
    ParsedFile::RectEntry r;
    readOptional(*rect, "anchorMin", r.anchorMin, session);
    readOptional(*rect, "anchorMax", r.anchorMax, session);
    readOptional(*rect, "pivot", r.pivot, session);
    readOptional(*rect, "anchoredPosition", r.anchoredPosition, session);
    readOptional(*rect, "sizeDelta", r.sizeDelta, session);
    // Set even for an empty "rect": {}, which yields an entry whose five values are all unset,
    // unlike a node with no rect at all.
    node.rect = r;
  }

  if (const auto components = j.find("components"); components != j.end()) {
    if (!components->is_array()) session.failType("components", "a list", *components);
    for (const auto& c : *components) {
      if (!c.is_object()) session.failType("components", "a component object", c);
      const auto type = c.find("type");
      if (type == c.end() || !type->is_string()) session.fail("components", "every component needs a \"type\" string");
      const std::string& typeName = type->get_ref<const std::string&>();
      // The type string is read before the keys are checked so that the message can say which
      // component has the unknown key.
      checkKeys(c, {"type", "enabled", "fields"}, typeName + " component", session);
      ParsedFile::ComponentEntry entry;
      // A raw pointer the parsed file does not own; what the registry returned must stay valid for
      // as long as the entry is used.
      entry.type = session.components().find(typeName);
      if (!entry.type) session.fail("", "unknown component type \"" + typeName + "\"");
      readOptional(c, "enabled", entry.enabled, session);
      if (const auto fields = c.find("fields"); fields != c.end()) {
        if (!fields->is_object()) session.failType(typeName + ".fields", "an object", *fields);
        // Copied, so the entry does not depend on `doc` staying alive. Without the key, the entry
        // keeps its default empty object.
        entry.fields = *fields;
      }
      node.components.push_back(std::move(entry));
    }
  }

  // Children come last because each recursive call moves the session's node path; a check of this
  // node placed after the loop would be reported under a descendant's path.
  if (const auto children = j.find("children"); children != j.end()) {
    if (!children->is_array()) session.failType("children", "a list of nodes", *children);
    for (size_t i = 0; i < children->size(); ++i)
      node.children.push_back(parseNode((*children)[i], node.path, i, session));
  }
  return node;
}

}  // namespace

ParsedFile ParsedFile::parse(const nlohmann::json& doc, LoadSession& session) {
  ParsedFile parsed;
  parsed.file = session.file();
  // Document-level errors belong to no node, and failAt() skips an empty path. It is cleared again
  // at the end so that the last node parsed is not blamed for later errors.
  session.setNodePath("");
  if (!doc.is_object()) session.failType("", "an object with \"nodes\"", doc);
  checkKeys(doc, {"nodes"}, "file", session);
  const auto nodes = doc.find("nodes");
  if (nodes == doc.end() || !nodes->is_array()) session.fail("nodes", "expected a list of nodes");
  for (size_t i = 0; i < nodes->size(); ++i) parsed.nodes.push_back(parseNode((*nodes)[i], "", i, session));
  session.setNodePath("");
  return parsed;
}

}  // namespace engine
