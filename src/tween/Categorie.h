#pragma once
// The four kinds of animation a tweened UI element holds (stored values 0..3), and how data files
// name them: "Show", "Hide", "Idle", "Event". Reached as MagicUIElement::Categorie.
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/data/FieldValue.h"

enum class Categorie : int { Show = 0, Hide = 1, Idle = 2, Event = 3 };

// "Show", "Hide", "Idle", "Event".
std::string_view categorieName(Categorie cat);

template <>
struct engine::FieldValue<Categorie> {
  static constexpr const char* expected = "\"Show\", \"Hide\", \"Idle\" or \"Event\"";
  static bool read(const nlohmann::json& j, Categorie& out);
};
