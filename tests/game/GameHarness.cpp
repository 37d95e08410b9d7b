// The headless game with every engine system a launch has, and the real content.
#include "game/GameHarness.h"

#include <stdexcept>

#include "core/GameComponents.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Ui.h"
#include "services/GemRecord.h"
#include "support/Controls.h"

namespace game_test {

// The order matters: the store is filled before the engine is built on it, and the caller's
// systems are added before the others here and before the scene loads.
GameHarness::GameHarness(std::map<std::string, int> ints, int gems, uint64_t seed,
                         const std::function<void(eng::Engine&)>& firstSystems) {
  game::registerGameComponents();
  for (auto& [key, value] : ints) store_.setInt(key, value);
  // A negative count writes no gem record, which differs from storing 0. The picker returns its
  // lower bound, so the saved record does not vary between runs.
  if (gems >= 0) game::gem_record::save(store_, gems, [](int lo, int) { return lo; });
  engine_ = std::make_unique<eng::Engine>(BRIVOLT_CONTENT_DIR, &store_, seed);
  if (firstSystems) firstSystems(*engine_);
  ads_ = &engine_->addSystem<eng::ScriptedRewardedVideos>();
  eng::installRendering(*engine_, true);
  engine_->loadSceneNow(0);
  // One frame runs here, so a test starts with the loaded scene already stepped once.
  frames(1);
}

// The engine holds a pointer to the store, so it is destroyed first, whatever the order of the
// members.
GameHarness::~GameHarness() { engine_.reset(); }

void GameHarness::frames(int n) {
  for (int i = 0; i < n; ++i) engine_->frame(kFrame);
}

bool GameHarness::tap(const std::string& op) { return testing_support::tapControl(*engine_, op, kFrame); }

// Throws when the tap fails, so a test cannot carry on with a run that never started.
void GameHarness::play() {
  if (!tap("playgame")) throw std::logic_error("no play control on screen");
}

// Looked up through the global manager on each call; fetch it again after a scene reload instead
// of keeping the reference.
game::LevelsManager& GameHarness::levels() { return *game::GameManager::gm->lm; }
game::MenuManager& GameHarness::menu() { return *game::GameManager::gm->Mm; }

game::Cookie& GameHarness::cookie() {
  eng::GameObject* o = engine_->scene().findWithTag("Cookie");
  if (!o) throw std::logic_error("no cookie");
  return *o->getComponent<game::Cookie>();
}

game::HandleMovement& GameHarness::shield() {
  eng::GameObject* o = engine_->scene().findWithTag("handle");
  if (!o) throw std::logic_error("no shield");
  return *o->getComponent<game::HandleMovement>();
}

game::CameraMovement& GameHarness::climb() { return *find("Main Camera").getComponent<game::CameraMovement>(); }

eng::GameObject& GameHarness::find(const std::string& name) {
  eng::GameObject* o = engine_->scene().find(name);
  if (!o) throw std::logic_error("no object named " + name);
  return *o;
}

// Moves the camera by the height the cookie lacks, relying on the cookie to move with it: from 5
// to 8, the camera rises by 3.
void GameHarness::putCookieAt(float y) {
  eng::GameObject& cam = find("Main Camera");
  eng::Vec3 p = cam.transform().position();
  cam.transform().setPosition({p.x, p.y + (y - cookieY()), p.z});
}

// The centre is 0.2 above the cookie's and the radius 0.3, so the circle covers the cookie's
// centre at once. Without gravity it stays there, but frames must run before the hit shows.
eng::GameObject& GameHarness::dropObstacleOnCookie() {
  eng::GameObject& rock = engine_->scene().create("Rock");
  rock.setTag("Obstacle");
  rock.transform().setPosition(cookie().transform().position() + eng::Vec3{0, 0.2f, 0});
  rock.addComponent<eng::CircleCollider2D>()->setRadius(0.3f);
  rock.addComponent<eng::Rigidbody2D>()->setGravityScale(0);
  return rock;
}

eng::GameObject& GameHarness::gemAtShield() {
  eng::GameObject& proto = engine_->content().prototype("course/gem");
  eng::Vec3 at = shield().transform().position();
  return engine_->scene().instantiate(proto, at, 0);
}

// Reads the stored record, not a label on screen.
int GameHarness::balance() { return game::gem_record::load(store_); }

size_t GameHarness::count(const std::string& tag) { return engine_->scene().findAllWithTag(tag).size(); }

}  // namespace game_test
