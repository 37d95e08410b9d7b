// Content checks run against the engine's own loading, so what passes here loads in the game.
#include "core/ContentCheck.h"

#include <algorithm>
#include <map>

#include "core/GameComponents.h"
#include "core/LevelsManager.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Sprite.h"
#include "platform/store/MemoryStore.h"

namespace game {

namespace {

// Loads a content folder through the real engine and collects each problem as a line of text
// instead of stopping at the first. checkContent loads the scenes one after another, hands the
// first LevelsManager of scene 0 to checkCourse, then loads the template files by name.
// checkCourse walks the section pools, passes each section to checkSection and compares pool sizes
// with what the level stream draws on. The helpers share one problems list, which they only append
// to. A section passes the end check only when the tag and a trigger collider sit on the same
// object, because Cookie tests the tag of the object it touched before asking for the next
// section.
bool hasEndMarker(const eng::GameObject& section) {
  bool found = false;
  const_cast<eng::GameObject&>(section).visit([&](eng::GameObject& o) {
    if (!o.compareTag("LevelEnd")) return;
    for (auto* c : o.getComponents<eng::Collider2D>())
      if (c->isTrigger()) found = true;
  });
  return found;
}

// Covers the two things the level stream takes from a section: placeSection puts a random
// decoration sprite on child 0, and the end trigger makes Cookie call SpawnLevel. Neither lookup
// complains at run time, so a missing part would show only as a bare slot or a course that stops
// growing.
void checkSection(const eng::GameObject& section, const std::string& where, std::vector<std::string>& problems) {
  const eng::GameObject* slot = section.child(0);
  if (!slot || !slot->getComponent<eng::SpriteRenderer>())
    problems.push_back(where + ": /children/0: child 0 of section \"" + section.name() +
                       "\" needs a sprite renderer (the decoration slot)");
  if (!hasEndMarker(section))
    problems.push_back(where + ": section \"" + section.name() + "\" has no trigger tagged \"LevelEnd\"");
}

void checkCourse(const LevelsManager& levels, const eng::Content& content, std::vector<std::string>& problems) {
  const std::pair<const char*, const LevelsManager::Objects*> pools[] = {
      {"veryEasy", &levels.veryEasy}, {"Easy", &levels.Easy},       {"Medium", &levels.Medium},
      {"Hard", &levels.Hard},         {"complex", &levels.complex}, {"BonusLevels", &levels.BonusLevels}};
  size_t regular = 0, easier = 0;
  // Names have to be distinct because LevelBackdrop recognises a bonus section by name alone; a
  // regular section sharing that name would get the bonus look.
  std::map<std::string, std::string> fileOfName;  // section name → the file that first used it
  for (auto& [name, pool] : pools) {
    const std::string pool_name = name;
    // Bonus sections stay out of the count since Shuffle and updateLevel never put them into the
    // spawn order.
    if (pool_name != "BonusLevels") regular += pool->size();
    if (pool_name == "veryEasy" || pool_name == "Easy" || pool_name == "Medium") easier += pool->size();
    for (size_t i = 0; i < pool->size(); ++i) {
      const eng::GameObject* section = (*pool)[i].get();
      if (!section) {
        problems.push_back("LevelsManager." + pool_name + "/" + std::to_string(i) + ": no section template");
        continue;
      }
      // A section is named by its file where it has one, so the line leads the designer to it.
      const std::string templ = content.templateNameOf(section);
      const std::string file =
          templ.empty() ? "LevelsManager." + pool_name + "/" + std::to_string(i) : "templates/" + templ + ".json";
      checkSection(*section, file, problems);
      // emplace keeps the first file seen for a name, so one template listed in several pools
      // passes, while two different files with the same name are reported.
      auto [seen, fresh] = fileOfName.emplace(section->name(), file);
      if (!fresh && seen->second != file)
        problems.push_back(file + ": /name: section \"" + section->name() + "\" has the name of " + seen->second);
    }
  }
  if (regular < kMinRegularSections)
    problems.push_back("LevelsManager: the five pools hold " + std::to_string(regular) +
                       " sections; a cycle of the spawn order needs at least " + std::to_string(kMinRegularSections));
  // Shuffle's second pass starts at position 20. With only 18 easier sections, positions 18 and 19
  // would be touched by neither pass and hold sections from the harder pools.
  if (easier < kMinEasierSections)
    problems.push_back("LevelsManager: the three easier pools hold " + std::to_string(easier) +
                       " sections; a first run's early levels need at least " + std::to_string(kMinEasierSections));
  // With three bonus sections, level 40 asks for index 3, finds none and places no section at all.
  if (levels.BonusLevels.size() < kBonusSections)
    problems.push_back("LevelsManager.BonusLevels: " + std::to_string(levels.BonusLevels.size()) +
                       " bonus sections; levels 10, 20, 30 and 40 need " + std::to_string(kBonusSections));
  if (levels.IcreamImg.empty()) problems.push_back("LevelsManager.IcreamImg: no decoration sprite");
  // SpawnLevel raises the next position by this height each time, so zero would stack the sections
  // on one spot.
  if (levels.levelSizeY <= 0) problems.push_back("LevelsManager.levelSizeY: sections need a height");
}

}  // namespace

std::vector<std::string> checkContent(const std::filesystem::path& contentDir) {
  registerGameComponents();
  std::vector<std::string> problems;
  // Declared before the engine, which holds a pointer to it, so it is destroyed after the engine.
  eng::MemoryStore store;
  try {
    eng::Engine engine(contentDir, &store);
    const int scenes = static_cast<int>(engine.content().sceneCount());
    if (scenes == 0) problems.push_back("settings.json: /scenes: no scene listed");
    for (int i = 0; i < scenes; ++i) {
      try {
        engine.loadSceneNow(i);
      } catch (const eng::ContentError& e) {
        problems.push_back(e.what());
        continue;
      }
      // The course rules apply to scene 0 alone; later scenes only have to load.
      if (i != 0) continue;
      const std::string file = engine.content().sceneFile(0);
      std::vector<LevelsManager*> managers;
      for (auto& root : engine.scene().roots()) root->getComponentsInChildren(managers, true);
      if (managers.empty()) {
        problems.push_back(file + ": scene 0 has no LevelsManager");
      } else {
        checkCourse(*managers.front(), engine.content(), problems);
      }
      bool start = false;
      for (auto& root : engine.scene().roots())
        if (root->name() == "Level_Start") start = true;
      if (!start) problems.push_back(file + ": scene 0 has no start section named \"Level_Start\"");
    }

    // Every template file loads, used by a scene or not.
    const std::filesystem::path templates = contentDir / "templates";
    std::vector<std::string> names;
    // The directory iterator throws a filesystem error on a missing folder, which the ContentError
    // handlers here would not catch.
    if (std::filesystem::is_directory(templates))
      for (auto& entry : std::filesystem::recursive_directory_iterator(templates))
        if (entry.is_regular_file() && entry.path().extension() == ".json") {
          // The name is the path below templates without its extension: templates/a/b.json becomes
          // "a/b".
          std::string rel = std::filesystem::relative(entry.path(), templates).replace_extension().generic_string();
          names.push_back(rel);
        }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(names.begin(), names.end());
    for (auto& name : names) {
      try {
        engine.content().prototype(name);
      } catch (const eng::ContentError& e) {
        problems.push_back(e.what());
      }
    }
  } catch (const eng::ContentError& e) {
    // Reached when the engine itself cannot be built, for instance; problems gathered earlier are
    // still returned.
    problems.push_back(e.what());
  }
  return problems;
}

}  // namespace game
