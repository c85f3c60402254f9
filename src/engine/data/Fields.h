#pragma once
// The one place a component (or a plain record) declares its designer values:
//
//   void describe(Fields& f) override {
//     f.field("pushPower", pushPower);          // float, int, bool, string, Vec2, Vec3, Color, lists
//     f.ref("spawnPoint", spawnPoint);          // Ref<Node>: a node path within the file
//     f.ref("player", player);                  // Ref<Player>: the first Player on that node
//     f.list("mutiplicatorsData", tiers);       // records with their own describe(Fields&)
//     f.asset("material", material);            // std::shared_ptr<Material>, by name
//     f.templ("ballPrefab", ballPrefab);        // TemplateRef, by file name
//     f.check("TimeAddedSpeed", TimeAddedSpeed != 0, "must not be 0");
//   }
//
// The loader runs describe() twice per object. First in Read mode: each call takes its value from
// the data, if present (an absent field keeps its code default). Then, once every node exists and
// every reference is resolved, in Check mode: only the checks run, so they see final values.
// Any failure throws LoadError naming file, node path, field and what was expected.
//
// A template is built this way once, as a prototype; its instances are copies of that prototype's
// objects, and describe() runs on each copy once more in Remap mode: only references move, from
// the prototype's objects to the copy's own (a component that holds none is left alone).
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Ref.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/FieldValue.h"
#include "engine/data/LoadSession.h"
#include "engine/data/ObjectRemap.h"
#include "engine/data/TemplateRef.h"

namespace engine {

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class T>
constexpr bool kIsFieldType = requires { FieldValue<T>::expected; };
template <class T>
constexpr bool kIsFieldType<std::vector<T>> = kIsFieldType<T>;
}  // namespace detail

// A plain value type, or a (nested) list of them.
template <class T>
concept FieldType = detail::kIsFieldType<T>;

class Fields {
 public:
  enum class Mode { Read, Check, Remap };

  // `owner` prefixes field names in messages ("Text", "PrefAndConst.mutiplicatorsData[2]");
  // `data` is the JSON object to read from (Read mode only).
  Fields(Mode mode, const nlohmann::json* data, std::string owner, LoadSession& session)
      : mode_(mode), data_(data), owner_(std::move(owner)), session_(&session) {}
  explicit Fields(const ObjectRemap& remap) : mode_(Mode::Remap), data_(nullptr), session_(nullptr), remap_(&remap) {}

  Mode mode() const { return mode_; }
  // Remap mode: how many set references describe() went by, moved or not.
  std::size_t referencesMet() const { return referencesMet_; }

  template <FieldType T>
  void field(std::string_view name, T& value) {
    if (const nlohmann::json* j = take(name)) readValue(*j, value, qualified(name));
  }

  // One of a fixed set of named values, written in data as its name: f.choice("ease", ease,
  // {{"Linear", Ease::Linear}, {"OutQuad", Ease::OutQuad}}).
  template <class E>
  void choice(std::string_view name, E& value, std::initializer_list<std::pair<std::string_view, E>> options) {
    const nlohmann::json* j = take(name);
    if (!j) return;
    std::string names;
    for (const auto& [optionName, option] : options) {
      if (j->is_string() && j->get_ref<const std::string&>() == optionName) {
        value = option;
        return;
      }
      names += names.empty() ? "" : ", ";
      names += optionName;
    }
    session_->failType(qualified(name), "one of " + names, *j);
  }

  template <class T>
  void ref(std::string_view name, Ref<T>& target) {
    if (mode_ == Mode::Remap) return remapRef(target);
    if (const nlohmann::json* j = take(name)) readRef(*j, target, qualified(name));
  }
  template <class T>
  void ref(std::string_view name, std::vector<Ref<T>>& targets) {
    if (mode_ == Mode::Remap) {
      for (Ref<T>& target : targets) remapRef(target);
      return;
    }
    const nlohmann::json* j = take(name);
    if (!j) return;
    const std::string where = qualified(name);
    if (!j->is_array()) session_->failType(where, "a list of node paths", *j);
    targets.assign(j->size(), Ref<T>());
    for (size_t i = 0; i < j->size(); ++i) readRef((*j)[i], targets[i], indexed(where, i));
  }

  template <class R>
  void record(std::string_view name, R& rec) {
    if (mode_ == Mode::Remap) {
      Fields sub(*remap_);
      rec.describe(sub);
      referencesMet_ += sub.referencesMet_;
      return;
    }
    const std::string where = qualified(name);
    if (mode_ == Mode::Check) {
      Fields sub(Mode::Check, nullptr, where, *session_);
      rec.describe(sub);
      return;
    }
    const nlohmann::json* j = take(name);
    if (!j) return;
    readRecord(*j, rec, where);
  }
  template <class R>
  void list(std::string_view name, std::vector<R>& recs) {
    if (mode_ == Mode::Remap) {
      for (R& rec : recs) {
        Fields sub(*remap_);
        rec.describe(sub);
        referencesMet_ += sub.referencesMet_;
      }
      return;
    }
    const std::string where = qualified(name);
    if (mode_ == Mode::Check) {
      for (size_t i = 0; i < recs.size(); ++i) {
        Fields sub(Mode::Check, nullptr, indexed(where, i), *session_);
        recs[i].describe(sub);
      }
      return;
    }
    const nlohmann::json* j = take(name);
    if (!j) return;
    if (!j->is_array()) session_->failType(where, "a list of objects", *j);
    // Sized first and filled in place: references inside records point at their elements.
    recs.clear();
    recs.resize(j->size());
    for (size_t i = 0; i < j->size(); ++i) readRecord((*j)[i], recs[i], indexed(where, i));
  }

  template <class T>
  void asset(std::string_view name, std::shared_ptr<T>& target) {
    if (const nlohmann::json* j = take(name)) readAsset(*j, target, qualified(name));
  }
  template <class T>
  void asset(std::string_view name, std::vector<std::shared_ptr<T>>& targets) {
    const nlohmann::json* j = take(name);
    if (!j) return;
    const std::string where = qualified(name);
    if (!j->is_array()) session_->failType(where, "a list of " + session_->assets().kindOf<T>() + " names", *j);
    targets.assign(j->size(), nullptr);
    for (size_t i = 0; i < j->size(); ++i) readAsset((*j)[i], targets[i], indexed(where, i));
  }

  void templ(std::string_view name, TemplateRef& target);
  void templ(std::string_view name, std::vector<TemplateRef>& targets);

  // A designer requirement, tested in Check mode: `ok` is a bool or a callable returning one
  // (a callable is not evaluated in Read mode, so it may follow references freely). An empty
  // name puts the message on the owner itself.
  template <class P>
  void check(std::string_view name, P&& ok, std::string_view message) {
    if (mode_ != Mode::Check) return;
    bool good;
    if constexpr (std::is_invocable_v<P>)
      good = static_cast<bool>(ok());
    else
      good = static_cast<bool>(ok);
    if (!good) session_->fail(name.empty() ? owner_ : qualified(name), message);
  }

  // Read mode: fails on the first data key that no describe() call asked for.
  void finish() const;

 private:
  // The data value for `name` in Read mode (null when absent or in Check mode).
  const nlohmann::json* take(std::string_view name);
  std::string qualified(std::string_view name) const { return owner_ + "." + std::string(name); }
  static std::string indexed(const std::string& where, size_t i) { return where + "[" + std::to_string(i) + "]"; }

  template <class T>
  void readValue(const nlohmann::json& j, T& value, const std::string& where) {
    if constexpr (detail::IsVector<T>::value) {
      if (!j.is_array()) session_->failType(where, "a list", j);
      T out;
      out.reserve(j.size());
      for (size_t i = 0; i < j.size(); ++i) {
        typename T::value_type element{};
        readValue(j[i], element, indexed(where, i));
        out.push_back(std::move(element));
      }
      value = std::move(out);
    } else {
      if (!FieldValue<T>::read(j, value)) session_->failType(where, FieldValue<T>::expected, j);
    }
  }

  template <class T>
  void readRef(const nlohmann::json& j, Ref<T>& target, std::string where) {
    target.reset();
    if (j.is_null()) return;
    if (!j.is_string()) session_->failType(where, "a node path", j);
    if constexpr (std::is_same_v<T, Node>) {
      session_->addReference(std::move(where), j.get<std::string>(), "node", [&target](Node& n) {
        target = Ref<Node>(&n);
        return true;
      });
    } else {
      static_assert(std::is_base_of_v<Component, T>, "a reference names a node or a component type");
      session_->addReference(std::move(where), j.get<std::string>(), session_->componentName(typeid(T)),
                             [&target](Node& n) {
                               T* c = n.getComponent<T>();
                               target = Ref<T>(c);
                               return c != nullptr;
                             });
    }
  }

  template <class T>
  void remapRef(Ref<T>& target) {
    T* original = target.get();
    if (!original) return;
    ++referencesMet_;
    if (Object* copy = remap_->find(static_cast<const Object*>(original))) target = Ref<T>(static_cast<T*>(copy));
  }

  template <class R>
  void readRecord(const nlohmann::json& j, R& rec, const std::string& where) {
    if (!j.is_object()) session_->failType(where, "an object", j);
    Fields sub(Mode::Read, &j, where, *session_);
    rec.describe(sub);
    sub.finish();
  }

  template <class T>
  void readAsset(const nlohmann::json& j, std::shared_ptr<T>& target, const std::string& where) {
    target = nullptr;
    if (j.is_null()) return;
    const std::string kind = session_->assets().kindOf<T>();
    if (!j.is_string()) session_->failType(where, "a " + kind + " name", j);
    target = session_->assets().find<T>(j.get_ref<const std::string&>());
    if (!target) session_->fail(where, "no " + kind + " named " + describeJsonValue(j));
  }

  void readTemplate(const nlohmann::json& j, TemplateRef& target, const std::string& where);

  Mode mode_;
  const nlohmann::json* data_;
  std::string owner_;
  LoadSession* session_;
  const ObjectRemap* remap_ = nullptr;  // Remap mode only
  std::size_t referencesMet_ = 0;
  size_t taken_ = 0;
  std::vector<std::string_view> asked_;  // names asked for, for the unknown-field hint
};

}  // namespace engine
