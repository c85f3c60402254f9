#include "engine/WorldRenderer.h"

#include "engine/Node.h"

namespace engine {

Vec3 WorldRenderer::sortPoint() const { return node().position(); }

}  // namespace engine
