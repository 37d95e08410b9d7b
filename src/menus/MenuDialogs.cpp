// The quit dialog and the rate dialog that now and then comes in its place, the collection
// screen, going home, links and the extra image.
#include <utility>

#include "collection/inventoryManager.h"
#include "core/SceneHelpers.h"
#include "menus/DeviceLinks.h"
#include "menus/MenuManager.h"
#include "platform/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Ui.h"

namespace game {

using eng::store;

// Opens and closes the menu's panels and passes links on to the device calls. The stored "israte"
// count links the two dialogs: showQuit() raises it and, when it equals kRateAt, shows the rate
// panel instead. Both close in two steps, an animator flag first and a timed sequence that hides
// the panel after it.
void MenuManager::showHome() { eng::engine().loadScene(0); }

void MenuManager::showCart() {
  if (charSelect) {
    if (auto* canvas = charSelect->getComponent<eng::Canvas>()) canvas->setEnabled(true);
    if (auto* shop = charSelect->getComponent<inventoryManager>()) shop->showChar();
  }
  game::show(home, false);
}

void MenuManager::showQuit() {
  const int asked = store().getInt("israte");
  if (asked == kRateAt) {
    showRate();
    // Stepping past kRateAt keeps the equality from matching again, so the next request gets the
    // quit panel.
    store().setInt("israte", kRateAt + 1);
    return;
  }
  store().setInt("israte", asked + 1);
  game::show(quitpanel, true);
}

void MenuManager::hideQuit() {
  // The panel stays active for kCloseSeconds after the flag is set, since hiding it here would cut
  // its animation short.
  if (anim) anim->setBool("isreverse", true);
  StartSequence(destQuit());
}

void MenuManager::showRate() { game::show(ratepanel, true); }

void MenuManager::hideRate() {
  if (anim2) anim2->setBool("isreverse", true);
  StartSequence(destRate());
}

void MenuManager::hidePanel() {
  store().setInt("israte", 1);
  hideRate();
}

// Unlike hidePanel(), this leaves the count where it is.
void MenuManager::rateus() {
  game::device::openStorePage();
  hideRate();
}

void MenuManager::OpenurlLink(std::string url) { game::device::openUrl(url); }

void MenuManager::shoimg() { game::show(ContImg, true); }

void MenuManager::Hideimg() { game::show(ContImg, false); }

eng::Sequence MenuManager::destQuit() {
  co_await eng::WaitSeconds{kCloseSeconds};
  game::show(quitpanel, false);
}

eng::Sequence MenuManager::destRate() {
  co_await eng::WaitSeconds{kCloseSeconds};
  game::show(ratepanel, false);
}

}  // namespace game
