/*
 * Converts animation categories to names and reads them back from JSON by comparing with those
 * same names; a value that is no string or no known name fails and leaves the output unchanged.
 */
#include "tween/Categorie.h"

std::string_view categorieName(Categorie cat) {
  switch (cat) {
    case Categorie::Show: return "Show";
    case Categorie::Hide: return "Hide";
    case Categorie::Idle: return "Idle";
    case Categorie::Event: return "Event";
  }
  return "?";
}

bool engine::FieldValue<Categorie>::read(const nlohmann::json& j, Categorie& out) {
  if (!j.is_string()) return false;
  for (Categorie c : {Categorie::Show, Categorie::Hide, Categorie::Idle, Categorie::Event}) {
    if (j.get_ref<const std::string&>() == categorieName(c)) {
      out = c;
      return true;
    }
  }
  return false;
}
