#pragma once
// An object template: a data file whose one root node is instantiated as a fresh copy, with or
// without a parent. The file is parsed and validated once, when first loaded; a TemplateRef shares
// that parsed form, so copying it is cheap and instantiation does not touch the file again.
// The SceneLoader that made it must outlive its instantiations.
#include <memory>
#include <string>

namespace engine {

class Node;
class Scene;
class SceneBuilder;
class TemplateInstantiator;
struct ParsedFile;

class TemplateRef {
 public:
  TemplateRef() = default;

  explicit operator bool() const { return parsed_ != nullptr; }
  // The file's name as the loader was given it ("templates/ball.json"); empty for none.
  const std::string& file() const;

  // A fresh copy of the template's root at the top of `scene`, or under `parent`; the root's
  // transform from the file is then local to the parent. Copies get negative instance ids.
  // Returns null for an empty reference; throws LoadError if the copy cannot be built.
  Node* instantiate(Scene& scene) const;
  Node* instantiate(Node& parent) const;

  friend bool operator==(const TemplateRef& a, const TemplateRef& b) { return a.parsed_ == b.parsed_; }

 private:
  friend class SceneBuilder;
  TemplateRef(std::string file, std::shared_ptr<const ParsedFile> parsed, std::weak_ptr<TemplateInstantiator> builder)
      : file_(std::move(file)), parsed_(std::move(parsed)), builder_(std::move(builder)) {}
  Node* instantiate(Scene& scene, Node* parent) const;

  std::string file_;
  std::shared_ptr<const ParsedFile> parsed_;
  std::weak_ptr<TemplateInstantiator> builder_;
};

}  // namespace engine
