// Browser store factory.
#include "platform/backend/web/BrowserStore.h"

#include "platform/backend/web/LocalStorageSlots.h"
#include "platform/store/SlotStore.h"

namespace eng::web {

// Moves the localStorage slots into a slot store and gives the caller sole ownership of the
// result.
std::unique_ptr<KeyValueStore> makeBrowserStore() {
  return std::make_unique<SlotStore>(std::make_unique<LocalStorageSlots>());
}

}  // namespace eng::web
