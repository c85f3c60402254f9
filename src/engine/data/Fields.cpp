/*
 * Looks field names up in one JSON object and reads template references from it. Each Read-mode
 * lookup records the name asked for and counts the hits; finish() compares that count with the
 * object's size, so it has to run after describe() has asked for everything.
 */
#include "engine/data/Fields.h"

namespace engine {

const nlohmann::json* Fields::take(std::string_view name) {
  if (mode_ != Mode::Read || !data_) return nullptr;
  // Recorded before the lookup, so fields missing from the data still appear in finish()'s hint.
  // Only a view is kept: the name's characters must outlive this object.
  asked_.push_back(name);
  const auto it = data_->find(name);
  if (it == data_->end()) return nullptr;
  ++taken_;
  return &*it;
}

void Fields::finish() const {
  if (mode_ != Mode::Read || !data_ || taken_ == data_->size()) return;
  for (const auto& [key, value] : data_->items()) {
    bool known = false;
    for (std::string_view a : asked_) known = known || a == key;
    if (known) continue;
    std::string hint;
    for (std::string_view a : asked_) {
      hint += hint.empty() ? " (known: " : ", ";
      hint += a;
    }
    session_->fail(owner_ + "." + key, "unknown field" + (hint.empty() ? " (it takes none)" : hint + ")"));
  }
}

void Fields::templ(std::string_view name, TemplateRef& target) {
  if (const nlohmann::json* j = take(name)) readTemplate(*j, target, qualified(name));
}

void Fields::templ(std::string_view name, std::vector<TemplateRef>& targets) {
  const nlohmann::json* j = take(name);
  if (!j) return;
  const std::string where = qualified(name);
  if (!j->is_array()) session_->failType(where, "a list of template file names", *j);
  targets.assign(j->size(), TemplateRef());
  for (size_t i = 0; i < j->size(); ++i) readTemplate((*j)[i], targets[i], indexed(where, i));
}

void Fields::readTemplate(const nlohmann::json& j, TemplateRef& target, const std::string& where) {
  // Cleared first, so an explicit null empties a reference that an absent key would leave at its
  // default.
  target = TemplateRef();
  if (j.is_null()) return;
  if (!j.is_string()) session_->failType(where, "a template file name", j);
  target = session_->findTemplate(j.get<std::string>(), where);
}

}  // namespace engine
