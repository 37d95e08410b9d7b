// Null-safe scene helpers.
#include "core/SceneHelpers.h"

#include <charconv>

#include "platform/Engine.h"

namespace game {

// Lets behaviours act on scene objects and labels without testing for null first: the list and
// child helpers all end in show, which ignores a missing object.
void show(eng::GameObject* object, bool on) {
  if (object) object->setActive(on);
}

void showAt(const std::vector<eng::Ref<eng::GameObject>>& list, size_t i, bool on) {
  if (i < list.size()) show(list[i], on);
}

void showAll(const std::vector<eng::Ref<eng::GameObject>>& list, bool on) {
  for (auto& o : list) show(o, on);
}

void showChild(const eng::Ref<eng::GameObject>& object, size_t i, bool on) {
  if (object) show(object->child(i), on);
}

// Reads the object's own flag, so a hidden parent does not make this false.
bool shown(const eng::Ref<eng::GameObject>& object) { return object && object->activeSelf(); }

void setText(const eng::Ref<eng::Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

std::string textOf(const eng::Ref<eng::Text>& label) { return label ? label->text : std::string(); }

int parseInt(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be the number: "12" gives 12, while "12 m", an empty text or a value too
  // large for an int gives 0.
  if (ec != std::errc() || ptr != end) return 0;
  return value;
}

eng::GameObject* firstWithTag(std::string_view tag) { return eng::scene().findWithTag(tag); }

void destroyAllWithTag(std::string_view tag) {
  for (eng::GameObject* o : eng::scene().findAllWithTag(tag)) eng::scene().destroy(o);
}

}  // namespace game
