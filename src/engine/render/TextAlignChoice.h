#pragma once
// A text alignment written in data files by its name ("TopLeft" ... "BottomRight").
#include <string_view>

#include "engine/data/Fields.h"
#include "engine/render/Painter.h"

namespace engine {

inline void textAlignChoice(Fields& f, std::string_view name, TextAlign& value) {
  f.choice(name, value,
           {{"TopLeft", TextAlign::TopLeft},
            {"Top", TextAlign::Top},
            {"TopRight", TextAlign::TopRight},
            {"Left", TextAlign::Left},
            {"Center", TextAlign::Center},
            {"Right", TextAlign::Right},
            {"BottomLeft", TextAlign::BottomLeft},
            {"Bottom", TextAlign::Bottom},
            {"BottomRight", TextAlign::BottomRight}});
}

}  // namespace engine
