// Class registry: one field table per component class, used to load content, copy templates
// and bind controls to operations by name.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/FieldCodec.h"
#include "platform/scene/OpCall.h"

namespace eng {

// Describes each component class by a table of named fields and operations, so that loading,
// template copying and control bindings can treat all classes alike. Registry::add creates or
// resets a class's entry and returns a ClassBuilder, whose chained calls fill it with lambdas that
// cast a plain Component back to the real class. Those casts are unchecked, so an entry may only
// be used on components of its class or one derived from it. A base must be registered before a
// class that inherits its entries.
struct FieldInfo {
  std::string name;
  std::function<void(Component&, const Json&, LoadContext&)> load;
  std::function<void(Component& dst, const Component& src, const CloneMap&)> copy;
};

struct ClassInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  const FieldInfo* field(std::string_view n) const {
    for (auto& f : fields)
      if (f.name == n) return &f;
    return nullptr;
  }
  const OpInfo* op(std::string_view n) const {
    for (auto& o : ops)
      if (o.name == n) return &o;
    return nullptr;
  }
};

class Registry;

template <class T>
class ClassBuilder {
 public:
  ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class M, class C>
  ClassBuilder& field(const char* name, M C::*member) {
    // C may be a base of T, since a pointer to an inherited member has the base's type.
    static_assert(std::is_base_of_v<C, T>);
    info_.fields.push_back(FieldInfo{name,
                                     [member](Component& c, const Json& j, LoadContext& ctx) {
                                       FieldCodec<M>::load(static_cast<T&>(c).*member, j, ctx);
                                     },
                                     [member](Component& d, const Component& s, const CloneMap& m) {
                                       FieldCodec<M>::copy(static_cast<T&>(d).*member, static_cast<const T&>(s).*member,
                                                           m);
                                     }});
    return *this;
  }
  // A field with its own load and copy (setters, derived state).
  ClassBuilder& custom(const char* name, std::function<void(T&, const Json&, LoadContext&)> load,
                       std::function<void(T&, const T&, const CloneMap&)> copy) {
    info_.fields.push_back(
        FieldInfo{name, [load](Component& c, const Json& j, LoadContext& ctx) { load(static_cast<T&>(c), j, ctx); },
                  [copy](Component& d, const Component& s, const CloneMap& m) {
                    copy(static_cast<T&>(d), static_cast<const T&>(s), m);
                  }});
    return *this;
  }
  // The method's signature picks the overload and with it the argument kind: no parameter, int or
  // std::string. Loading a binding compares that kind with the content's argument, so the lambdas
  // read `a.i` or `a.s` without checking.
  template <class C>
  ClassBuilder& op(const char* name, void (C::*fn)()) {
    info_.ops.push_back(
        OpInfo{name, OpArg::Kind::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class C>
  ClassBuilder& op(const char* name, void (C::*fn)(int)) {
    info_.ops.push_back(
        OpInfo{name, OpArg::Kind::Int, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.i); }});
    return *this;
  }
  template <class C>
  ClassBuilder& op(const char* name, void (C::*fn)(std::string)) {
    info_.ops.push_back(
        OpInfo{name, OpArg::Kind::Text, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(a.s); }});
    return *this;
  }
  // Takes over the fields and operations of a registered base class.
  ClassBuilder& inherits(const std::string& baseName);

 private:
  ClassInfo& info_;
};

class Registry {
 public:
  static Registry& instance();

  // Registers T under `name` (again: returns nullopt-like builder on the existing entry).
  template <class T>
  ClassBuilder<T> add(const std::string& name) {
    static_assert(std::is_base_of_v<Component, T>);
    // A new name gets an empty slot. A known name keeps its ClassInfo object, type and factory and
    // loses only its tables, so classInfo_ pointers in existing components stay valid; T must then
    // be the same class as before.
    auto& slot = byName_[name];
    if (!slot) {
      slot = std::make_unique<ClassInfo>();
      slot->name = name;
      slot->type = typeid(T);
      slot->make = [] { return std::unique_ptr<Component>(new T()); };
      byType_[typeid(T)] = slot.get();
    } else {
      slot->fields.clear();
      slot->ops.clear();
    }
    return ClassBuilder<T>(*slot);
  }

  const ClassInfo* find(std::string_view name) const;
  template <class T>
  const ClassInfo& infoFor() const {
    return infoFor(typeid(T));
  }
  const ClassInfo& infoFor(std::type_index type) const;
  std::unique_ptr<Component> create(const ClassInfo& info) const;
  // Creates a component of `info` on `owner` (not attached to any scene yet).
  Component& createOn(GameObject& owner, const ClassInfo& info, bool enabled = true) const;
  std::vector<std::string> names() const;

 private:
  // std::less<> lets find() search with a string_view without building a string.
  std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> byName_;
  // Owns nothing: the pointers lead to the entries in byName_.
  std::unordered_map<std::type_index, ClassInfo*> byType_;
};

template <class T>
ClassBuilder<T>& ClassBuilder<T>::inherits(const std::string& baseName) {
  const ClassInfo* base = Registry::instance().find(baseName);
  if (!base) throw std::logic_error("base class not registered: " + baseName);
  // Base entries are copied as they stand now and go in front: base [a, b] and own [c] become [a,
  // b, c]. A template copy therefore handles base fields first, and for a name in both tables
  // field() returns the base's.
  info_.fields.insert(info_.fields.begin(), base->fields.begin(), base->fields.end());
  info_.ops.insert(info_.ops.begin(), base->ops.begin(), base->ops.end());
  return *this;
}

}  // namespace eng
