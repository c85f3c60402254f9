/*
 * Builds copies of a parsed template in a scene, with or without a parent node; the short
 * overloads lead to the last one. An empty reference gives null, but a builder that no longer
 * exists throws.
 */
#include "engine/TemplateRef.h"

#include "engine/LoadError.h"
#include "engine/Node.h"
#include "engine/SceneBuilder.h"

namespace engine {

const std::string& TemplateRef::file() const { return file_; }

Node* TemplateRef::instantiate(Scene& scene) const { return instantiate(scene, nullptr); }

Node* TemplateRef::instantiate(Node& parent) const { return instantiate(parent.scene(), &parent); }

Node* TemplateRef::instantiate(Scene& scene, Node* parent) const {
  if (!parsed_) return nullptr;
  const std::shared_ptr<SceneBuilder> builder = builder_.lock();
  if (!builder) throw LoadError(parsed_->file + ": instantiated after its loader was destroyed");
  // Of the nodes built, the first is returned.
  return builder->build(*parsed_, scene, parent, SceneBuilder::Purpose::Instantiate).front();
}

}  // namespace engine
