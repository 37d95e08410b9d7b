// Content that cannot be loaded stops with a message naming the file and the place in it.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/scene/Registry.h"
#include "support/TestContent.h"

using namespace eng;

namespace {

// Has a field for each kind of value the cases below get wrong: number, integer, text, links and a
// list of points.
class Fielded : public Behaviour {
 public:
  float speed = 0;
  int count = 0;
  std::string label;
  Ref<GameObject> target;
  std::vector<Vec2> points;
  // A link to a component, unlike target, which links to an object. Naming an object is not enough
  // here: it must also carry a Fielded, which the "#a" case lacks.
  Ref<Fielded> peer;
};

struct ErrorCase {
  std::string scene;
  const char* expected;  // the start of the message after "scenes/a.json: "
};

TEST(ContentErrors, NameTheFileAndPath) {
  // The names given here are the ones the scenes use and the messages repeat. Without the
  // registration the cases would all stop at an unknown class.
  Registry::instance()
      .add<Fielded>("Fielded")
      .field("speed", &Fielded::speed)
      .field("count", &Fielded::count)
      .field("label", &Fielded::label)
      .field("target", &Fielded::target)
      .field("points", &Fielded::points)
      .field("peer", &Fielded::peer);
  // Paths count from 0: in points [[1, 2], [3]] the second point is short, so the path ends in
  // points/1. The number cases differ in kind: 1e999 is too large even for a double, 8.9e38 and
  // -1e300 fit a double but not a float, and 4294967296 is 2 to the power 32, too large for a
  // 32-bit integer. The limits on points and scale are far tighter than their types. For the
  // deeply nested brackets only the first levels of the path are compared.
  const ErrorCase cases[] = {
      {R"({"objects": [{"name": "A", "components": [{"class": "Nope"}]}]})",
       "/objects/0/components/0/class: unknown component class \"Nope\""},
      {R"({"objects": [{"components": [{"class": "Fielded", "sped": 1}]}]})",
       "/objects/0/components/0/sped: unknown field \"sped\" of Fielded"},
      {R"({"objects": [{"components": [{"class": "Fielded", "speed": "fast"}]}]})",
       "/objects/0/components/0/speed: expected a number, found a text"},
      {R"({"objects": [{"components": [{"class": "Fielded", "count": 1.5}]}]})",
       "/objects/0/components/0/count: expected an integer"},
      {R"({"objects": [{"children": [{"components": [{"class": "Fielded", "points": [[1, 2], [3]]}]}]}]})",
       "/objects/0/children/0/components/0/points/1: expected [x, y]"},
      {R"({"objects": [{"components": [{"class": "Fielded", "target": "#ghost"}]}]})",
       "/objects/0/components/0/target: no object with id \"ghost\""},
      {R"({"objects": [{"id": "a"}, {"components": [{"class": "Fielded", "target": "#a/Kid"}]}]})",
       "/objects/1/components/0/target: object \"a\" has no child \"Kid\""},
      {R"({"objects": [{"id": "a"}, {"components": [{"class": "Fielded", "peer": "#a"}]}]})",
       "/objects/1/components/0/peer: object #a has no component"},
      {R"({"objects": [{"template": "missing"}]})", "/objects/0/template: template \"missing\" cannot be loaded"},
      {R"({"objects": [{"name": "A", "colour": 1}]})", "/objects/0/colour: unknown object property"},
      {R"({"objects": [{"id": "x"}, {"id": "x"}]})", "/objects/1/id: id \"x\" is used twice"},
      {R"({"objects": [ {"name": )", "/: is not valid JSON"},
      // Numbers: checked where they are read, so physics never sees one it cannot take.
      {R"({"objects": [{"position": [8.9e38, 0]}]})", "/objects/0/position/0: the number 8.9e+38 is out of range"},
      {R"({"objects": [{"position": [0, 1e999]}]})", "/objects/0/position/1: the number 1e999 is out of range"},
      {R"({"objects": [{"components": [{"class": "Fielded", "speed": -1e300}]}]})",
       "/objects/0/components/0/speed: the number -1e+300 is out of range"},
      {R"({"objects": [{"components": [{"class": "Fielded", "points": [[0, 0], [100001, 0]]}]}]})",
       "/objects/0/components/0/points/1/0: the number 100001 is out of range"},
      {R"({"objects": [{"components": [{"class": "Fielded", "count": 4294967296}]}]})",
       "/objects/0/components/0/count: the integer 4294967296 is out of range"},
      {R"({"objects": [{"scale": 1001}]})", "/objects/0/scale: the number 1001 is out of range"},
      {R"({"objects": [{"scale": [1, 2000]}]})", "/objects/0/scale/1: the number 2000 is out of range"},
      {R"({"objects": [{"name": "A", "children": )" + std::string(200, '[') + std::string(200, ']') + "}]}",
       "/objects/0/children/0/0/0"},
  };
  for (const auto& c : cases) {
    // Each case gets its own content, so no scene or template is left over from the case before.
    testing_support::TestContent content(c.scene);
    // An empty result means that the scene loaded, which is a failure here.
    auto e = testing_support::sceneLoadError(content.path());
    ASSERT_TRUE(e) << "loaded: " << c.scene;
    std::string msg = e->what();
    // rfind with position 0 can match only at the very start, so this is a prefix test. A message
    // may say more after the expected part, but nothing may come before the file name.
    EXPECT_EQ(msg.rfind(std::string("scenes/a.json: ") + c.expected, 0), 0u) << msg;
  }
}

TEST(ContentErrors, ErrorsInsideATemplateNameBothFiles) {
  testing_support::TestContent content(R"({"objects": [{"template": "bad"}]})");
  // The template has to be on disk before the load that refers to it.
  content.write("templates/bad.json", R"({"name": "B", "components": [{"class": "Nope"}]})");
  auto e = testing_support::sceneLoadError(content.path());
  ASSERT_TRUE(e) << "loaded";
  std::string msg = e->what();
  EXPECT_NE(msg.find("scenes/a.json: /objects/0/template"), std::string::npos) << msg;
  // Inside the template the path starts at the template's own root, so it reads /components/0 and
  // has no /objects part.
  EXPECT_NE(msg.find("templates/bad.json: /components/0/class"), std::string::npos) << msg;
}

}  // namespace
