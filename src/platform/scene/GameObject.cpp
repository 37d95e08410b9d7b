// GameObject: hierarchy, activation and components.
#include "platform/scene/GameObject.h"

#include <algorithm>

#include "platform/scene/Registry.h"
#include "platform/scene/Scene.h"

namespace eng {

// Keeps the object tree: a parent owns its children through unique_ptr, a child points back with a
// raw parent_, and a scene owns the roots. Changes are reported to the scene only when scene_ is
// set, so a tree can be built loose and adopted later. Active state is worked out by walking up
// the parents, so setActive and setParent read it before their change and hand it to
// propagateActive, which tells the scene only when it really flipped.
GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Marked dead before the teardown, so a Ref to this object already reads as null while the
  // destructors of its children and components run.
  markDead();
  // Children first, then components, so nothing outlives what it belongs to.
  children_.clear();
  components_.clear();
}

void GameObject::setName(std::string name) {
  name_ = std::move(name);
  if (scene_) scene_->noteLookupChange();
}

void GameObject::setTag(std::string tag) {
  tag_ = std::move(tag);
  if (scene_) scene_->noteLookupChange();
}

void GameObject::setLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  if (scene_) scene_->notePoseChange();  // the physics world's filters follow it
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::setActive(bool active) {
  if (active == activeSelf_) return;
  bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  if (scene_) scene_->noteLookupChange();
  propagateActive(wasActive);
}

void GameObject::propagateActive(bool wasActive) {
  bool nowActive = activeInHierarchy();
  if (wasActive == nowActive || !scene_) return;
  if (nowActive)
    scene_->onActivated(*this);
  else
    scene_->onDeactivated(*this);
}

GameObject* GameObject::findChild(std::string_view path) const {
  const GameObject* at = this;
  // Each pass uses up one segment: for "A/B", part is "A" and path becomes "B". An empty path
  // gives this object itself, and a missing segment ends the loop with null.
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& c : at->children_)
      if (c->name_ == part && !c->pendingDestroy_) {
        next = c.get();
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // never under its own descendant
  // Read while the old parent still applies, since the setters below run under the new one.
  Vec3 worldPos = transform_.position();
  float worldRot = transform_.rotation();
  Vec3 worldScale = transform_.lossyScale();
  bool wasActive = activeInHierarchy();

  std::unique_ptr<GameObject> self;
  auto take = [&](std::vector<std::unique_ptr<GameObject>>& from) {
    auto it = std::find_if(from.begin(), from.end(), [&](auto& u) { return u.get() == this; });
    if (it != from.end()) {
      // Moved out before the erase, so that erasing the emptied slot does not destroy this object.
      self = std::move(*it);
      from.erase(it);
    }
  };
  if (parent_)
    take(parent_->children_);
  else if (scene_)
    take(scene_->roots_);
  if (!self) return;  // a loose object is owned by its creator and cannot be moved
  parent_ = parent;
  if (scene_) scene_->noteStructureChange();
  if (parent)
    parent->children_.push_back(std::move(self));
  else if (scene_)
    scene_->roots_.push_back(std::move(self));

  if (keepWorldPose) {
    transform_.setPosition(worldPos);
    transform_.setRotation(worldRot);
    Vec3 ps = parent ? parent->transform_.lossyScale() : Vec3{1, 1, 1};
    // A world scale of 6 under a parent of 3 gives a local 2; where the parent's axis is 0, the
    // world value is used undivided.
    auto div = [](float a, float b) { return b == 0 ? a : a / b; };
    transform_.setLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  } else {
    transform_.touch();
  }
  propagateActive(wasActive);
}

GameObject& GameObject::addChild(std::unique_ptr<GameObject> child) {
  child->parent_ = this;
  GameObject& ref = *child;
  children_.push_back(std::move(child));
  return ref;
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

const ClassInfo& GameObject::classInfoOf(std::type_index type) { return Registry::instance().infoFor(type); }

Component* GameObject::addComponentOfClass(const ClassInfo& info) {
  Component* raw = &Registry::instance().createOn(*this, info);
  // Without a scene the component stays unattached until the tree is adopted and attachTrees
  // reaches it.
  if (scene_) scene_->attachComponent(*raw);
  return raw;
}

}  // namespace eng
