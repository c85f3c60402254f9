/*
 * Passes each call to one shared SceneBuilder, choosing the purpose of the build and, for checks,
 * a scratch scene. Reading and building stay separate calls, so a caller can parse a file first
 * and build it later.
 */
#include "engine/loader/SceneLoader.h"

#include "engine/core/Scene.h"
#include "engine/loader/SceneBuilder.h"

namespace engine {

// The builder must be owned by a shared_ptr: it hands out weak pointers to itself in each
// TemplateRef, and those would be empty otherwise.
SceneLoader::SceneLoader(const ComponentRegistry& components, const AssetRegistry& assets,
                         std::filesystem::path dataRoot)
    : builder_(std::make_shared<SceneBuilder>(components, assets, std::move(dataRoot))) {}

SceneLoader::~SceneLoader() = default;

std::vector<Node*> SceneLoader::loadScene(Scene& scene, std::string_view file) {
  const ParsedFile parsed = builder_->readFile(file);
  return builder_->build(parsed, scene, nullptr, SceneBuilder::Purpose::Load);
}

ParsedFile SceneLoader::readScene(std::string_view file) const { return builder_->readFile(file); }

std::vector<Node*> SceneLoader::buildScene(Scene& scene, const ParsedFile& parsed) {
  return builder_->build(parsed, scene, nullptr, SceneBuilder::Purpose::Load);
}

TemplateRef SceneLoader::loadTemplate(std::string_view file) { return builder_->findTemplate(std::string(file)); }

void SceneLoader::validateScene(std::string_view file) { validateScene(builder_->readFile(file)); }

ParsedFile SceneLoader::parseScene(const nlohmann::json& doc, std::string_view file) const {
  return builder_->parse(doc, file);
}

// The scratch scene and its nodes end with this call, but templates found on the way stay cached
// in the builder.
void SceneLoader::validateScene(const ParsedFile& parsed) {
  Scene scratch("scene check");
  builder_->build(parsed, scratch, nullptr, SceneBuilder::Purpose::Validate);
}

}  // namespace engine
