// The browser build's durable store: the slot store on localStorage.
#pragma once
#include <memory>

#include "platform/store/KeyValueStore.h"

namespace eng::web {
std::unique_ptr<KeyValueStore> makeBrowserStore();
}
