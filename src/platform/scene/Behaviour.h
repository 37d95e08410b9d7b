// Behaviour: the base of every game class, called by the engine in a fixed order.
#pragma once
#include <vector>

#include "platform/math/Vec.h"
#include "platform/scene/Component.h"
#include "platform/time/Sequence.h"

namespace eng {

class GameObject;

// What a contact callback is told about the other side (the engine's contact rule picks `other`).
struct Contact2D {
  GameObject* other = nullptr;  // the object whose tag the receiver tests
  Component* otherCollider = nullptr;
  Vec2 point{};
  Vec2 relativeVelocity{};
};

class Behaviour : public Component {
 public:
  // Creation: once, when the object is first active in a live scene.
  virtual void Awake() {}
  // Before the behaviour's first physics step or frame.
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void OnTriggerEnter2D(const Contact2D&) {}
  virtual void OnTriggerExit2D(const Contact2D&) {}
  virtual void OnCollisionEnter2D(const Contact2D&) {}
  // The primary pointer was pressed on this object's collider.
  virtual void OnTap() {}
  // The object is being destroyed (only after Awake ran).
  virtual void OnDestroy() {}

  // Starts a timed sequence: its first step runs at once.
  void StartSequence(Sequence sequence);
  void StopAllSequences();
  size_t runningSequences() const { return sequences_.size(); }

 private:
  friend class Scene;
  void resumeSequences(long frame, double scaledNow, double realNow);
  bool stepSequence(Sequence& s);
  void finishStep();
  std::vector<Sequence> sequences_;
  int running_ = 0;      // depth of sequence steps under way (a step may start or stop sequences)
  bool cancel_ = false;  // stop asked for while a step was running
  bool awoken_ = false;
  bool started_ = false;
};

}  // namespace eng
