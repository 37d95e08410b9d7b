// Component: a piece of an object, created from content through its class's field table.
#pragma once
#include <string>

#include "platform/scene/Handle.h"

namespace eng {

class GameObject;
class Transform;
struct ClassInfo;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const ClassInfo* classInfo() const { return classInfo_; }
  const std::string& className() const;

  // Switchable components (behaviours, colliders, renderers) honour this; others ignore it.
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);

 protected:
  // Engine hooks for systems built on components (physics bodies, renderers).
  friend class GameObject;
  friend class Scene;
  // The object entered a live scene (after its links were resolved).
  virtual void onAttach() {}
  // The object's active-in-hierarchy state or this component's enabled flag changed.
  virtual void onActiveChanged(bool /*active*/) {}
  // The object is being destroyed or the scene unloaded.
  virtual void onDetach() {}

  // True when the component takes part: enabled and its object active in the hierarchy.
  bool isLive() const;
  // Between onAttach and onDetach.
  bool attached() const { return attached_; }

 private:
  friend class Registry;
  GameObject* owner_ = nullptr;
  const ClassInfo* classInfo_ = nullptr;
  bool enabled_ = true;
  bool attached_ = false;
};

}  // namespace eng
