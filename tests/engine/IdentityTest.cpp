// Object identity: serials that a later object never shares, and links that convert only upwards.
#include <gtest/gtest.h>

#include <optional>
#include <type_traits>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace {

// The optional reuses its storage, so both objects have the same address. Only the serial can tell
// an old link from the new object.
TEST(Identity, AnObjectMadeWhereADestroyedOneLivedHasANewSerial) {
  std::optional<eng::GameObject> slot;
  slot.emplace("first");
  const eng::GameObject* where = &*slot;
  // Copied out, because the object is destroyed next.
  const uint64_t first = slot->serial();
  slot.reset();
  slot.emplace("second");
  ASSERT_EQ(&*slot, where);  // the same storage
  EXPECT_NE(slot->serial(), first);
}

TEST(Identity, LinksConvertFromDerivedToBaseOnly) {
  // These are checked by the compiler: a wrong conversion breaks the build, not the run.
  static_assert(std::is_constructible_v<eng::Ref<eng::Component>, eng::Ref<eng::Behaviour>>);
  static_assert(!std::is_constructible_v<eng::Ref<eng::Behaviour>, eng::Ref<eng::Component>>);
  static_assert(!std::is_constructible_v<eng::Ref<eng::GameObject>, eng::Ref<eng::Component>>);
  eng::GameObject o("o");
  eng::Ref<eng::GameObject> link(&o);
  eng::Ref<eng::Object> base = link;
  EXPECT_EQ(base.get(), &o);
}

}  // namespace
