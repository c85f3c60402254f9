#include "engine/core/Object.h"

namespace engine {

namespace {
int nextPositiveId = 1;
int nextNegativeId = -1;
}  // namespace

Object::Object()
    : instanceId_(InstantiationScope::depth_ > 0 ? nextNegativeId-- : nextPositiveId++),
      liveness_(std::make_shared<Object*>(this)) {}

Object::~Object() { *liveness_ = nullptr; }

}  // namespace engine
