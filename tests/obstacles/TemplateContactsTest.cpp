// The obstacle templates under real physics: a shield or cookie stand-in moves into each one, and
// the same move by an object with another tag changes nothing.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "obstacles/ObstacleTestSupport.h"
#include "obstacles/rotationSC.h"
#include "obstacles/shootHexa.h"
#include "obstacles/tapboxSc.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Physics.h"

using eng::GameObject;
using eng::Ref;
using eng::Rigidbody2D;
using eng::Vec3;
using testing_support::ObstacleWorld;

namespace {

// Joins the gravity factors of the direct children that carry a body, in child order, and passes
// over children without one. Default stream formatting drops trailing zeros, so 1.5 prints as
// "1.5" and 0 as "0", the form the expected strings use.
std::string gravities(GameObject& root) {
  std::ostringstream s;
  for (size_t i = 0; i < root.childCount(); ++i)
    if (auto* b = root.child(i)->getComponent<Rigidbody2D>()) s << (i ? "," : "") << b->gravityScale();
  return s.str();
}

// One row of the table. The row is played twice, with and without the right tag, and `state` boils
// the outcome down to a short text that is compared with `untouched` or `touched`. A row therefore
// has to pick a state that differs between the two.
struct Case {
  const char* name;
  const char* templ;
  const char* probeRole;  // "handle" or "Cookie": what the stand-in plays
  Vec3 from, to;          // the stand-in's path, relative to the template
  double seconds;         // after the move
  std::function<std::string(ObstacleWorld&, GameObject&)> state;
  std::string untouched, touched;
  // Kept last with a default so that a row can leave it out; a row that sets it must also spell
  // out all the fields before it.
  int steps = 40;  // frames the move takes; 1 is a jump, as a quick drag of the finger gives
};

// The stand-in: a small kinematic body; as the cookie it carries a trigger area as the real one does.
std::string probe(const std::string& tag, bool triggerArea) {
  // The start at (50, 50) keeps the body far from a subject at the origin, so nothing touches
  // before the move begins.
  return R"({"name": "Probe", "tag": ")" + tag + R"(", "position": [50, 50], "components": [
      {"class": "Rigidbody2D", "bodyType": "kinematic"},
      {"class": "CircleCollider2D", "radius": 0.15, "isTrigger": )" +
         (triggerArea ? "true" : "false") + "}]}";
}

// Builds a new world on each call, so the run with the wrong tag cannot leave a changed subject
// behind for the run with the right one.
std::string runCase(const Case& c, const std::string& tag) {
  // The collider kind follows the role and not the tag. The "Gem" run of a cookie row thus still
  // has a trigger area, and the tag is the one thing that differs between the two runs.
  bool cookie = std::string(c.probeRole) == "Cookie";
  ObstacleWorld w(R"({"objects": [{"name": "Subject", "template": "obstacles/)" + std::string(c.templ) + R"("}, )" +
                  probe(tag, cookie) + "]}");
  w.useGameTemplates();
  w.start();
  GameObject* subject = w.find("Subject");
  GameObject* p = w.find("Probe");
  w.frames(3);
  // Both ends are included, so the move takes steps + 1 frames. With 40 steps from x = -2 to 0 the
  // body advances 0.05 a frame; with 1 step it is placed at `from`, then straight at `to`.
  for (int i = 0; i <= c.steps; ++i) {
    // The cast keeps this from being an integer division, which would give 0 until the last step.
    float t = static_cast<float>(i) / c.steps;
    p->transform().setPosition(c.from + (c.to - c.from) * t);
    w.frame();
  }
  w.run(c.seconds);
  return subject ? c.state(w, *subject) : "gone";
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<Case>& cases() {
  static const std::vector<Case> all{
      {"hinge-bar knocked loose",
       "hinge-bar",
       "handle",
       {-2.5, -1},
       {1, -1},
       0.1,
       [](ObstacleWorld&, GameObject& s) {
         // Both halves have to change: the hinge is switched off and the gravity factor goes from
         // 1 to 0. The cast drops decimals so that the text is "1" and not "1.000000".
         return std::string(s.getComponent<eng::HingeJoint2D>()->enabled() ? "hinged" : "loose") +
                " g=" + std::to_string(static_cast<int>(s.getComponent<Rigidbody2D>()->gravityScale()));
       },
       "hinged g=1",
       "loose g=0"},
      {"falling cluster",
       "falling-cluster",
       "handle",
       {-2, 0},
       {0, 0},
       0.1,
       [](ObstacleWorld&, GameObject& s) { return gravities(s); },
       "0,0,0,0",
       "1.5,1.5,1.5,1.5"},
      {"rising trio fires once",
       "rising-trio",
       "handle",
       {-2, 0.4},
       {2, 0.4},
       0.1,
       [](ObstacleWorld&, GameObject& s) {
         // The path runs right through, from x = -2 to 2. The switched-off box collider is the
         // sign that the trio has fired and cannot be set off again by it.
         return gravities(s) + (s.getComponent<eng::BoxCollider2D>()->enabled() ? " armed" : " spent");
       },
       "0,0,0 armed",
       "-1,-1,-1 spent"},
      {"tap box shrinks",
       "tap-box",
       "handle",
       {-1, 0},
       {0, 0},
       1,
       [](ObstacleWorld&, GameObject& s) {
         // A count of exactly 1 shows that a contact lasting many frames is one tap. The scale is
         // compared with a threshold of 0.9, so the row doesn't depend on the exact final size.
         auto* t = s.getComponent<game::tapboxSc>();
         return "taps=" + std::to_string(t->taps) + (s.transform().localScale().x < 0.9f ? " small" : " full");
       },
       "taps=0 full",
       "taps=1 small"},
      {"spin bar stops",
       "spin-bar",
       "handle",
       {0, 1},
       {0, 0},
       0.1,
       [](ObstacleWorld&, GameObject& s) {
         return s.getComponent<game::rotationSC>()->rot == 0 ? "still" : "spinning";
       },
       "spinning",
       "still"},
      {"clock hand turns",
       "clock-hand",
       "handle",
       {-1.5, 0},
       {0, 0},
       4,
       [](ObstacleWorld&, GameObject& s) {
         // Rounded to tenths of a degree to allow comparison as text: a turn of 271.52 becomes
         // 2715.
         return std::to_string(static_cast<int>(std::lround(s.transform().rotation() * 10)));
       },
       "0",
       "2715"},
      {"surprise blocks appear",
       "surprise-blocks",
       "handle",
       {-2, 0.3},
       {0, 0.3},
       0.1,
       [](ObstacleWorld& w, GameObject&) {
         // One digit for each name in order, so a failure such as "101" tells which block is
         // missing.
         std::string out;
         for (const char* n : {"Pop0", "Pop1", "Pop2"}) out += w.find(n) ? "1" : "0";
         return out;
       },
       "000",
       "111"},
      {"pendulum wakes",
       "waking-pendulum",
       "handle",
       {-2, 0},
       {0, 0},
       0.1,
       [](ObstacleWorld&, GameObject& s) { return s.getComponent<eng::Animator>()->enabled() ? "on" : "off"; },
       "off",
       "on"},
      {"thrower throws",
       "thrower",
       "handle",
       {-2, 0},
       {0, 0},
       0.1,
       [](ObstacleWorld&, GameObject& s) { return s.getComponent<eng::Animator>()->enabled() ? "on" : "off"; },
       "off",
       "on"},
      // Its touch area reaches past its body, so the shield that meets it silences it for good.
      {"turret hides at the shield's touch",
       "turret",
       "handle",
       {-1.5, 0},
       {-0.32, 0},
       3,
       [](ObstacleWorld&, GameObject& s) {
         auto* t = s.getComponent<game::shootHexa>();
         return std::string(s.activeSelf() ? "shown" : "hidden") + (t->startspawn ? " firing" : " quiet");
       },
       "shown firing",
       "hidden quiet"},
      {"turret hides when reached",
       "turret",
       "handle",
       {-1.5, 0},
       {0, 0},
       3,
       [](ObstacleWorld&, GameObject& s) { return std::string(s.activeSelf() ? "shown" : "hidden"); },
       "shown",
       "hidden",
       1},
      {"dropper's spike drops off",
       "dropper",
       "handle",
       {0, -1.5},
       {0, -0.25},
       0.1,
       [](ObstacleWorld& w, GameObject& s) {
         // Looked up in the whole scene, because a dropped spike is no longer a child of the
         // subject. A spike that no longer exists would also read as "loose".
         GameObject* spike = w.scene().find("Spike");
         return std::string(spike && spike->parent() == &s ? "hanging" : "loose");
       },
       "hanging",
       "loose"},
      {"kinematic block knocked loose by the kinematic shield",
       "loose-block",
       "handle",
       {-1.5, 0},
       {0, 0},
       0.1,
       [](ObstacleWorld&, GameObject& s) {
         // Box2D by itself makes no solid contact between two kinematic bodies, so this row
         // depends on the engine reporting such a meeting.
         return s.getComponent<Rigidbody2D>()->bodyType() == eng::BodyType::Dynamic ? "dynamic" : "kinematic";
       },
       "kinematic",
       "dynamic"},
      {"attacker slides at the cookie",
       "attacker",
       "Cookie",
       {2, 3},
       {2, 0},
       0.5,
       [](ObstacleWorld&, GameObject& s) { return s.transform().position().x > 1 ? "moved" : "waiting"; },
       "waiting",
       "moved"},
  };
  return all;
}

TEST(TemplateContacts, EachTemplateReactsToItsTagAndToNoOther) {
  // Failures don't stop the loop, and the trace adds the row's name to each message, so one run
  // reports all the rows that broke.
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(runCase(c, "Gem"), c.untouched) << "another tag";
    EXPECT_EQ(runCase(c, c.probeRole), c.touched);
  }
}

}  // namespace
