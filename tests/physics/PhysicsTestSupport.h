// Helpers for physics tests: a behaviour that writes down its contact callbacks, and object builders.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/EngineComponents.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Registry.h"

namespace physics_test {

inline std::vector<std::string>& contactLog() {
  static std::vector<std::string> log;
  return log;
}

// Writes "<receiver> enter|exit|collide <other's name>" for every contact callback it gets.
class ContactProbe : public eng::Behaviour {
 public:
  bool destroyOtherOnEnter = false;
  void OnTriggerEnter2D(const eng::Contact2D& c) override {
    note("enter", c);
    if (destroyOtherOnEnter) eng::scene().destroy(c.other);
  }
  void OnTriggerExit2D(const eng::Contact2D& c) override { note("exit", c); }
  void OnCollisionEnter2D(const eng::Contact2D& c) override {
    note("collide", c);
    if (destroyOtherOnEnter) eng::scene().destroy(c.other);
  }

 private:
  void note(const char* what, const eng::Contact2D& c) {
    contactLog().push_back(gameObject().name() + " " + what + " " + (c.other ? c.other->name() : "?"));
  }
};

inline void registerForTests() {
  eng::registerEngineComponents();
  if (!eng::Registry::instance().find("ContactProbe"))
    eng::Registry::instance()
        .add<ContactProbe>("ContactProbe")
        .field("destroyOtherOnEnter", &ContactProbe::destroyOtherOnEnter);
}

inline std::vector<std::string> takeLog() { return std::exchange(contactLog(), {}); }

// An object at `position` with a body of `kind` (none: no body) and a 1×1 box.
inline eng::GameObject& boxObject(const std::string& name, std::optional<eng::BodyType> kind, eng::Vec2 position,
                                  bool trigger = false) {
  eng::GameObject& o = eng::scene().create(name);
  o.transform().setPosition(position);
  if (kind) o.addComponent<eng::Rigidbody2D>()->setBodyType(*kind);
  o.addComponent<eng::BoxCollider2D>()->setTrigger(trigger);
  return o;
}

}  // namespace physics_test
