/*
 * Looks up component types by name and names types for messages, falling back to the demangled C++
 * name.
 */
#include "engine/data/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace engine {

const ComponentRegistry::Type* ComponentRegistry::find(std::string_view name) const {
  const auto it = types_.find(name);
  return it == types_.end() ? nullptr : &it->second;
}

std::string ComponentRegistry::nameOf(std::type_index type) const {
  const auto it = names_.find(type);
  if (it != names_.end()) return it->second;
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free; if it fails, the raw type
  // name is returned.
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && demangled ? demangled.get() : type.name();
}

}  // namespace engine
