/*
 * Builds the one-line errors of a load and connects references once the nodes exist. Fields queue
 * a path and an assign callback through addReference() while nodes are being filled;
 * resolveReferences() then walks each path from the top-level nodes and hands the node found to
 * the callback. Each failure ends in failAt(), which throws LoadError.
 */
#include "engine/data/LoadSession.h"

#include "engine/core/Node.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/FieldValue.h"
#include "engine/data/LoadError.h"

namespace engine {

LoadSession::LoadSession(std::string file, const ComponentRegistry& components, const AssetRegistry& assets,
                         TemplateLookup templates)
    : file_(std::move(file)), components_(components), assets_(assets), templates_(std::move(templates)) {}

void LoadSession::fail(std::string_view where, std::string_view message) const {
  failAt(nodePath_, where, message);
}

void LoadSession::failAt(std::string_view nodePath, std::string_view where, std::string_view message) const {
  std::string line = file_;
  // Empty parts leave no stray separator: file "a.json", no node path, where "nodes" gives
  // "a.json: nodes: ...".
  for (std::string_view part : {nodePath, where, message}) {
    if (part.empty()) continue;
    line += ": ";
    line += part;
  }
  throw LoadError(line);
}

void LoadSession::failType(std::string_view where, std::string_view expected, const nlohmann::json& got) const {
  fail(where, "expected " + std::string(expected) + ", got " + describeJsonValue(got));
}

std::string LoadSession::componentName(std::type_index type) const { return components_.nameOf(type); }

TemplateRef LoadSession::findTemplate(const std::string& file, std::string_view where) const {
  try {
    return templates_(file);
  } catch (const LoadError& e) {
    // The template's own error line becomes the message here, so the result names both the
    // referring field and the faulty template file.
    fail(where, e.what());
  }
}

void LoadSession::addReference(std::string where, std::string path, std::string wanted,
                               std::function<bool(Node&)> assign) {
  // The node path is copied now because nodePath_ may have moved to another node by the time the
  // reference is resolved.
  references_.push_back({nodePath_, std::move(where), std::move(path), std::move(wanted), std::move(assign)});
}

void LoadSession::resolveReferences(const std::vector<Node*>& tops) {
  for (const PendingReference& r : references_) {
    // "/Top/Child/Leaf": the first name is one of the file's top-level nodes.
    std::string_view path = r.path;
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // For "/Canvas/Menu/Price" the leading slash is already gone, so slash is 6, topName is
    // "Canvas" and find() gets "Menu/Price". A path of only slashes leaves topName empty and
    // matches nothing.
    const size_t slash = path.find('/');
    const std::string_view topName = path.substr(0, slash);
    Node* node = nullptr;
    for (Node* top : tops)
      if (!topName.empty() && top->name() == topName) {
        node = top;
        break;
      }
    if (node && slash != std::string_view::npos) node = node->find(path.substr(slash + 1));
    if (!node) failAt(r.nodePath, r.where, "no node at \"" + r.path + "\"");
    if (!r.assign(*node)) failAt(r.nodePath, r.where, "expected a " + r.wanted + " on \"" + r.path + "\"");
  }
  references_.clear();
}

}  // namespace engine
