/*
 * Describes a graphic's colour to Fields under the name "color".
 */
#include "engine/Graphic.h"

#include "engine/Fields.h"

namespace engine {

void Graphic::describe(Fields& f) { f.field("color", color_); }

}  // namespace engine
