// The content checker: loads every scene and template of a content folder through the engine and
// refuses a course the level stream cannot run on.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace game {

// The course rules: at least this many regular sections over the five pools, and the bonus ones.
inline constexpr size_t kMinRegularSections = 61;
inline constexpr size_t kBonusSections = 4;
// A first run's early levels are drawn from the three easier pools alone: they need this many.
inline constexpr size_t kMinEasierSections = 20;

// Every problem found, one line each ("file: where: what"); empty when the content is sound.
std::vector<std::string> checkContent(const std::filesystem::path& contentDir);

}  // namespace game
