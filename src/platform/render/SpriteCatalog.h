// The index of the baked art: which sprites exist, on which atlas page and where.
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vec.h"

namespace eng {

class ArtPages;

// Where build-time content lives: $BRIVOLT_BAKED_DIR when set, else the build's content-baked folder.
std::filesystem::path bakedContentDir();

struct SpriteFrame {
  int page = 0;
  int x = 0, y = 0, w = 0, h = 0;  // pixels on the page
  Vec2 size;                       // the art's own size in world units
};

class SpriteCatalog {
 public:
  // Reads <baked>/art/atlas.json.
  SpriteCatalog();
  ~SpriteCatalog();
  // The current engine's.
  static const SpriteCatalog& current();

  const SpriteFrame* find(std::string_view name) const;
  // Atlas page files, by page number.
  const std::vector<std::filesystem::path>& pages() const { return pages_; }
  // Empty when the index was read; otherwise why not (shown in content errors).
  const std::string& problem() const { return problem_; }
  size_t size() const { return frames_.size(); }
  // The decoded pages, made on first use.
  ArtPages& art() const;

  // Content named `frame`: its page starts decoding now, ahead of the frame that draws it.
  void wantPageOf(const SpriteFrame& frame) const;

 private:
  std::map<std::string, SpriteFrame, std::less<>> frames_;
  std::vector<std::filesystem::path> pages_;
  std::string problem_;
  mutable std::unique_ptr<ArtPages> art_;
};

}  // namespace eng
