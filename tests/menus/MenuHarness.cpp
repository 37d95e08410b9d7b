// A headless launch of the game on its own content, with a scripted video service and device.
#include "menus/MenuHarness.h"

#include <stdexcept>

#include "core/GameComponents.h"
#include "platform/anim/Animator.h"
#include "platform/render/Rendering.h"
#include "platform/ui/Ui.h"
#include "services/GemRecord.h"
#include "services/StoredArrays.h"
#include "support/Controls.h"

namespace menus_test {

// Starts the game headless over a key-value store and lets tests drive it by taps and frames, then
// read back what the player would see. Construction has a fixed order: fill the store, create the
// engine on it, add the systems, load scene 0 and run one frame. Scene getters look objects up by
// root name and path on each call, so they follow a change of scene. The balance and array getters
// bypass the screen and read the store itself.
Launch::Launch(const Stored& stored, eng::MemoryStore* keep) {
  // A store passed in must outlive this launch. Its contents stay behind, so a second launch on it
  // finds them; without one, the launch starts on an empty store of its own.
  if (!keep) {
    ownStore_ = std::make_unique<eng::MemoryStore>();
    keep = ownStore_.get();
  }
  store_ = keep;
  for (auto& [k, v] : stored.ints) store_->setInt(k, v);
  for (auto& [k, v] : stored.floats) game::StoredArrays::SaveFloats(*store_, k, v);
  for (auto& [k, v] : stored.arrays) game::StoredArrays::SaveInts(*store_, k, v);
  // Zero gems still writes a record; only a negative count leaves it out. The picker returns its
  // lower bound, so whatever the save draws from a range is the same on each run.
  if (stored.gems >= 0) game::gem_record::save(*store_, stored.gems, [](int lo, int) { return lo; });

  game::registerGameComponents();
  engine_ = std::make_unique<eng::Engine>(BRIVOLT_CONTENT_DIR, store_, 1);
  engine_->screen() = {1080, 1920};
  eng::installAnimation(*engine_);
  eng::installRendering(*engine_, true);
  ads_ = &engine_->addSystem<eng::ScriptedRewardedVideos>();
  network_ = &engine_->addSystem<eng::ScriptedNetwork>(true);
  urls_ = &engine_->addSystem<eng::RecordingUrlOpener>(/*storeApp=*/true);
  engine_->loadSceneNow(0);
  frames(1);
}

// The engine holds a pointer to the store, so it goes while ownStore_ is still alive.
Launch::~Launch() { engine_.reset(); }

void Launch::frames(int n) {
  for (int i = 0; i < n; ++i) engine_->frame(kFrame);
}

bool Launch::tap(const std::string& op) { return testing_support::tapControl(*engine_, op, kFrame); }

bool Launch::offered(const std::string& op) { return eng::ui::findControl(op).has_value(); }

// Stops at the first root with the name: a path missing below it is not looked for under a later
// root of the same name. Null when no root matches.
eng::GameObject* Launch::object(const std::string& root, const std::string& path) {
  for (auto& r : engine_->scene().roots()) {
    if (r->name() != root) continue;
    return path.empty() ? r.get() : r->findChild(path);
  }
  return nullptr;
}

bool Launch::shown(const std::string& root, const std::string& path) {
  eng::GameObject* o = object(root, path);
  return o && o->activeInHierarchy();
}

// A missing object throws, while an object without a Text yields "(no label)", so a failed
// comparison tells the two apart.
std::string Launch::textOf(const std::string& root, const std::string& path) {
  eng::GameObject* o = object(root, path);
  if (!o) throw std::runtime_error("no object " + root + "/" + path);
  auto* t = o->getComponent<eng::Text>();
  return t ? t->text : "(no label)";
}

// Needs a scene with a GameHub root on screen, as the lookup is dereferenced directly; the same
// holds for CharSelect below.
game::MenuManager& Launch::menu() { return *object("GameHub")->getComponent<game::MenuManager>(); }
game::inventoryManager& Launch::shop() { return *object("CharSelect")->getComponent<game::inventoryManager>(); }

std::string Launch::selectLabel() { return textOf("CharSelect", "Select/Caption"); }
bool Launch::selectEnabled() { return shop().btn_select->interactable; }
std::string Launch::videoLabel() { return textOf("CharSelect", "Video/Count"); }

std::string Launch::shieldSprite() {
  for (auto& r : engine_->scene().roots())
    if (r->compareTag("handle")) return r->getComponent<eng::SpriteRenderer>()->sprite.name;
  return "";
}

int Launch::balance() { return game::gem_record::load(*store_); }
std::vector<float> Launch::floats(const std::string& key) { return game::StoredArrays::LoadFloats(*store_, key); }
std::vector<int> Launch::ints(const std::string& key) { return game::StoredArrays::LoadInts(*store_, key); }

}  // namespace menus_test
