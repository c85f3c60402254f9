#pragma once
// What a TemplateRef needs from whoever parsed its file: a fresh copy of the template's root.
// The scene builder implements it; a TemplateRef holds it weakly.
namespace engine {

class Node;
class Scene;
struct ParsedFile;

class TemplateInstantiator {
 public:
  virtual ~TemplateInstantiator() = default;
  // A copy of the root of `parsed` under `parent`, or at the top of `scene` when null.
  virtual Node* instantiate(const ParsedFile& parsed, Scene& scene, Node* parent) = 0;
};

}  // namespace engine
