// Starting the game the same way on every target: class registration, the engine, the first scene.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

#include "platform/Engine.h"

namespace app {

// Registers the engine's and the game's classes (once per process), makes the engine on `store` and
// loads scene 0 when the content lists one. Throws eng::ContentError on bad content.
std::unique_ptr<eng::Engine> launchGame(const std::filesystem::path& contentDir, eng::KeyValueStore* store,
                                        uint64_t seed);

}  // namespace app
