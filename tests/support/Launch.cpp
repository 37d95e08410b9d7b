// A headless launch of the game on its own content, with every engine system a launch has.
#include "support/Launch.h"

#include <stdexcept>

#include "core/GameComponents.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Ui.h"
#include "services/GemRecord.h"
#include "services/StoredArrays.h"
#include "support/Controls.h"

namespace testing_support {

// The records go into the store before the engine exists, so the first scene load already finds
// them. With `keep`, they are written over whatever an earlier launch left there.
Launch::Launch(const Stored& stored, const LaunchOptions& options) {
  if (!options.keep) ownStore_ = std::make_unique<eng::MemoryStore>();
  store_ = options.keep ? options.keep : ownStore_.get();
  for (auto& [k, v] : stored.ints) store_->setInt(k, v);
  for (auto& [k, v] : stored.floats) game::StoredArrays::SaveFloats(*store_, k, v);
  for (auto& [k, v] : stored.arrays) game::StoredArrays::SaveInts(*store_, k, v);
  // Zero still writes a record; a negative count leaves the store's gem record as it is. The
  // function passed in returns its first argument, so whatever save asks of it has the same answer
  // on every launch.
  if (stored.gems >= 0) game::gem_record::save(*store_, stored.gems, [](int lo, int) { return lo; });

  game::registerGameComponents();
  engine_ = std::make_unique<eng::Engine>(BRIVOLT_CONTENT_DIR, store_, options.seed);
  if (options.firstSystems) options.firstSystems(*engine_);
  ads_ = &engine_->addSystem<eng::ScriptedRewardedVideos>();
  eng::installRendering(*engine_, true);
  network_ = &engine_->addSystem<eng::ScriptedNetwork>(true);
  urls_ = &engine_->addSystem<eng::RecordingUrlOpener>(/*storeApp=*/true);
  engine_->loadSceneNow(0);
  // One frame runs here, so a test starts with a scene that has been updated once.
  frames(1);
}

// The engine uses the store by plain pointer, so it goes first, while the store is still alive. A
// store given as `keep` must outlive the launch for the same reason.
Launch::~Launch() { engine_.reset(); }

// At 0.02 seconds a frame, 50 frames make one second of game time. Zero or a negative count does
// nothing.
void Launch::frames(int n) {
  for (int i = 0; i < n; ++i) engine_->frame(kFrame);
}

// A successful tap advances the game by two frames, 0.04 seconds; a failed one runs none.
bool Launch::tap(const std::string& op) { return tapControl(*engine_, op, kFrame); }

bool Launch::offered(const std::string& op) { return eng::ui::findControl(op).has_value(); }

// Throws instead of returning false, so a scenario can't carry on without its run having started.
void Launch::play() {
  if (!tap("playgame")) throw std::logic_error("no play control on screen");
}

eng::GameObject* Launch::object(const std::string& root, const std::string& path) {
  for (auto& r : engine_->scene().roots()) {
    if (r->name() != root) continue;
    // The search ends at the first root with this name, even if `path` is not found below it; a
    // second root of the same name is never tried.
    return path.empty() ? r.get() : r->findChild(path);
  }
  return nullptr;
}

// A missing object counts as not shown, and so does an active one under an inactive parent.
bool Launch::shown(const std::string& root, const std::string& path) {
  eng::GameObject* o = object(root, path);
  return o && o->activeInHierarchy();
}

// A missing object throws, while an object without a Text component gives "(no label)".
std::string Launch::textOf(const std::string& root, const std::string& path) {
  eng::GameObject* o = object(root, path);
  if (!o) throw std::runtime_error("no object " + root + "/" + path);
  auto* t = o->getComponent<eng::Text>();
  return t ? t->text : "(no label)";
}

eng::GameObject& Launch::find(const std::string& name) {
  eng::GameObject* o = engine_->scene().find(name);
  if (!o) throw std::logic_error("no object named " + name);
  return *o;
}

size_t Launch::count(const std::string& tag) { return engine_->scene().findAllWithTag(tag).size(); }

// These two go through the static `gm`, not through engine_ like the lookups around them.
game::LevelsManager& Launch::levels() { return *game::GameManager::gm->lm; }
game::MenuManager& Launch::menu() { return *game::GameManager::gm->Mm; }

game::Cookie& Launch::cookie() {
  eng::GameObject* o = engine_->scene().findWithTag("Cookie");
  if (!o) throw std::logic_error("no cookie");
  return *o->getComponent<game::Cookie>();
}

game::HandleMovement& Launch::shield() {
  eng::GameObject* o = engine_->scene().findWithTag("handle");
  if (!o) throw std::logic_error("no shield");
  return *o->getComponent<game::HandleMovement>();
}

game::CameraMovement& Launch::climb() { return *find("Main Camera").getComponent<game::CameraMovement>(); }

game::inventoryManager& Launch::shop() { return *object("CharSelect")->getComponent<game::inventoryManager>(); }

// Shifts the camera by the height the cookie lacks, relying on the cookie moving along with it.
// With the camera at 5, the cookie at 3 and `y` at 10, the camera goes to 12.
void Launch::putCookieAt(float y) {
  eng::GameObject& cam = find("Main Camera");
  eng::Vec3 p = cam.transform().position();
  cam.transform().setPosition({p.x, p.y + (y - cookieY()), p.z});
}

eng::GameObject& Launch::dropObstacleOnCookie() {
  eng::GameObject& rock = engine_->scene().create("Rock");
  rock.setTag("Obstacle");
  // The centre sits 0.2 above the cookie's, less than the 0.3 radius set below, so the circle
  // covers the cookie's centre. With no gravity it doesn't fall away before the physics step.
  rock.transform().setPosition(cookie().transform().position() + eng::Vec3{0, 0.2f, 0});
  rock.addComponent<eng::CircleCollider2D>()->setRadius(0.3f);
  rock.addComponent<eng::Rigidbody2D>()->setGravityScale(0);
  return rock;
}

// No frame runs here, so the caller has to advance the game before the gem can be collected.
eng::GameObject& Launch::gemAtShield() {
  eng::GameObject& proto = engine_->content().prototype("course/gem");
  eng::Vec3 at = shield().transform().position();
  return engine_->scene().instantiate(proto, at, 0);
}

std::string Launch::selectLabel() { return textOf("CharSelect", "Select/Caption"); }
bool Launch::selectEnabled() { return shop().btn_select->interactable; }
std::string Launch::videoLabel() { return textOf("CharSelect", "Video/Count"); }

// Looks at root objects alone and takes the first one tagged "handle". Without one it returns an
// empty name, where shield() throws.
std::string Launch::shieldSprite() {
  for (auto& r : engine_->scene().roots())
    if (r->compareTag("handle")) return r->getComponent<eng::SpriteRenderer>()->sprite.name;
  return "";
}

// These read the store, not the running game's objects, so they show what has been saved.
int Launch::balance() { return game::gem_record::load(*store_); }
std::vector<float> Launch::floats(const std::string& key) { return game::StoredArrays::LoadFloats(*store_, key); }
std::vector<int> Launch::ints(const std::string& key) { return game::StoredArrays::LoadInts(*store_, key); }

}  // namespace testing_support
