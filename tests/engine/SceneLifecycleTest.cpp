// The object model: call order, activation, handles, templates, finding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/Registry.h"
#include "support/TestContent.h"

using namespace eng;
using testing_support::TestContent;

namespace {

// The log is shared by every Recorder in any scene, in the order the engine makes its calls, so
// comparing it whole checks the order as well as which calls came.
std::vector<std::string> g_calls;

// Records every engine call it gets, with its object's name.
class Recorder : public Behaviour {
 public:
  Ref<GameObject> spawnOnStart;  // a template placed from Start, to see mid-frame creation
  Ref<GameObject> link;
  int fixedSteps = 0;
  void Awake() override { g_calls.push_back(gameObject().name() + ".Awake"); }
  void Start() override {
    g_calls.push_back(gameObject().name() + ".Start");
    // Placing the template runs the copy's Awake inside this call, so "Kid.Awake" is logged
    // between "A.Start" and "B.Start". Its Start waits its turn in the pass under way.
    if (spawnOnStart) eng::scene().instantiate(*spawnOnStart);
  }
  void FixedUpdate() override {
    // Each fixed step adds one, even when several fall in one frame.
    ++fixedSteps;
    g_calls.push_back(gameObject().name() + ".FixedUpdate");
  }
  void Update() override { g_calls.push_back(gameObject().name() + ".Update"); }
  void OnDestroy() override { g_calls.push_back(gameObject().name() + ".OnDestroy"); }
  void ping() { g_calls.push_back(gameObject().name() + ".ping"); }
  void pingInt(int v) { g_calls.push_back(gameObject().name() + ".ping " + std::to_string(v)); }
};

// The strings are the names that content JSON and operation calls use, so they must match the test
// scenes. The registry is a single instance and this runs before each fixture test, so adding the
// same class again has to be accepted.
void registerRecorder() {
  Registry::instance()
      .add<Recorder>("Recorder")
      .field("spawnOnStart", &Recorder::spawnOnStart)
      .field("link", &Recorder::link)
      .op("ping", &Recorder::ping)
      .op("pingInt", &Recorder::pingInt);
}

// Reading the log also empties it, so each expectation covers just the calls made since the
// previous take().
std::vector<std::string> take() { return std::exchange(g_calls, {}); }

// Recorder has to be registered before an Engine loads a scene that names it, and calls left over
// from an earlier test would spoil exact comparisons.
struct SceneTest : ::testing::Test {
  void SetUp() override {
    registerRecorder();
    g_calls.clear();
  }
};

TEST_F(SceneTest, LifeOrderAcrossFramesIncludingObjectsPlacedMidFrame) {
  TestContent content(R"({"objects": [
      {"name": "A", "components": [{"class": "Recorder", "spawnOnStart": "@kid"}]},
      {"name": "B", "components": [{"class": "Recorder"}]}]})");
  // "@kid" in the scene names this template, so the file is written before the engine loads the
  // scene.
  content.write("templates/kid.json", R"({"name": "Kid", "components": [{"class": "Recorder"}]})");
  Engine engine(content.path());
  engine.loadSceneNow(0);
  // Loading wakes the objects in scene order and starts none of them: Start comes with the first
  // frame.
  EXPECT_EQ(take(), (std::vector<std::string>{"A.Awake", "B.Awake"}));

  engine.frame(0.02);  // one fixed step: Starts first; Kid is placed by A.Start and starts in the same pass
  EXPECT_EQ(take(),
            (std::vector<std::string>{"A.Start", "Kid.Awake", "B.Start", "Kid.Start", "A.FixedUpdate", "B.FixedUpdate",
                                      "Kid.FixedUpdate", "A.Update", "B.Update", "Kid.Update"}));

  engine.frame(0.01);  // no fixed step due yet
  EXPECT_EQ(take(), (std::vector<std::string>{"A.Update", "B.Update", "Kid.Update"}));

  GameObject* b = engine.scene().find("B");
  // The call just marks B. Its OnDestroy comes after the frame's other calls, which is why it is
  // expected last, and B is already left out of that frame's updates.
  engine.scene().destroy(b);
  EXPECT_TRUE(take().empty()) << "destroy is deferred to the end of the frame";
  engine.frame(0.01);
  auto calls = take();
  EXPECT_EQ(calls.back(), "B.OnDestroy");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "B.Update"), 0) << "a destroyed object gets no more calls";
}

TEST_F(SceneTest, HiddenObjectsGetNoCallsAndWakeWhenShown) {
  TestContent content(R"({"objects": [
      {"name": "P", "active": false, "children": [{"name": "C", "components": [{"class": "Recorder"}]}]}]})");
  Engine engine(content.path());
  engine.loadSceneNow(0);
  engine.frame(0.02);
  EXPECT_TRUE(take().empty()) << "a child of a hidden parent is hidden too";

  // The lookup goes through the root because find() skips hidden objects, while findChild()
  // reaches them. C's own flag stays true, and it is the parent's flag that hides it.
  GameObject* c = engine.scene().roots()[0]->findChild("C");
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_EQ(engine.scene().find("C"), nullptr) << "finding by name sees active objects only";

  // Showing the parent wakes the child inside this call, before any frame runs. Start still waits
  // for the next frame and comes ahead of the first fixed step.
  engine.scene().roots()[0]->setActive(true);
  EXPECT_EQ(take(), (std::vector<std::string>{"C.Awake"}));
  engine.frame(0.02);
  EXPECT_EQ(take(), (std::vector<std::string>{"C.Start", "C.FixedUpdate", "C.Update"}));
  EXPECT_EQ(engine.scene().find("C"), c);
}

// Start is looked for only while an awoken behaviour has not started: one awoken while switched off
// starts when switched on, however many frames later and whatever was destroyed meanwhile (started
// or not), and the next arrival still starts, in order.
TEST_F(SceneTest, AnAwokenBehaviourStartsWhenItIsFirstSwitchedOn) {
  TestContent content(R"({"objects": [
      {"name": "Off", "components": [{"class": "Recorder", "enabled": false}]},
      {"name": "Gone", "components": [{"class": "Recorder", "enabled": false}]},
      {"name": "On", "components": [{"class": "Recorder"}]}]})");
  Engine engine(content.path());
  engine.loadSceneNow(0);
  // A behaviour that is switched off on an active object still gets Awake. Its Start and its
  // per-frame calls are what the switch holds back.
  EXPECT_EQ(take(), (std::vector<std::string>{"Off.Awake", "Gone.Awake", "On.Awake"}));
  for (int i = 0; i < 3; ++i) engine.frame(0.02);
  // rfind with position 0 tests for a prefix, so each logged call must belong to On.
  for (const std::string& call : take()) EXPECT_EQ(call.rfind("On.", 0), 0u) << call << ": switched off";
  // Gone was awoken but not started, and On was started. Both hear OnDestroy, and removing them
  // must not lose the pending Start of Off.
  engine.scene().destroy(engine.scene().find("Gone"));
  engine.scene().destroy(engine.scene().find("On"));
  engine.frame(0.02);
  EXPECT_EQ(take(), (std::vector<std::string>{"Gone.OnDestroy", "On.OnDestroy"}));
  engine.scene().find("Off")->getComponent<Recorder>()->setEnabled(true);
  engine.frame(0.02);
  EXPECT_EQ(take(), (std::vector<std::string>{"Off.Start", "Off.FixedUpdate", "Off.Update"}));
  engine.scene().create("New").addComponent<Recorder>();
  engine.frame(0.02);
  // The late arrival starts before the frame's first fixed step, then takes its place behind the
  // older Off in each pass.
  EXPECT_EQ(take(), (std::vector<std::string>{"New.Awake", "New.Start", "Off.FixedUpdate", "New.FixedUpdate",
                                              "Off.Update", "New.Update"}));
}

TEST_F(SceneTest, HandleReadsAsNoneAfterDestroy) {
  TestContent content(R"({"objects": [{"name": "A", "tag": "Obstacle"}]})");
  Engine engine(content.path());
  engine.loadSceneNow(0);
  Ref<GameObject> a = engine.scene().findWithTag("Obstacle");
  ASSERT_TRUE(a);
  // The handle reads as set until the frame ends, since destruction is deferred. After that it
  // tests false, reports itself dangling, and throws when used, so a stale link shows up as an
  // exception.
  engine.scene().destroy(a.get());
  EXPECT_TRUE(a) << "still there until the frame ends";
  engine.frame(0.016);
  EXPECT_FALSE(a);
  EXPECT_TRUE(a.dangling());
  EXPECT_THROW(a->name(), MissingObjectError);
  EXPECT_EQ(engine.scene().findWithTag("Obstacle"), nullptr);
}

// Destroying P takes C and G with it, and destroying C takes G, so two requests cover the same
// objects. Each must still hear OnDestroy once, whichever request came first.
TEST_F(SceneTest, ObjectsDestroyedWithTheirParentInOneFrameHearOnDestroyOnce) {
  for (bool childFirst : {true, false}) {
    SCOPED_TRACE(childFirst ? "child, then parent" : "parent, then child");
    TestContent content(R"({"objects": [{"name": "P", "components": [{"class": "Recorder"}],
        "children": [{"name": "C", "components": [{"class": "Recorder"}],
                      "children": [{"name": "G", "components": [{"class": "Recorder"}]}]}]}]})");
    Engine engine(content.path());
    engine.loadSceneNow(0);
    engine.frame(0.02);
    // Drops the Awake, Start and update calls of the first frame.
    take();
    GameObject* p = engine.scene().find("P");
    GameObject* c = engine.scene().find("C");
    engine.scene().destroy(childFirst ? c : p);
    engine.scene().destroy(childFirst ? p : c);
    engine.frame(0.01);
    auto calls = take();
    for (const char* heard : {"P.OnDestroy", "C.OnDestroy", "G.OnDestroy"})
      EXPECT_EQ(std::count(calls.begin(), calls.end(), heard), 1) << heard;
    EXPECT_TRUE(engine.scene().roots().empty());
  }
}

TEST_F(SceneTest, PlacedTemplateRemapsInnerLinksAndKeepsOuterOnes) {
  TestContent content(R"({"objects": [{"name": "Outside", "id": "out"},
      {"name": "Holder", "components": [{"class": "Recorder", "link": "#out"}]}]})");
  content.write("templates/pair.json", R"({"name": "Pair", "id": "root", "children": [
      {"name": "Left", "id": "left", "components": [{"class": "Recorder", "link": "#right"}]},
      {"name": "Right", "id": "right", "components": [{"class": "Recorder", "link": "#root"}]}]})");
  Engine engine(content.path());
  engine.loadSceneNow(0);
  // In the template, Left links to its sibling and Right to the root, so the test covers links
  // both across and upwards.
  GameObject& proto = engine.content().prototype("pair");
  GameObject& copy1 = engine.scene().instantiate(proto, Vec3{3, 4, 0}, 90);
  // Copies a copy that already stands in the scene: its links must be remapped just like those of
  // a template, or copy2 would point into copy1.
  GameObject& copy2 = engine.scene().instantiate(copy1);

  for (GameObject* copy : {&copy1, &copy2}) {
    auto* left = copy->findChild("Left")->getComponent<Recorder>();
    auto* right = copy->findChild("Right")->getComponent<Recorder>();
    EXPECT_EQ(left->link.get(), copy->findChild("Right")) << "links inside the template point into the copy";
    EXPECT_EQ(right->link.get(), copy);
  }
  EXPECT_EQ(copy1.transform().position(), (Vec3{3, 4, 0}));
  // Left has no position of its own, so it stands at the root's x of 3 whatever the 90 degree turn
  // does.
  Vec3 leftWorld = copy1.findChild("Left")->transform().position();
  EXPECT_NEAR(leftWorld.x, 3, 1e-5);

  auto* holder = engine.scene().find("Holder")->getComponent<Recorder>();
  // Outside is not among the objects copied here, so the link has no counterpart in the copy and
  // must keep its target.
  GameObject& holderCopy = engine.scene().instantiate(holder->gameObject());
  EXPECT_EQ(holderCopy.getComponent<Recorder>()->link.get(), engine.scene().find("Outside"))
      << "links that point outside the copied objects stay as they are";
}

TEST_F(SceneTest, WorldTransformsComposeThroughParents) {
  TestContent content(R"({"objects": [{"name": "P", "position": [10, 0], "rotation": 90, "scale": 2,
      "children": [{"name": "C", "position": [1, 0], "rotation": 10}]}]})");
  Engine engine(content.path());
  engine.loadSceneNow(0);
  GameObject* c = engine.scene().find("C");
  // Scale, then turn, then shift: (1, 0) doubled is (2, 0), turned by 90 degrees is (0, 2), and
  // moved by (10, 0) is (10, 2). The rotations add up to 100.
  Vec3 w = c->transform().position();
  EXPECT_NEAR(w.x, 10, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  EXPECT_NEAR(c->transform().rotation(), 100, 1e-5);
  // A world position is turned back into a local one: the offset from the parent is (-10, 0),
  // turned by -90 degrees it is (0, 10), and halved for the scale it is (0, 5).
  c->transform().setPosition({0, 0, 0});
  EXPECT_NEAR(c->transform().position().x, 0, 1e-5);
  EXPECT_NEAR(c->transform().localPosition().y, 5, 1e-5);
  // The axis is turned but not scaled: (0, 1) by 90 degrees gives (-1, 0), still of length one in
  // spite of the scale of 2.
  Vec2 up = engine.scene().find("P")->transform().up();
  EXPECT_NEAR(up.x, -1, 1e-5);
  EXPECT_NEAR(up.y, 0, 1e-5);
}

// The parent's cosine and sine are kept between reads: every way of turning it must show in its
// child's world position and its own axes at once, and a turn back must too.
TEST_F(SceneTest, WorldPositionFollowsEveryTurnOfTheParent) {
  TestContent content(R"({"objects": [{"name": "P", "children": [{"name": "C", "position": [1, 0]}]}]})");
  Engine engine(content.path());
  engine.loadSceneNow(0);
  Transform& p = engine.scene().find("P")->transform();
  const Transform& c = engine.scene().find("C")->transform();
  // The cases run in order on one parent, each from the angle the last one left: "rotate" adds 90
  // to the earlier 90 and so expects the child at (-1, 0). The last two turn to angles written
  // differently from 0 that point the same way.
  struct Case {
    const char* what;
    void (*turn)(Transform&);
    float x, y;
  } cases[] = {
      {"setLocalRotation", [](Transform& t) { t.setLocalRotation(90); }, 0, 1},
      {"rotate", [](Transform& t) { t.rotate(90); }, -1, 0},
      {"setRotation", [](Transform& t) { t.setRotation(-90); }, 0, -1},
      {"setLocalPose", [](Transform& t) { t.setLocalPose(Vec3(), 0); }, 1, 0},
      {"back to -0", [](Transform& t) { t.setLocalRotation(-0.0f); }, 1, 0},
      {"a full turn", [](Transform& t) { t.setLocalRotation(360); }, 1, 0},
  };
  for (const Case& k : cases) {
    k.turn(p);
    EXPECT_NEAR(c.position().x, k.x, 1e-5) << k.what;
    EXPECT_NEAR(c.position().y, k.y, 1e-5) << k.what;
    // Going back through the parent must give the child's local x of 1 at each angle, so the
    // inverse has to follow the turn too.
    EXPECT_NEAR(p.inverseTransformPoint(c.position()).x, 1, 1e-5) << k.what;
    // The parent is a root at the origin: its axes point where the child stands.
    EXPECT_NEAR(p.right().x, k.x, 1e-5) << k.what;
    EXPECT_NEAR(p.right().y, k.y, 1e-5) << k.what;
    // Up is right turned by a quarter: (x, y) becomes (-y, x).
    EXPECT_NEAR(p.up().x, -k.y, 1e-5) << k.what;
    EXPECT_NEAR(p.up().y, k.x, 1e-5) << k.what;
  }
}

TEST_F(SceneTest, FindingByTagAndKind) {
  TestContent content(R"({"objects": [
      {"name": "G1", "tag": "Gem"}, {"name": "H", "active": false, "tag": "Gem"},
      {"name": "R", "children": [{"name": "G2", "tag": "Gem", "components": [{"class": "Recorder"}]}]}]})");
  Engine engine(content.path());
  engine.loadSceneNow(0);
  EXPECT_EQ(engine.scene().findWithTag("Gem")->name(), "G1");
  // The hidden H is left out although its tag matches, and the nested G2 follows G1 in scene
  // order.
  auto all = engine.scene().findAllWithTag("Gem");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1]->name(), "G2");
  EXPECT_EQ(engine.scene().findObjectOfType<Recorder>()->gameObject().name(), "G2");
  EXPECT_EQ(engine.scene().find("R/G2"), all[1]);
}

// Answers by tag are kept between lookups: each change that can move the answer must show at once.
TEST_F(SceneTest, FindingByTagFollowsEveryChangeOfTheScene) {
  TestContent content(R"({"objects": [{"name": "A", "tag": "Gem"}, {"name": "B", "tag": "Gem"},
      {"name": "Box", "active": false}]})");
  Engine engine(content.path());
  engine.loadSceneNow(0);
  Scene& scene = engine.scene();
  using Root = GameObject* (*)(Scene&, const char*);
  // Walks the roots directly, so it finds hidden objects as well and does not depend on the
  // lookups under test. It is handed to each change because a lambda used as a plain function
  // pointer cannot capture it.
  Root root = [](Scene& s, const char* name) {
    for (auto& r : s.roots())
      if (r->name() == name) return r.get();
    return static_cast<GameObject*>(nullptr);
  };
  // Each change builds on the scene the previous ones left, so the order of the cases matters. No
  // frame runs between them: the box marked for destruction must drop out of the answers at once.
  // In the last case A wins over C by its place in the scene, not by when it was tagged.
  struct Case {
    const char* what;
    void (*change)(Scene&, Root);
    const char* found;
  } cases[] = {
      {"the first is hidden", [](Scene& s, Root r) { r(s, "A")->setActive(false); }, "B"},
      {"it is shown again", [](Scene& s, Root r) { r(s, "A")->setActive(true); }, "A"},
      {"it is retagged", [](Scene& s, Root r) { r(s, "A")->setTag("Stone"); }, "B"},
      {"the other moves under a hidden box", [](Scene& s, Root r) { r(s, "B")->setParent(r(s, "Box")); }, "none"},
      {"the box is shown", [](Scene& s, Root r) { r(s, "Box")->setActive(true); }, "B"},
      {"the box is marked for destruction", [](Scene& s, Root r) { s.destroy(r(s, "Box")); }, "none"},
      {"a new one arrives", [](Scene& s, Root) { s.create("C").setTag("Gem"); }, "C"},
      {"the first is tagged again", [](Scene& s, Root r) { r(s, "A")->setTag("Gem"); }, "A"},
  };
  // This first lookup gives the scene an answer to keep, so that the first change has something to
  // make stale.
  ASSERT_EQ(scene.findWithTag("Gem"), root(scene, "A"));
  for (const Case& k : cases) {
    k.change(scene, root);
    GameObject* found = scene.findWithTag("Gem");
    EXPECT_EQ(found ? found->name() : "none", k.found) << k.what;
  }
  // Answers by name are kept the same way.
  GameObject* a = root(scene, "A");
  ASSERT_EQ(scene.find("A"), a);
  a->setName("Z");
  EXPECT_EQ(scene.find("A"), nullptr) << "renamed";
  EXPECT_EQ(scene.find("Z"), a);
  // A path answer depends on the parent's current name as well as on the child, so it is asked for
  // under the new name.
  GameObject& inner = scene.create("Inner", a);
  EXPECT_EQ(scene.find("Z/Inner"), &inner);
  inner.setActive(false);
  EXPECT_EQ(scene.find("Z/Inner"), nullptr) << "hidden";
}

TEST_F(SceneTest, SceneLoadIsDeferredAndRebuildsEverything) {
  TestContent content(R"({"objects": [{"name": "A", "components": [{"class": "Recorder"}]}]})",
                      R"({"objects": [{"name": "Z", "components": [{"class": "Recorder"}]}]})");
  Engine engine(content.path());
  engine.loadSceneNow(0);
  engine.frame(0.02);
  take();
  Ref<GameObject> a = engine.scene().find("A");
  // This only asks for the load. The old scene plays out the next frame, then A is destroyed and
  // the new A awoken at its end, with Start left for the frame after.
  engine.loadScene(0);
  EXPECT_TRUE(a);
  engine.frame(0.02);
  EXPECT_FALSE(a) << "every object is destroyed and created afresh";
  auto calls = take();
  EXPECT_EQ(calls, (std::vector<std::string>{"A.FixedUpdate", "A.Update", "A.OnDestroy", "A.Awake"}));
  EXPECT_EQ(engine.reloads(), 1);
  engine.loadScene(1);
  engine.frame(0.02);
  EXPECT_NE(engine.scene().find("Z"), nullptr);
  EXPECT_EQ(engine.scene().find("A"), nullptr);
}

TEST_F(SceneTest, OperationBindingsCallByName) {
  TestContent content(R"({"objects": [{"name": "T", "id": "t", "components": [{"class": "Recorder"}]}]})");
  Engine engine(content.path());
  engine.loadSceneNow(0);
  // A minimal loading context: references resolve at once to T whatever their text, and a failed
  // load becomes an exception the test can expect. The object has to be set before the first load
  // reads it.
  struct Ctx : LoadContext {
    GameObject* t;
    void fail(const std::string& m) override { throw std::runtime_error(m); }
    void resolveObjectLater(std::string, std::function<void(GameObject*)> a) override { a(t); }
    GameObject* templateRoot(const std::string&) override { return nullptr; }
    void push(std::string) override {}
    void pop() override {}
  } ctx;
  ctx.t = engine.scene().find("T");
  OpCall call;
  FieldCodec<OpCall>::load(call, Json::parse(R"({"target": "#t", "op": "pingInt", "arg": 3})"), ctx);
  take();
  EXPECT_TRUE(call.invoke());
  EXPECT_EQ(take(), (std::vector<std::string>{"T.ping 3"}));
  EXPECT_EQ(call.describe(), "pingInt 3");
  // Bad bindings are refused while loading, not when invoked: first an unknown operation, then an
  // argument given to one that takes none.
  EXPECT_THROW(FieldCodec<OpCall>::load(call, Json::parse(R"({"target": "#t", "op": "nope"})"), ctx),
               std::runtime_error);
  EXPECT_THROW(FieldCodec<OpCall>::load(call, Json::parse(R"({"target": "#t", "op": "ping", "arg": "x"})"), ctx),
               std::runtime_error);
}

}  // namespace

namespace {

// A behaviour whose code fails: the failure is logged and every other behaviour goes on.
class Faulty : public Behaviour {
 public:
  int updates = 0;
  void Update() override {
    // Counted before the failure, so the number shows how often Update was entered, not how often
    // it finished.
    ++updates;
    Ref<GameObject> gone;
    gone->name();  // a link that was never set
  }
  void boom() { throw std::runtime_error("boom"); }
};

// This test has no fixture, so it registers Recorder and clears the log itself.
TEST(SceneFailures, AFailingBehaviourIsLoggedAndTheFrameGoesOn) {
  Registry::instance().add<Faulty>("Faulty").op("boom", &Faulty::boom);
  registerRecorder();
  TestContent content(R"({"objects": [{"name": "F", "components": [{"class": "Faulty"}]},
      {"name": "R", "components": [{"class": "Recorder"}]}]})");
  std::vector<std::string> lines;
  // The sink writes into a local vector by reference, so the previous sink is put back before the
  // vector goes out of scope.
  auto previous = eng::log::setSink([&](eng::log::Level, std::string_view m) { lines.emplace_back(m); });
  Engine engine(content.path());
  engine.loadSceneNow(0);
  g_calls.clear();
  engine.frame(0.02);
  engine.frame(0.02);
  eng::log::setSink(previous);
  auto* f = engine.scene().findObjectOfType<Faulty>();
  // Two frames give two updates: a failure does not switch the behaviour off.
  EXPECT_EQ(f->updates, 2);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "R.Update"), 2) << "later behaviours still run";
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines[0].find("Update of Faulty on F failed"), std::string::npos) << lines[0];

  // The call is put together by hand instead of loaded from JSON. Invoking it must turn the
  // exception into a false result and a log line that names the operation, class, object and
  // message.
  OpCall call;
  call.target = Ref<Component>(f);
  call.op = f->classInfo()->op("boom");
  call.opName = "boom";
  eng::log::setSink([&](eng::log::Level, std::string_view m) { lines.emplace_back(m); });
  EXPECT_FALSE(call.invoke());
  eng::log::setSink(previous);
  EXPECT_NE(lines.back().find("operation boom of Faulty on F failed: boom"), std::string::npos) << lines.back();
}

}  // namespace
