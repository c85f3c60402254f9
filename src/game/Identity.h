#pragma once
// An opponent as the opponent presentation shows it: a display name and a country flag (the
// flag sprite's own name is the country's name).
#include <string>

#include "engine/render/Painter.h"

struct Identity {
  Identity(std::string designation, engine::Sprite country) : name(std::move(designation)), flag(std::move(country)) {}

  std::string name;
  engine::Sprite flag;
};
