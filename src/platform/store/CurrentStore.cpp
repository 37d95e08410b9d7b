// The store the game reads and writes; an in-memory one until a launch sets the real one.
#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"

namespace eng {
namespace {
KeyValueStore* g_store = nullptr;
}  // namespace

KeyValueStore& KeyValueStore::current() {
  // Code run without a launch (tests) never touches disk.
  static MemoryStore fallback;
  return g_store ? *g_store : fallback;
}

void KeyValueStore::setCurrent(KeyValueStore* store) { g_store = store; }

}  // namespace eng
