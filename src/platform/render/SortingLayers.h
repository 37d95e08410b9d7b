// The sorting layers of the content ("sortingLayers" setting), drawn in the order listed.
#pragma once
#include <string>
#include <vector>

namespace eng {

class Content;

// The listed layers, or the built-in list when the setting is absent:
// "Background", "Default", "OldLevel", "NewLevel", "Game", "Front".
std::vector<std::string> sortingLayers(const Content& content);
// Position of `name` in the list, -1 when it is not a layer.
int sortingLayerIndex(const std::vector<std::string>& layers, const std::string& name);

}  // namespace eng
