#pragma once
// Component types that data files may name, registered once at start-up:
//   registry.registerType<Ball>("Ball");
// Creates a component of a named type on a node, and names a type in error messages.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/core/Node.h"

namespace engine {

class Component;

class ComponentRegistry {
 public:
  struct Type {
    std::string name;
    std::function<Component*(Node&)> create;  // adds the component to the node
    // Adds a copy of `original` (of this type) to the node; empty when the type cannot be copied.
    std::function<Component*(const Component& original, Node&)> copy;
  };

  template <class T>
    requires std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>
  void registerType(std::string name) {
    names_[typeid(T)] = name;
    Type type{name, [](Node& node) -> Component* { return node.addComponent<T>(); }, nullptr};
    if constexpr (std::is_copy_constructible_v<T>)
      type.copy = [](const Component& original, Node& node) -> Component* {
        return node.addComponent<T>(static_cast<const T&>(original));
      };
    types_[name] = std::move(type);
  }

  // The registered type called `name`, or null.
  const Type* find(std::string_view name) const;
  // The registered name of a type; for an unregistered type, its C++ name.
  std::string nameOf(std::type_index type) const;

 private:
  std::map<std::string, Type, std::less<>> types_;
  std::map<std::type_index, std::string> names_;
};

}  // namespace engine
