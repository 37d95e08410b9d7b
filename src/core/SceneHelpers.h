// Small null-safe helpers the game's behaviours share: showing objects, label texts, lookups.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/ui/Ui.h"

namespace game {

// Shows or hides an object; nothing for a missing one.
void show(eng::GameObject* object, bool on);
inline void show(const eng::Ref<eng::GameObject>& object, bool on) { show(object.get(), on); }
// Element `i` of a list of objects, when there is one.
void showAt(const std::vector<eng::Ref<eng::GameObject>>& list, size_t i, bool on);
void showAll(const std::vector<eng::Ref<eng::GameObject>>& list, bool on);
// Child `i` of an object, when there is one.
void showChild(const eng::Ref<eng::GameObject>& object, size_t i, bool on);
bool shown(const eng::Ref<eng::GameObject>& object);

void setText(const eng::Ref<eng::Text>& label, std::string text);
std::string textOf(const eng::Ref<eng::Text>& label);
// The decimal integer a label shows; 0 when it holds anything else.
int parseInt(std::string_view text);

// The first live object with `tag`, or nullptr.
eng::GameObject* firstWithTag(std::string_view tag);
// Destroys every live object with `tag`.
void destroyAllWithTag(std::string_view tag);

}  // namespace game
