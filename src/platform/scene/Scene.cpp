// Scene: creation and copying of objects, the call order of behaviours, deferred destruction.
#include "platform/scene/Scene.h"

#include <algorithm>
#include <atomic>

#include "platform/log/Log.h"
#include "platform/scene/Registry.h"

namespace eng {

// Runs the life of a scene's objects. Built or copied trees enter through adopt or adoptRoots,
// where attachTrees sets scene_, attaches the components and then wakes the behaviours of active
// objects; runStarts later gives each awoken, live one its Start. Destruction has two steps:
// destroy marks, switches off and queues, and flushDestroyed detaches and frees. Behaviours sit in
// one flat list where detachTree leaves nulls until flushDestroyed erases them, so the loops here
// test for null. Lookups by name or tag are remembered until a version counter moves.
unsigned long Scene::nextSerial() {
  static std::atomic<unsigned long> next{1};
  return next++;
}

Scene::~Scene() {
  // Goes through the normal queue, so OnDestroy and onDetach run while the scene's own members
  // still exist.
  destroyAll();
  flushDestroyed();
}

bool Scene::callable(const Behaviour& b) { return b.isLive(); }

void Scene::reportFailure(const Behaviour& b, const char* what, const char* message) {
  log::error(std::string(what) + " of " + b.className() + " on " + b.gameObject().path() + " failed: " + message);
}

GameObject& Scene::create(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(std::move(name));
  return adopt(std::move(obj), parent);
}

GameObject& Scene::adopt(std::unique_ptr<GameObject> root, GameObject* parent) {
  // Taken before the move: the owner changes, but the object stays at its address.
  GameObject& ref = *root;
  if (parent) {
    parent->addChild(std::move(root));
  } else {
    root->parent_ = nullptr;
    roots_.push_back(std::move(root));
  }
  attachTrees({&ref});
  return ref;
}

void Scene::noteInterfaceChange(const GameObject& object) {
  ++interfaceVersion_;
  const GameObject* root = &object;
  while (root->parent()) root = root->parent();
  // Roots are noted by serial, which a later object at the same address cannot share. The list
  // stops at 16 entries; a 17th distinct root only sets manyRootsWritten.
  auto& written = interfaceLayout_.rootsWritten;
  if (std::find(written.begin(), written.end(), root->serial()) != written.end()) return;
  if (written.size() < 16)
    written.push_back(root->serial());
  else
    interfaceLayout_.manyRootsWritten = true;
}

void Scene::adoptRoots(std::vector<std::unique_ptr<GameObject>> roots) {
  std::vector<GameObject*> refs;
  for (auto& r : roots) {
    r->parent_ = nullptr;
    refs.push_back(r.get());
    roots_.push_back(std::move(r));
  }
  // One call for all roots, so an Awake in the first tree already finds the components of the last
  // one attached.
  attachTrees(refs);
}

void Scene::attachTrees(const std::vector<GameObject*>& roots) {
  // Interface components note their own arrival (a shot or a section arriving moves no layout).
  ++structureVersion_;
  // Every component is attached first (bodies, renderers), then behaviours are awoken in order.
  for (GameObject* root : roots) root->visit([&](GameObject& o) { o.scene_ = this; });
  for (GameObject* root : roots)
    root->visit([&](GameObject& o) {
      for (auto& c : o.components_) {
        // A component must not enter behaviours_ twice, or one pass over the list would call it
        // twice.
        if (c->attached_) continue;
        c->attached_ = true;
        if (auto* b = fastCast<Behaviour>(c.get())) behaviours_.push_back(b);
        c->onAttach();
      }
    });
  for (GameObject* root : roots)
    root->visit([&](GameObject& o) {
      if (!o.activeInHierarchy() || o.pendingDestroy_) return;
      // Indexed with the size read anew each round, because an Awake may add components to this
      // same object and so reallocate the vector.
      for (size_t i = 0; i < o.components_.size(); ++i)
        if (auto* b = fastCast<Behaviour>(o.components_[i].get())) awake(*b);
    });
}

void Scene::attachComponent(Component& c) {
  ++structureVersion_;
  c.attached_ = true;
  if (auto* b = fastCast<Behaviour>(&c)) behaviours_.push_back(b);
  c.onAttach();
  // On a hidden object the component is attached but not awoken; onActivated wakes it once the
  // object is shown.
  if (auto* b = fastCast<Behaviour>(&c); b && c.gameObject().activeInHierarchy()) awake(*b);
}

// The enabled flag is not looked at: a disabled behaviour on an active object is awoken too, and
// only its Start waits until it is live. The flag awoken_ is set before the call, so a nested
// activation cannot wake it again.
void Scene::awake(Behaviour& b) {
  if (b.awoken_ || b.gameObject().pendingDestroy_) return;
  b.awoken_ = true;
  // Goes back down in runStarts, or in detachTree when the behaviour is removed before its Start.
  ++awaitingStart_;
  guarded(b, "Awake", [](Behaviour& x) { x.Awake(); });
}

void Scene::onActivated(GameObject& object) {
  // Components below a still-hidden child stay as they are.
  std::vector<GameObject*> shown;
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    if (!o.activeSelf_) return;
    shown.push_back(&o);
    for (auto& c : o.children_) walk(*c);
  };
  walk(object);
  // Two passes, so that every attached, enabled component collected above has heard
  // onActiveChanged before the first Awake runs.
  for (GameObject* o : shown)
    for (auto& c : o->components_)
      if (c->attached_ && c->enabled()) c->onActiveChanged(true);
  for (GameObject* o : shown)
    for (auto& c : o->components_)
      if (auto* b = fastCast<Behaviour>(c.get())) awake(*b);
}

void Scene::onDeactivated(GameObject& object) {
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    // After setActive(false) the starting object's own flag is already clear, so it is exempt from
    // the test; otherwise the walk would end before it began.
    if (!o.activeSelf_ && &o != &object) return;  // was hidden already
    for (auto& c : o.components_) {
      // Sequences are stopped on disabled behaviours as well, while onActiveChanged goes only to
      // enabled components.
      if (auto* b = fastCast<Behaviour>(c.get())) b->StopAllSequences();
      if (c->attached_ && c->enabled()) c->onActiveChanged(false);
    }
    for (auto& c : o.children_) walk(*c);
  };
  walk(object);
}

namespace {
// First half of a copy: builds the objects and components and fills the map, but leaves the fields
// alone. A link may point to an object further on in the tree, so copyFields has to wait until
// every copy exists.
std::unique_ptr<GameObject> cloneTree(const GameObject& src, CloneMap& map) {
  auto copy = std::make_unique<GameObject>(src.name());
  copy->setTag(src.tag());
  copy->setActive(src.activeSelf());
  copy->setLayer(src.layer());
  const Transform& t = src.transform();
  copy->transform().setLocalPosition(t.localPosition());
  copy->transform().setLocalRotation(t.localRotation());
  copy->transform().setLocalScale(t.localScale());
  map.objects[&src] = copy.get();
  for (auto& c : src.components()) {
    if (!c->classInfo()) continue;  // engine-internal parts are not copied
    Registry::instance().createOn(*copy, *c->classInfo(), c->enabled());
  }
  for (size_t i = 0; i < src.childCount(); ++i) {
    const GameObject* ch = src.child(i);
    // The child being destroyed gets no entry in the map, so CloneMap::map returns the original
    // for it.
    if (ch->pendingDestroy()) continue;
    copy->addChild(cloneTree(*ch, map));
  }
  return copy;
}

// Copies every field through the field tables, remapping links into the copies.
void copyFields(const CloneMap& map) {
  for (auto& [from, to] : map.objects) {
    // Counts only components with a class, as cloneTree creates only those. With A, an internal
    // part and B on the source, B has index 2 there but index 1 on the copy.
    size_t k = 0;
    for (auto& c : from->components()) {
      if (!c->classInfo()) continue;
      Component& d = *to->components()[k++];
      for (auto& f : c->classInfo()->fields) f.copy(d, *c, map);
    }
  }
}
}  // namespace

std::unique_ptr<GameObject> copyObjectTree(const GameObject& src) {
  CloneMap map;
  auto root = cloneTree(src, map);
  copyFields(map);
  return root;
}

std::vector<std::unique_ptr<GameObject>> copyObjectTrees(const std::vector<std::unique_ptr<GameObject>>& roots) {
  // One map serves all roots, so a link from one tree into another is remapped to the copy; with a
  // map per root it would stay on the original.
  CloneMap map;
  std::vector<std::unique_ptr<GameObject>> out;
  out.reserve(roots.size());
  for (auto& r : roots) out.push_back(cloneTree(*r, map));
  copyFields(map);
  return out;
}

// Finds the counterpart by position, counting the way copyFields does. A component outside the
// copied trees comes back unchanged, while an engine-internal one inside them has no counterpart
// and gives null.
Component* CloneMap::map(Component* c) const {
  if (!c) return nullptr;
  auto it = objects.find(&c->gameObject());
  if (it == objects.end()) return c;
  const auto& from = c->gameObject().components();
  const auto& to = it->second->components();
  size_t k = 0;
  for (size_t i = 0; i < from.size(); ++i) {
    if (!from[i]->classInfo()) continue;
    if (from[i].get() == c) return k < to.size() ? to[k].get() : nullptr;
    ++k;
  }
  return nullptr;
}

GameObject& Scene::instantiate(const GameObject& prototype, GameObject* parent) {
  return adopt(copyObjectTree(prototype), parent);
}

GameObject& Scene::instantiate(const GameObject& prototype, Vec3 worldPosition, float worldRotation,
                               GameObject* parent) {
  auto root = copyObjectTree(prototype);
  // Placed before attaching, so bodies are created at their final pose.
  root->parent_ = parent;
  // The parent is lent for these two calls only, so that the world pose is converted against the
  // parent the copy will get.
  root->transform().setPosition(worldPosition);
  root->transform().setRotation(worldRotation);
  // Cleared again because the parent does not own the copy yet; adopt makes the real link through
  // addChild.
  root->parent_ = nullptr;
  return adopt(std::move(root), parent);
}

void Scene::destroy(GameObject* object) {
  // Null, an object already marked and one that belongs elsewhere are ignored, so the same object
  // is not queued twice.
  if (!object || object->pendingDestroy_ || object->scene_ != this) return;
  bool wasLive = object->activeInHierarchy();
  // The whole subtree is marked, so a later destroy of a child returns early. In the reverse
  // order, child first and then parent, both are queued.
  object->visit([](GameObject& o) { o.pendingDestroy_ = true; });
  noteLookupChange();
  // Switched off at once: a destroyed object takes no further part in this frame.
  if (wasLive)
    object->visit([](GameObject& o) {
      if (!o.activeInHierarchy()) return;
      for (auto& c : o.components_)
        if (c->attached_ && c->enabled()) c->onActiveChanged(false);
    });
  destroyQueue_.push_back(object);
}

void Scene::destroyAll() {
  for (auto& r : roots_) destroy(r.get());
}

void Scene::detachTree(GameObject& root) {
  ++structureVersion_;
  root.visit([&](GameObject& o) {
    for (auto& c : o.components_) {
      // Already detached with a tree of its own: a child destroyed before its parent in one frame.
      if (!c->attached_) continue;
      if (auto* b = fastCast<Behaviour>(c.get())) {
        b->StopAllSequences();
        if (b->awoken_) {
          // A std::exception from one OnDestroy is logged and goes no further, so onDetach and the
          // rest of the tree still get their turn.
          try {
            b->OnDestroy();
          } catch (const std::exception& e) {
            log::error(std::string("OnDestroy failed: ") + e.what());
          }
        }
        // Gives back the count taken in awake; otherwise awaitingStart_ would never reach zero
        // again and runStarts would scan the list on each call.
        if (b->awoken_ && !b->started_) --awaitingStart_;
        // Only nulled here; flushDestroyed erases the nulls in a single pass, so removing many
        // behaviours shifts the list once.
        auto it = std::find(behaviours_.begin(), behaviours_.end(), b);
        if (it != behaviours_.end()) {
          *it = nullptr;
          hasNullBehaviours_ = true;
        }
      }
      c->onDetach();
      c->attached_ = false;
    }
  });
}

bool Scene::flushDestroyed() {
  bool any = false;
  while (!destroyQueue_.empty()) {
    // The queue is taken over whole because an OnDestroy may destroy further objects. Those land
    // in the emptied destroyQueue_ and are handled by the next round of the loop.
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    // Every queued tree is detached before the first is freed, so an OnDestroy can still reach the
    // other objects of its round.
    for (GameObject* o : queue) detachTree(*o);
    for (GameObject* o : queue) {
      // Freed in queue order: a child queued before its parent leaves the parent's children_ while
      // the parent still exists.
      auto& siblings = o->parent_ ? o->parent_->children_ : roots_;
      auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& u) { return u.get() == o; });
      if (it != siblings.end()) siblings.erase(it);
      any = true;
    }
  }
  if (hasNullBehaviours_) {
    std::erase(behaviours_, nullptr);
    hasNullBehaviours_ = false;
  }
  return any;
}

bool Scene::foundBefore(bool byTag, std::string_view key, GameObject*& object) const {
  // Asked for the same few objects (the cookie, the shield, the camera) several times a frame, while
  // the answer changes only when objects come, go, move, show, hide or are renamed or retagged.
  if (foundStructure_ != structureVersion_ || foundLookup_ != lookupVersion_) {
    // The entries hold raw pointers. Since detachTree raises structureVersion_ before anything is
    // freed, they are dropped here before another answer is given.
    found_.clear();
    foundStructure_ = structureVersion_;
    foundLookup_ = lookupVersion_;
  }
  // A miss is remembered like a hit: object comes back null with a result of true, which spares
  // the caller another walk of the trees.
  for (const Found& f : found_)
    if (f.byTag == byTag && f.key == key) {
      object = f.object;
      return true;
    }
  return false;
}

GameObject* Scene::find(std::string_view name) const {
  GameObject* found = nullptr;
  if (foundBefore(false, name, found)) return found;
  // "A/B" names a path from a root object.
  if (name.find('/') != std::string_view::npos) {
    // For "A/B/C", "A" selects a root and findChild follows "B/C" below it. Roots may share a
    // name, so one without an active match does not end the search.
    size_t slash = name.find('/');
    for (auto& r : roots_)
      if (r->name_ == name.substr(0, slash) && r->activeInHierarchy() && !r->pendingDestroy_) {
        GameObject* o = r->findChild(name.substr(slash + 1));
        if (o && o->activeInHierarchy()) {
          found = o;
          break;
        }
      }
  } else {
    for (auto& r : roots_) {
      // A visit cannot be stopped midway, so the test of found keeps the first match in
      // depth-first order, and the break only spares the remaining roots.
      r->visit([&](GameObject& o) {
        if (!found && o.name_ == name && !o.pendingDestroy_ && o.activeInHierarchy()) found = &o;
      });
      if (found) break;
    }
  }
  found_.push_back({false, std::string(name), found});
  return found;
}

GameObject* Scene::findWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  // The byTag flag keeps a tag and a name with the same text apart in the shared list.
  if (foundBefore(true, tag, found)) return found;
  for (auto& r : roots_) {
    r->visit([&](GameObject& o) {
      if (!found && o.tag_ == tag && !o.pendingDestroy_ && o.activeInHierarchy()) found = &o;
    });
    if (found) break;
  }
  found_.push_back({true, std::string(tag), found});
  return found;
}

// Walks all trees on each call, as found_ keeps single answers only. Results come in root order,
// depth-first within a root.
std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto& r : roots_)
    r->visit([&](GameObject& o) {
      if (o.tag_ == tag && !o.pendingDestroy_ && o.activeInHierarchy()) out.push_back(&o);
    });
  return out;
}

void Scene::runStarts() {
  // Most frames every awoken behaviour has started: nothing to look for.
  if (awaitingStart_ == 0) return;
  // Behaviours placed by a Start get their own Start in the same pass.
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    // A behaviour that is awoken but not live is passed over and stays counted, so later calls
    // scan again until it starts or is removed.
    if (!b || b->started_ || !b->awoken_ || !callable(*b)) continue;
    // Marked before the call, so a Start that fails is not tried again.
    b->started_ = true;
    --awaitingStart_;
    guarded(*b, "Start", [](Behaviour& x) { x.Start(); });
  }
}

void Scene::fixedUpdate() {
  forEachLiveBehaviour("FixedUpdate", [](Behaviour& b) { b.FixedUpdate(); });
}

void Scene::update() {
  forEachLiveBehaviour("Update", [](Behaviour& b) { b.Update(); });
}

void Scene::runSequences(long frame, double scaledNow, double realNow) {
  // The length is fixed up front: behaviours added by a resumed sequence wait for the next call,
  // unlike in runStarts. Access is by index because such an addition may reallocate the list.
  for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && !b->sequences_.empty() && callable(*b)) b->resumeSequences(frame, scaledNow, realNow);
  }
}

}  // namespace eng
