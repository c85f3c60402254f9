#pragma once
// The parsed form of one scene or template file: its node tree, with component types looked up
// and node-level values converted. Made once per file; building nodes from it parses nothing.
//
// File format:
//   {"nodes": [ node, ... ]}
//   node: {"name": "Price", "tag": "Untagged", "layer": 0, "active": true,
//          "position": [x, y, z], "rotation": [ex, ey, ez] (Euler degrees), "scale": [x, y, z],
//          "rect": {"anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//                   "anchoredPosition": [x, y], "sizeDelta": [x, y]},
//          "components": [{"type": "Text", "enabled": true, "fields": {...}}, ...],
//          "children": [ node, ... ]}
// Only "name" is required; everything else has the node's usual default.
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/data/ComponentRegistry.h"

namespace engine {

class LoadSession;

struct ParsedFile {
  struct ComponentEntry {
    const ComponentRegistry::Type* type = nullptr;
    bool enabled = true;
    nlohmann::json fields = nlohmann::json::object();
  };
  // A UI node's layout; absent values keep the RectTransform defaults.
  struct RectEntry {
    std::optional<Vec2> anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };
  struct NodeEntry {
    std::string name;
    std::string path;  // from the file's top, e.g. "/Canvas/MainMenu", for messages
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};
    Vec3 scale{1, 1, 1};
    std::optional<RectEntry> rect;
    std::vector<ComponentEntry> components;
    std::vector<NodeEntry> children;
  };

  std::string file;  // as shown in messages
  std::vector<NodeEntry> nodes;

  // Checks the document's shape and component type names; throws LoadError.
  static ParsedFile parse(const nlohmann::json& doc, LoadSession& session);
};

}  // namespace engine
