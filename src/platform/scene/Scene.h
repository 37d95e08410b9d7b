// Scene: the live objects, the behaviour call order, deferred destruction, finding.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace eng {

// A deep copy of `src` and its descendants, links inside it remapped; not yet in any scene.
std::unique_ptr<GameObject> copyObjectTree(const GameObject& src);
// Deep copies of several trees at once: links between them are remapped too.
std::vector<std::unique_ptr<GameObject>> copyObjectTrees(const std::vector<std::unique_ptr<GameObject>>& roots);

class Canvas;

class Scene {
 public:
  Scene() = default;
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // A new empty object, a root or a child of `parent`.
  GameObject& create(std::string name, GameObject* parent = nullptr);
  // Places a deep copy of `prototype` (a template or a live object); links that point inside it
  // are remapped to the copy. Its behaviours are awoken before this returns.
  GameObject& instantiate(const GameObject& prototype, GameObject* parent = nullptr);
  GameObject& instantiate(const GameObject& prototype, Vec3 worldPosition, float worldRotation,
                          GameObject* parent = nullptr);
  // Takes a built tree into the scene: attaches its components and awakes what is active.
  GameObject& adopt(std::unique_ptr<GameObject> root, GameObject* parent = nullptr);
  // Takes several built roots at once: every component is attached before any behaviour wakes.
  void adoptRoots(std::vector<std::unique_ptr<GameObject>> roots);

  // Destruction takes effect at the end of the frame; until then the object is only marked.
  void destroy(GameObject* object);
  void destroyAll();

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  // Counts changes of the tree's shape: objects arriving, leaving or moving to another parent,
  // components added.
  unsigned long structureVersion() const { return structureVersion_; }
  // Unique to this scene in the process: with structureVersion, names one state of one tree.
  unsigned long serial() const { return serial_; }
  // Counts the changes of shape that can concern the interface: objects moving to another parent,
  // interface components (canvases, rects) arriving or leaving. What is built from the interface's
  // tree (its canvas list) is kept until it moves; world objects coming and going leave it be.
  unsigned long interfaceStructureVersion() const { return interfaceStructureVersion_; }
  // Counts interface structure changes and writes to interface objects' transforms and rects (a
  // RectTransform's setters): the interface layout runs only when it moved.
  unsigned long interfaceVersion() const { return interfaceVersion_; }
  void noteStructureChange() {
    ++structureVersion_;
    noteInterfaceStructureChange();
  }
  // Counts what can change an answer of finding beyond the tree's shape: objects shown or hidden,
  // renamed or retagged, objects marked for destruction.
  unsigned long lookupVersion() const { return lookupVersion_; }
  void noteLookupChange() { ++lookupVersion_; }
  void noteInterfaceStructureChange() {
    ++interfaceStructureVersion_;
    ++interfaceVersion_;
  }
  // A write to `object`, an interface object: its root is noted for the layout.
  void noteInterfaceChange(const GameObject& object);
  // Counts writes to the transforms of the scene's objects and changes of their layers: the physics
  // world has nothing to push to its bodies while it stands where the last step left it.
  unsigned long poseVersion() const { return poseVersion_; }
  void notePoseChange() { ++poseVersion_; }
  // The interface layout's memory of this scene (platform/ui): its root canvases in hierarchy order
  // as of a structure version, what the last layout was done for, and the roots (serials) whose
  // interface objects were written since: only the canvases under those are placed again.
  struct InterfaceLayoutState {
    unsigned long canvasesOf = ~0ul;  // interface structure version
    std::vector<Canvas*> canvases;
    unsigned long laidOutAt = ~0ul;
    unsigned long laidOutStructure = ~0ul;
    int width = -1, height = -1;
    std::vector<std::uint64_t> rootsWritten;
    bool manyRootsWritten = false;  // too many to keep apart: every canvas is placed
  };
  InterfaceLayoutState& interfaceLayout() const { return interfaceLayout_; }

  // Whether resting bodies may fall asleep (the scene file's "sleeping", on unless it says false).
  bool allowSleeping() const { return allowSleeping_; }
  void setAllowSleeping(bool allow) { allowSleeping_ = allow; }

  // Active objects only, in hierarchy order.
  GameObject* find(std::string_view name) const;
  // What these found is kept until the answer can change (see lookupVersion).
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  template <class T>
  T* findObjectOfType() const {
    for (auto& r : roots_)
      if (T* t = r->getComponentInChildren<T>(false)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> findObjectsOfType() const {
    std::vector<T*> out;
    for (auto& r : roots_) r->getComponentsInChildren<T>(out, false);
    return out;
  }

  // Frame phases, driven by the engine.
  void runStarts();
  void fixedUpdate();
  void update();
  void runSequences(long frame, double scaledNow, double realNow);
  // Removes what was destroyed this frame; returns true when anything went.
  bool flushDestroyed();

  // Calls `f` for each behaviour that takes part now (live, started), in creation order.
  template <class F>
  void forEachLiveBehaviour(const char* what, F&& f) {
    for (size_t i = 0, n = behaviours_.size(); i < n; ++i) {
      Behaviour* b = behaviours_[i];
      if (b && b->started_ && callable(*b)) guarded(*b, what, f);
    }
  }
  // Runs one engine call of a behaviour; a failure is logged with its class and object, and the
  // game goes on instead of stopping.
  template <class F>
  static void guarded(Behaviour& b, const char* what, F&& f) {
    try {
      f(b);
    } catch (const std::exception& e) {
      reportFailure(b, what, e.what());
    }
  }
  static void reportFailure(const Behaviour& b, const char* what, const char* message);
  static bool callable(const Behaviour& b);

  // Components of kind T attached to this scene, in the order they arrived: the engine's systems walk
  // these (cameras, animators, sound sources), so two scenes never see each other's. A component adds
  // itself when attached and takes itself off when detached.
  template <class T>
  std::vector<T*>& attached() const {
    std::shared_ptr<void>& list = attached_[typeid(T)];
    if (!list) list = std::make_shared<std::vector<T*>>();
    return *static_cast<std::vector<T*>*>(list.get());
  }

  // An engine part that serves this scene (its physics world), found by type; the part sets and
  // clears it itself.
  template <class T>
  T* part() const {
    auto it = parts_.find(typeid(T));
    return it == parts_.end() ? nullptr : static_cast<T*>(it->second);
  }
  template <class T>
  void setPart(T* part) const {
    if (part)
      parts_[typeid(T)] = part;
    else
      parts_.erase(typeid(T));
  }

 private:
  friend class GameObject;
  void attachTrees(const std::vector<GameObject*>& roots);
  void attachComponent(Component& c);
  void onActivated(GameObject& object);
  void onDeactivated(GameObject& object);
  void awake(Behaviour& b);
  void detachTree(GameObject& root);

  // Before the objects, so that components taking themselves off their lists find them still there.
  mutable std::unordered_map<std::type_index, std::shared_ptr<void>> attached_;
  mutable std::unordered_map<std::type_index, void*> parts_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Behaviour*> behaviours_;
  std::vector<GameObject*> destroyQueue_;
  bool hasNullBehaviours_ = false;
  size_t awaitingStart_ = 0;  // awoken behaviours of this scene that have not started yet
  bool allowSleeping_ = true;
  unsigned long structureVersion_ = 0;
  unsigned long serial_ = nextSerial();
  static unsigned long nextSerial();
  unsigned long interfaceStructureVersion_ = 0;
  unsigned long interfaceVersion_ = 0;
  unsigned long poseVersion_ = 0;
  unsigned long lookupVersion_ = 0;
  mutable InterfaceLayoutState interfaceLayout_;
  // The answers of find and findWithTag (none included) as of one structure and lookup version.
  struct Found {
    bool byTag;
    std::string key;
    GameObject* object;
  };
  mutable std::vector<Found> found_;
  mutable unsigned long foundStructure_ = ~0ul, foundLookup_ = ~0ul;
  // The kept answer for `key`, or false when there is none.
  bool foundBefore(bool byTag, std::string_view key, GameObject*& object) const;
};

}  // namespace eng
