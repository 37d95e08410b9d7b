// GameObject: name, tag, active flag, parent, ordered children, transform and components.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/FastCast.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Transform.h"

namespace eng {

class Scene;

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name);
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view tag) const { return tag_ == tag; }

  // Layer 5 is the interface: its colliders meet only other interface colliders.
  int layer() const { return layer_; }
  void setLayer(int layer);
  static constexpr int kInterfaceLayer = 5;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  GameObject* child(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  // Direct child by name, or a path "A/B/C" below this object; hidden children included.
  GameObject* findChild(std::string_view path) const;
  // Moves the object under `parent` (nullptr: a root of its scene), keeping its world pose when asked.
  void setParent(GameObject* parent, bool keepWorldPose = true);
  // Appends a built child (content loading, copies); the child must not belong to a scene yet.
  GameObject& addChild(std::unique_ptr<GameObject> child);
  // Path from the root, "Root/Child/Grandchild".
  std::string path() const;

  Scene* scene() const { return scene_; }
  bool pendingDestroy() const { return pendingDestroy_; }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = fastCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = fastCast<T>(c.get())) out.push_back(t);
    return out;
  }
  // This object first, then its descendants depth-first.
  template <class T>
  T* getComponentInChildren(bool includeHidden = false) const {
    if (!includeHidden && !activeInHierarchy()) return nullptr;
    if (auto* t = getComponent<T>()) return t;
    for (auto& c : children_)
      if (auto* t = c->getComponentInChildren<T>(includeHidden)) return t;
    return nullptr;
  }
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeHidden = false) const {
    if (!includeHidden && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = fastCast<T>(c.get())) out.push_back(t);
    for (auto& c : children_) c->getComponentsInChildren<T>(out, includeHidden);
  }
  template <class T>
  T* getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->getComponent<T>()) return t;
    return nullptr;
  }

  // Adds a component of a registered class; in a live scene it is attached (and awoken) at once.
  template <class T>
  T* addComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(addComponentOfClass(classInfoOf(typeid(T))));
  }
  Component* addComponentOfClass(const ClassInfo& info);
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Visits this object and its descendants depth-first (children in order).
  template <class F>
  void visit(F&& f) {
    f(*this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->visit(f);
  }

 private:
  friend class Scene;
  friend class Registry;
  friend class Transform;
  static const ClassInfo& classInfoOf(std::type_index type);
  void propagateActive(bool wasActive);

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  int layer_ = 0;
  bool pendingDestroy_ = false;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Transform transform_{*this};
};

}  // namespace eng
