#pragma once
// Named assets (materials, sprites, gradients, ...) that data files refer to by name. Assets of
// any type are kept by type and name; the registry shares ownership with the components that
// take them, so an asset outlives every user.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace engine {

class AssetRegistry {
 public:
  // `kind` names the asset type in error messages ("material", "sprite").
  template <class T>
  void declareKind(std::string kind) {
    kinds_[typeid(T)] = std::move(kind);
  }
  template <class T>
  void add(std::string name, std::shared_ptr<T> asset) {
    byType_[typeid(T)][std::move(name)] = std::move(asset);
  }
  // The asset of type T registered as `name`, or null.
  template <class T>
  std::shared_ptr<T> find(std::string_view name) const {
    return std::static_pointer_cast<T>(findAny(typeid(T), name));
  }
  // The name an asset was registered under, or empty.
  template <class T>
  std::string nameOf(const T* asset) const {
    return nameOfAny(typeid(T), asset);
  }
  template <class T>
  std::string kindOf() const {
    return kindOfAny(typeid(T));
  }

 private:
  std::shared_ptr<void> findAny(std::type_index type, std::string_view name) const;
  std::string nameOfAny(std::type_index type, const void* asset) const;
  std::string kindOfAny(std::type_index type) const;

  std::map<std::type_index, std::map<std::string, std::shared_ptr<void>, std::less<>>> byType_;
  std::map<std::type_index, std::string> kinds_;
};

}  // namespace engine
