// The process-wide current store; a memory store until the engine installs a durable one.
#include "platform/store/KeyValueStore.h"

#include "platform/store/MemoryStore.h"

namespace eng {
namespace {
KeyValueStore* installed = nullptr;

KeyValueStore& fallbackStore() {
  static MemoryStore store;
  return store;
}
}  // namespace

KeyValueStore& KeyValueStore::current() { return installed ? *installed : fallbackStore(); }

void KeyValueStore::setCurrent(KeyValueStore* store) { installed = store; }

}  // namespace eng
