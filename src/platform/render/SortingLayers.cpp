// Sorting layers read from the content settings.
#include "platform/render/SortingLayers.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/content/Content.h"

namespace eng {

// Reads the layer names in drawing order and turns a name into its position there, the first match
// winning for a duplicate.
std::vector<std::string> sortingLayers(const Content& content) {
  const Json& s = content.settings();
  auto it = s.find("sortingLayers");
  if (it == s.end() || !it->is_array()) return {"Background", "Default", "OldLevel", "NewLevel", "Game", "Front"};
  std::vector<std::string> out;
  // Entries that are not text are dropped and later ones move up: ["A", 5, "B"] puts B at 1.
  for (auto& v : *it)
    if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

int sortingLayerIndex(const std::vector<std::string>& layers, const std::string& name) {
  auto it = std::find(layers.begin(), layers.end(), name);
  return it == layers.end() ? -1 : static_cast<int>(it - layers.begin());
}

}  // namespace eng
