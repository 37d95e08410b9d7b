// Reads the atlas index written by the art packer at build time.
#include "platform/render/SpriteCatalog.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/content/FileText.h"
#include "platform/render/ArtPages.h"

namespace eng {

// Loads the baked atlas index once, in the constructor, and answers name lookups from it. A failed
// read leaves the catalog empty with the reason in problem_, so lookups return null instead of the
// constructor throwing.
std::filesystem::path bakedContentDir() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("BRIVOLT_BAKED_DIR"); env && *env) return env;
#ifdef BRIVOLT_BAKED_DIR
  return BRIVOLT_BAKED_DIR;
#else
  return "content-baked";
#endif
}

const SpriteCatalog& SpriteCatalog::current() { return Engine::current().sprites(); }

SpriteCatalog::SpriteCatalog() {
  std::filesystem::path dir = bakedContentDir() / "art";
  std::optional<std::string> text = readFileText(dir / "atlas.json");
  if (!text) {
    problem_ = "no baked art at " + (dir / "atlas.json").string();
    return;
  }
  try {
    nlohmann::json j = nlohmann::json::parse(*text);
    float ppu = j.value("pixelsPerUnit", 200.0f);
    // A page's position in this list is the number that frames refer to.
    for (auto& p : j.at("pages")) pages_.push_back(dir / p.get<std::string>());
    for (auto& [name, f] : j.at("sprites").items()) {
      SpriteFrame fr;
      fr.page = f.at("page").get<int>();
      fr.x = f.at("x").get<int>();
      fr.y = f.at("y").get<int>();
      fr.w = f.at("w").get<int>();
      fr.h = f.at("h").get<int>();
      // At 200 pixels per unit, a frame 300 pixels wide is 1.5 units wide.
      fr.size = {fr.w / ppu, fr.h / ppu};
      frames_[name] = fr;
    }
  } catch (const std::exception& e) {
    // Drops whatever was read before the error, so a half-read index is never used.
    frames_.clear();
    pages_.clear();
    problem_ = "the baked art index " + (dir / "atlas.json").string() + " cannot be read: " + e.what();
  }
}

// Defined here because the header only forward-declares ArtPages, and unique_ptr needs the
// complete type to delete it.
SpriteCatalog::~SpriteCatalog() = default;

ArtPages& SpriteCatalog::art() const {
  if (!art_) art_ = std::make_unique<ArtPages>(pages_);
  return *art_;
}

void SpriteCatalog::wantPageOf(const SpriteFrame& frame) const { art().want(frame.page); }

const SpriteFrame* SpriteCatalog::find(std::string_view name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : &it->second;
}

}  // namespace eng
