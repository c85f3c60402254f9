/*
 * Hands instantiation to the builder that the reference holds weakly, passing it the shared parsed
 * file; both public overloads end in the private one.
 */
#include "engine/data/TemplateRef.h"

#include "engine/core/Node.h"
#include "engine/data/LoadError.h"
#include "engine/data/ParsedFile.h"
#include "engine/data/TemplateInstantiator.h"

namespace engine {

const std::string& TemplateRef::file() const { return file_; }

Node* TemplateRef::instantiate(Scene& scene) const { return instantiate(scene, nullptr); }

Node* TemplateRef::instantiate(Node& parent) const { return instantiate(parent.scene(), &parent); }

Node* TemplateRef::instantiate(Scene& scene, Node* parent) const {
  // Tested before the builder, so an empty reference gives null instead of the error below.
  if (!parsed_) return nullptr;
  // The locked pointer keeps the builder alive until instantiate() returns.
  const std::shared_ptr<TemplateInstantiator> builder = builder_.lock();
  if (!builder) throw LoadError(parsed_->file + ": instantiated after its loader was destroyed");
  return builder->instantiate(*parsed_, scene, parent);
}

}  // namespace engine
