// Scene drawing with SDL_Renderer: atlas pages and text as textures, sprites and images as quads.
#include "platform/backend/sdl/SceneDrawer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/content/FileText.h"
#include "platform/log/Log.h"
#include "platform/render/ArtPages.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteCatalog.h"
#include "platform/scene/Registry.h"
#include "platform/ui/Ui.h"

namespace eng::sdl {
namespace {

// The interface font: the "font" setting of the content (fonts/Comfortaa-Bold.ttf by default),
// looked up in the content folder and then in the built-in one. The page ships the font cut to the
// characters it shows, under a name of its own: the baked folder's fonts/cut.json names it.
std::filesystem::path cutFont(const std::string& rel) {
  std::filesystem::path dir = bakedContentDir() / "fonts";
  std::optional<std::string> text = readFileText(dir / "cut.json");
  if (!text) return {};
  nlohmann::json index = nlohmann::json::parse(*text, nullptr, false);
  if (!index.is_object() || !index.contains(rel) || !index[rel].is_string()) return {};
  return dir / index[rel].get<std::string>();
}

struct FontCache {
  std::map<std::string, TTF_Font*> fonts;  // by content folder and setting, looked up once
  ~FontCache() {
    for (auto& [_, f] : fonts)
      if (f) TTF_CloseFont(f);
    if (TTF_WasInit()) TTF_Quit();
  }
};

// Fonts by content folder and setting: the file is looked for once, not on every text drawn.
TTF_Font* interfaceFont(const Content& content) {
  static FontCache cache;
  auto& fonts = cache.fonts;
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  std::string rel = content.setting("font", "fonts/Comfortaa-Bold.ttf");
  std::string key = content.dir().string() + "|" + rel;
  auto it = fonts.find(key);
  if (it != fonts.end()) return it->second;
  std::filesystem::path path = content.dir() / rel;
  if (std::filesystem::path cut = cutFont(rel); !cut.empty()) path = cut;
  if (!std::filesystem::exists(path)) path = std::filesystem::path(BRIVOLT_CONTENT_DIR) / rel;
  TTF_Font* font = TTF_OpenFont(path.string().c_str(), 32);
  if (!font) log::error("font " + path.string() + " cannot be opened: " + TTF_GetError());
  fonts[key] = font;
  return font;
}

void warnOnce(const std::string& what) {
  static std::set<std::string> said;
  if (said.insert(what).second) log::warning(what);
}

// Says which characters of `text` the font cannot draw (they would show as empty boxes).
void checkGlyphs(TTF_Font* font, const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    Uint32 c = n == 1 ? lead : lead & (0x3F >> (n - 1));
    for (size_t k = 1; k < n && i + k < text.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += n;
    if (c < 0x20 || TTF_GlyphIsProvided32(font, c)) continue;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    warnOnce(std::string("the interface font has no glyph for ") + code + " (in \"" + text + "\")");
  }
}

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

Color tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The margins' sky against the field's, and how far the field's shadow reaches into them (a share
// of the field's width).
constexpr float kMarginShade = 0.7f;
constexpr float kShadowReach = 0.05f;

// What a world renderer looked like when last drawn: its colour as the renderer's bytes and its
// turn as a cosine and sine, worked out again only when the colour or the angle changed (most
// things keep both from frame to frame).
struct Look {
  Color color{-1, -1, -1, -1};
  SDL_Color tone{};
  float degrees = std::numeric_limits<float>::quiet_NaN();
  float cos = 1, sin = 0;

  SDL_Color toneOf(Color c) {
    if (!(c == color)) {
      color = c;
      tone = {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    }
    return tone;
  }
  // Clockwise on screen (y down) by `angleDegrees`, as SDL_RenderCopyEx turns.
  void turn(float angleDegrees) {
    if (angleDegrees == degrees) return;
    degrees = angleDegrees;
    const float a = angleDegrees * 3.14159265358979f / 180;
    cos = std::cos(a);
    sin = std::sin(a);
  }
};

// An object's world position, rotation (degrees) and scale; a root's are its local ones, read
// without walking a chain.
struct WorldPose {
  Vec3 position;
  float rotation;
  Vec3 scale;
};

WorldPose worldPose(const Transform& t) {
  if (!t.gameObject().parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
  return {t.position(), t.rotation(), t.lossyScale()};
}

struct TextEntry {
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;
  long lastDraw = 0;
};

}  // namespace

struct SceneDrawer::Impl {
  // A sprite or a shape of the world, in drawing order.
  struct WorldItem {
    SpriteRenderer* sr;
    ShapeRenderer* shape;
    Look* look;
    int layer;
    int order;
  };

  SDL_Renderer* renderer;
  std::map<int, SDL_Texture*> pages;
  SDL_Texture* white = nullptr;
  std::map<std::string, TextEntry> texts;
  long drawCount = 0;
  float scale = 1;
  // Page textures' sizes in pixels, for texture coordinates.
  struct PageSize {
    int w = 1, h = 1;
  };
  std::map<SDL_Texture*, PageSize> pageSizes;
  // The world's sprites of this frame, and the batch being filled.
  std::vector<WorldItem> worldItems;
  // Filled up to the counts; kept at their largest size, so that filling them writes each vertex once.
  std::vector<SDL_Vertex> batchVertices;
  std::vector<int> batchIndices;
  size_t vertexCount = 0, indexCount = 0;
  SDL_Texture* batchTexture = nullptr;  // none: untextured shapes
  bool batchOpen = false;
  bool batchOpaque = true;  // every shape in the batch is fully opaque
  std::vector<Vec2> rim;    // a circle's unit rim, for the last side count asked for
  int rimSegments = 0;
  struct RecentFrame {
    std::string name;
    const SpriteFrame* frame = nullptr;
  };
  std::array<RecentFrame, 4> recentFrames;
  size_t nextRecent = 0;
  std::string lastLayerName;
  int lastLayer = -1;

  bool lasting;

  Impl(SDL_Renderer* r, bool last) : renderer(r), lasting(last) {}
  ~Impl() {
    for (auto& [_, t] : pages)
      if (t) SDL_DestroyTexture(t);
    for (auto& [_, e] : texts)
      if (e.texture) SDL_DestroyTexture(e.texture);
    if (white) SDL_DestroyTexture(white);
  }

  SDL_Texture* page(int index) {
    auto it = pages.find(index);
    if (it != pages.end()) return it->second;
    ArtPages& art = SpriteCatalog::current().art();
    const PageImage& img = art.image(index);
    SDL_Texture* t = nullptr;
    if (!img.failed()) {
      t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.w, img.h);
      if (t) {
        SDL_UpdateTexture(t, nullptr, img.pixels.get(), img.w * 4);
        pageSizes[t] = {img.w, img.h};
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
      } else {
        log::error(std::string("atlas texture cannot be made: ") + SDL_GetError());
      }
    }
    pages[index] = t;
    // A lasting drawer's texture holds the page from now on; a passing one (a capture) leaves the
    // pixels for the next.
    if (lasting) art.release(index);
    return t;
  }

  SDL_Texture* whiteTexture() {
    if (!white) {
      white = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
      const uint8_t px[4] = {255, 255, 255, 255};
      SDL_UpdateTexture(white, nullptr, px, 4);
      SDL_SetTextureBlendMode(white, SDL_BLENDMODE_BLEND);
    }
    return white;
  }

  // A quad of `texture` (its `src` part, or all of it) centred at `center`, turned clockwise by `angle`.
  void quad(SDL_Texture* texture, const SDL_Rect* src, Vec2 center, Vec2 size, double angle, SDL_RendererFlip flip,
            Color color) {
    if (!texture || size.x <= 0 || size.y <= 0 || color.a <= 0) return;
    SDL_SetTextureColorMod(texture, channel(color.r), channel(color.g), channel(color.b));
    SDL_SetTextureAlphaMod(texture, channel(color.a));
    SDL_FRect dst{center.x - size.x / 2, center.y - size.y / 2, size.x, size.y};
    SDL_RenderCopyExF(renderer, texture, src, &dst, angle, nullptr, flip);
  }

  void drawSprite(const Sprite& sprite, Vec2 center, Vec2 size, double angle, SDL_RendererFlip flip, Color color) {
    if (!sprite) {
      quad(whiteTexture(), nullptr, center, size, angle, flip, color);
      return;
    }
    const SpriteFrame* f = SpriteCatalog::current().find(sprite.name);
    if (!f) {
      warnOnce("sprite \"" + sprite.name + "\" is not in the art; it is not drawn");
      return;
    }
    SDL_Rect src{f->x, f->y, f->w, f->h};
    quad(page(f->page), &src, center, size, angle, flip, color);
  }

  // The art frame of a sprite name; the last few names are remembered, as neighbours in draw order
  // mostly share their art.
  const SpriteFrame* frameOf(const std::string& name) {
    for (const RecentFrame& r : recentFrames)
      if (r.frame && r.name == name) return r.frame;
    const SpriteFrame* f = SpriteCatalog::current().find(name);
    if (f) recentFrames[nextRecent++ % recentFrames.size()] = {name, f};
    return f;
  }

  // Appends a turned quad of page `texture` to the batch, drawing the batch so far first when it was
  // of another page.
  void batchQuad(SDL_Texture* texture, const SpriteFrame& f, Vec2 center, Vec2 size, float angleDegrees, bool flipX,
                 bool flipY, Color color, Look& look) {
    if (!texture || size.x <= 0 || size.y <= 0 || color.a <= 0) return;
    if (!batchOpen || texture != batchTexture) flushBatch();
    batchTexture = texture;
    batchOpen = true;
    const PageSize& page = pageSizes[texture];
    float u0 = static_cast<float>(f.x) / page.w, u1 = static_cast<float>(f.x + f.w) / page.w;
    float v0 = static_cast<float>(f.y) / page.h, v1 = static_cast<float>(f.y + f.h) / page.h;
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    look.turn(angleDegrees);
    const float c = look.cos, sn = look.sin, hw = size.x / 2, hh = size.y / 2;
    const SDL_Color tone = look.toneOf(color);
    const float corners[4][4] = {{-hw, -hh, u0, v0}, {hw, -hh, u1, v0}, {hw, hh, u1, v1}, {-hw, hh, u0, v1}};
    auto [vertex, base] = appendQuad();
    for (const auto& k : corners)
      *vertex++ = {{center.x + k[0] * c - k[1] * sn, center.y + k[0] * sn + k[1] * c}, tone, {k[2], k[3]}};
  }

  // Room for `vertices` more vertices and `indices` more indices at the batch's end; returns where
  // they start. Written in place: a push_back or insert per vertex was most of a shape's cost.
  std::pair<SDL_Vertex*, int*> append(size_t vertices, size_t indices) {
    const size_t v = vertexCount, i = indexCount;
    vertexCount += vertices;
    indexCount += indices;
    if (vertexCount > batchVertices.size()) batchVertices.resize(std::max(vertexCount, 2 * batchVertices.size()));
    if (indexCount > batchIndices.size()) batchIndices.resize(std::max(indexCount, 2 * batchIndices.size()));
    return {batchVertices.data() + v, batchIndices.data() + i};
  }

  // Four vertices of a quad, its two triangles indexed; returns the vertices and the first's index.
  std::pair<SDL_Vertex*, int> appendQuad() {
    const int base = static_cast<int>(vertexCount);
    auto [vertex, index] = append(4, 6);
    const int quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    std::copy(quad, quad + 6, index);
    return {vertex, base};
  }

  // Appends a filled shape to the untextured batch.
  void batchShape(const ShapeRenderer& s, Vec2 center, Vec2 size, float angleDegrees, Look& look) {
    if (size.x <= 0 || size.y <= 0 || s.color.a <= 0) return;
    if (!batchOpen || batchTexture) flushBatch();
    batchOpen = true;
    if (s.color.a < 1) batchOpaque = false;
    const SDL_Color tone = look.toneOf(s.color);
    if (s.shape == ShapeRenderer::Shape::Circle) {
      const int n = s.segments;
      if (n < 3) return;
      if (rimSegments != n) {
        rim.clear();
        for (int i = 0; i < n; ++i) {
          float a = 2 * 3.14159265358979f * static_cast<float>(i) / static_cast<float>(n);
          rim.push_back({std::cos(a), std::sin(a)});
        }
        rimSegments = n;
      }
      const float r = size.x / 2;
      const int base = static_cast<int>(vertexCount);
      auto [vertex, index] = append(static_cast<size_t>(n) + 1, 3 * static_cast<size_t>(n));
      *vertex++ = {{center.x, center.y}, tone, {0, 0}};
      for (int i = 0; i < n; ++i) {
        *vertex++ = {{center.x + r * rim[i].x, center.y + r * rim[i].y}, tone, {0, 0}};
        *index++ = base;
        *index++ = base + 1 + i;
        *index++ = i + 1 < n ? base + 2 + i : base + 1;
      }
      return;
    }
    look.turn(angleDegrees);
    const float c = look.cos, sn = look.sin, hw = size.x / 2, hh = size.y / 2;
    const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    auto [vertex, base] = appendQuad();
    for (const auto& k : corners)
      *vertex++ = {{center.x + k[0] * c - k[1] * sn, center.y + k[0] * sn + k[1] * c}, tone, {0, 0}};
  }

  void flushBatch() {
    if (vertexCount > 0) {
      if (batchTexture) {
        SDL_SetTextureColorMod(batchTexture, 255, 255, 255);
        SDL_SetTextureAlphaMod(batchTexture, 255);
      } else {
        // Opaque shapes are written, not blended: blending reads the target back for every pixel.
        SDL_SetRenderDrawBlendMode(renderer, batchOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      }
      SDL_RenderGeometry(renderer, batchTexture, batchVertices.data(), static_cast<int>(vertexCount),
                         batchIndices.data(), static_cast<int>(indexCount));
    }
    vertexCount = indexCount = 0;
    batchTexture = nullptr;
    batchOpen = false;
    batchOpaque = true;
  }

  // Index of a sorting layer name; neighbours mostly share one, so the last name found is tried first.
  int layerOf(const std::string& name, const std::vector<std::string>& layers, int fallback) {
    if (name != lastLayerName) {
      lastLayerName = name;
      lastLayer = sortingLayerIndex(layers, name);
    }
    if (lastLayer >= 0) return lastLayer;
    warnOnce("unknown sorting layer \"" + name + "\" is drawn as Default");
    return fallback;
  }

  // The world's renderers in hierarchy order, outside the interface's canvases: rebuilt only when the
  // scene's tree changes (objects arriving, leaving, moving; components added).
  struct Drawable {
    SpriteRenderer* sr;
    ShapeRenderer* shape;
    Look look;
  };
  std::vector<Drawable> drawables;
  unsigned long drawablesScene = 0, drawablesVersion = 0;

  void listDrawables(GameObject& o) {
    if (o.getComponent<Canvas>()) return;  // the interface is drawn afterwards
    for (auto& c : o.components()) {
      if (auto* sr = fastCast<SpriteRenderer>(c.get()))
        drawables.push_back({sr, nullptr, {}});
      else if (auto* sh = fastCast<ShapeRenderer>(c.get()))
        drawables.push_back({nullptr, sh, {}});
    }
    for (size_t i = 0; i < o.childCount(); ++i) listDrawables(*o.child(i));
  }

  void collectWorld(const Scene& scene, const std::vector<std::string>& layers, int fallback) {
    if (drawablesScene != scene.serial() || drawablesVersion != scene.structureVersion()) {
      drawables.clear();
      for (auto& r : scene.roots()) listDrawables(*r);
      drawablesScene = scene.serial();
      drawablesVersion = scene.structureVersion();
    }
    worldItems.clear();
    for (Drawable& d : drawables) {
      if (d.sr) {
        if (d.sr->visible() && d.sr->sprite)
          worldItems.push_back(
              {d.sr, nullptr, &d.look, layerOf(d.sr->sortingLayer, layers, fallback), d.sr->orderInLayer});
      } else if (d.shape->visible()) {
        worldItems.push_back(
            {nullptr, d.shape, &d.look, layerOf(d.shape->sortingLayer, layers, fallback), d.shape->orderInLayer});
      }
    }
  }

  void drawWorld(Engine& engine, const Camera& cam) {
    const std::vector<std::string> layers = sortingLayers(engine.content());
    const int fallback = std::max(0, sortingLayerIndex(layers, "Default"));
    lastLayerName.clear();
    lastLayer = sortingLayerIndex(layers, lastLayerName);
    collectWorld(engine.scene(), layers, fallback);
    // Stable: equal layer and order keep hierarchy order. Mostly in order already.
    auto drawnBefore = [](const WorldItem& a, const WorldItem& b) {
      return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    };
    if (!std::is_sorted(worldItems.begin(), worldItems.end(), drawnBefore))
      std::stable_sort(worldItems.begin(), worldItems.end(), drawnBefore);
    const float ppu = cam.pixelsPerUnit() * scale;
    const Camera::ToScreen toScreen = cam.toScreen();
    // Sprites of one atlas page in a row go to the renderer as one batch of triangles.
    for (const WorldItem& it : worldItems) {
      if (it.shape) {
        const WorldPose w = worldPose(it.shape->transform());
        const Vec3 s = w.scale;
        Vec3 c = toScreen(w.position - Vec3(cam.drawOffset));
        batchShape(*it.shape, {c.x * scale, c.y * scale},
                   {std::fabs(it.shape->size.x * s.x) * ppu, std::fabs(it.shape->size.y * s.y) * ppu}, -w.rotation,
                   *it.look);
        continue;
      }
      const WorldPose w = worldPose(it.sr->transform());
      const Vec3 s = w.scale;
      Vec2 size = it.sr->drawnSize();
      Vec3 c = toScreen(w.position - Vec3(cam.drawOffset));
      const SpriteFrame* f = frameOf(it.sr->sprite.name);
      if (!f) {
        warnOnce("sprite \"" + it.sr->sprite.name + "\" is not in the art; it is not drawn");
        continue;
      }
      batchQuad(page(f->page), *f, {c.x * scale, c.y * scale},
                {std::fabs(size.x * s.x) * ppu, std::fabs(size.y * s.y) * ppu}, -w.rotation, it.sr->flipX != (s.x < 0),
                s.y < 0, it.sr->color, *it.look);
    }
    flushBatch();
  }

  // Debug polylines (--show-paths) over the world, under the interface.
  void drawDebugLines(const Camera& cam) {
    const DebugLines& lines = DebugLines::current();
    if (!lines.enabled()) return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    std::vector<SDL_FPoint> points;
    for (const DebugPolyline& line : lines.lines()) {
      if (line.points.size() < 2) continue;
      points.clear();
      for (Vec2 p : line.points) {
        Vec3 c = cam.worldToScreenPoint(Vec3(p - cam.drawOffset));
        points.push_back({c.x * scale, c.y * scale});
      }
      SDL_SetRenderDrawColor(renderer, channel(line.color.r), channel(line.color.g), channel(line.color.b),
                             channel(line.color.a));
      SDL_RenderDrawLinesF(renderer, points.data(), static_cast<int>(points.size()));
    }
  }

  void drawImage(const Image& img, const GameObject& o) {
    const Transform& t = o.transform();
    Rect local = {{-50, -50}, {100, 100}};
    if (auto* rt = o.getComponent<RectTransform>()) local = rt->rect();
    Vec2 lc = local.center();
    Vec3 c = t.transformPoint({lc.x, lc.y, 0});
    Vec3 s = t.lossyScale();
    Color color = img.color;
    if (auto* b = o.getComponent<Button>()) {
      if (b->pressed() && b->clickable()) color = tint(color, b->pressedTint);
      if (!b->interactable) color = tint(color, b->disabledTint);
    }
    int flip = SDL_FLIP_NONE;
    if (s.x < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (s.y < 0) flip |= SDL_FLIP_VERTICAL;
    drawSprite(img.sprite, {c.x * scale, c.y * scale},
               {std::fabs(local.size.x * s.x) * scale, std::fabs(local.size.y * s.y) * scale}, t.rotation(),
               static_cast<SDL_RendererFlip>(flip), color);
  }

  TextEntry* textTexture(TTF_Font* font, const std::string& text, int px, int wrap, const std::string& align) {
    std::string key = std::to_string(px) + "|" + std::to_string(wrap) + "|" + align + "|" + text;
    auto it = texts.find(key);
    if (it != texts.end()) {
      it->second.lastDraw = drawCount;
      return &it->second;
    }
    checkGlyphs(font, text);
    TTF_SetFontSize(font, px);
    TTF_SetFontWrappedAlign(font, align == "left"    ? TTF_WRAPPED_ALIGN_LEFT
                                  : align == "right" ? TTF_WRAPPED_ALIGN_RIGHT
                                                     : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                       static_cast<Uint32>(std::max(0, wrap)));
    if (!surf) return nullptr;
    TextEntry e;
    e.texture = SDL_CreateTextureFromSurface(renderer, surf);
    e.w = surf->w;
    e.h = surf->h;
    e.lastDraw = drawCount;
    SDL_FreeSurface(surf);
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    return &(texts[key] = e);
  }

  void drawText(Engine& engine, const Text& text, const GameObject& o) {
    if (text.text.empty() || text.color.a <= 0) return;
    TTF_Font* font = interfaceFont(engine.content());
    if (!font) return;
    const Transform& t = o.transform();
    Rect local = {{-50, -50}, {100, 100}};
    if (auto* rt = o.getComponent<RectTransform>()) local = rt->rect();
    Vec3 s = t.lossyScale();
    int px = static_cast<int>(std::lround(text.fontSize * std::fabs(s.y) * scale));
    if (px < 1) return;
    float boxW = std::fabs(local.size.x * s.x) * scale;
    TextEntry* e = textTexture(font, text.text, px, static_cast<int>(boxW), text.alignment);
    if (!e) return;
    Vec2 lc = local.center();
    Vec3 c3 = t.transformPoint({lc.x, lc.y, 0});
    Vec2 c{c3.x * scale, c3.y * scale};
    float x = c.x - e->w / 2.0f;
    if (text.alignment == "left") x = c.x - boxW / 2;
    if (text.alignment == "right") x = c.x + boxW / 2 - e->w;
    SDL_FRect dst{x, c.y - e->h / 2.0f, static_cast<float>(e->w), static_cast<float>(e->h)};
    SDL_FPoint pivot{c.x - dst.x, c.y - dst.y};  // turns about the rect's centre
    SDL_SetTextureColorMod(e->texture, channel(text.color.r), channel(text.color.g), channel(text.color.b));
    SDL_SetTextureAlphaMod(e->texture, channel(text.color.a));
    SDL_RenderCopyExF(renderer, e->texture, nullptr, &dst, t.rotation(), &pivot, SDL_FLIP_NONE);
  }

  void drawInterface(Engine& engine) {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
      if (!o.activeSelf() || o.pendingDestroy()) return;
      if (auto* img = o.getComponent<Image>(); img && img->visible()) drawImage(*img, o);
      if (auto* txt = o.getComponent<Text>(); txt && txt->visible()) drawText(engine, *txt, o);
      for (size_t i = 0; i < o.childCount(); ++i) walk(*o.child(i));
    };
    for (Canvas* c : ui::canvasesInDrawOrder(engine.scene())) walk(c->gameObject());
  }

  // The margins beside the field of a wide screen, quiet and in the game's colours: the sky
  // darkened, the content's "marginArt" sprite tiled over it in "marginArtColor", "marginArtSize"
  // world units a tile (its own size by default) at the field's scale, and a soft shadow where they
  // meet the field.
  void drawMargins(Engine& engine, const Camera* cam, Color sky) {
    const Screen& screen = engine.screen();
    const float left = screen.fieldLeft() * scale, right = (screen.fieldLeft() + screen.fieldWidth()) * scale;
    const float width = screen.width * scale, height = screen.height * scale;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, channel(sky.r * kMarginShade), channel(sky.g * kMarginShade),
                           channel(sky.b * kMarginShade), 255);
    const SDL_FRect sides[2] = {{0, 0, left, height}, {right, 0, width - right, height}};
    SDL_RenderFillRectsF(renderer, sides, 2);

    const std::string art = engine.content().setting("marginArt");
    const SpriteFrame* frame = art.empty() ? nullptr : SpriteCatalog::current().find(art);
    if (!art.empty() && !frame) warnOnce("margin art \"" + art + "\" is not in the art; the margins stay plain");
    if (frame && cam && frame->size.x > 0 && frame->size.y > 0) {
      Color tone{1, 1, 1, 0.4f};
      parseHexColor(engine.content().setting("marginArtColor"), tone);
      const float ppu = cam->pixelsPerUnit() * scale;
      const float across = engine.content().settingNumber("marginArtSize", frame->size.x);
      const Vec2 tile{across * ppu, across * frame->size.y / frame->size.x * ppu};
      // Tiles start at the field's edges and run outwards, so both sides mirror each other.
      for (int side = 0; side < 2 && tile.x >= 1 && tile.y >= 1; ++side) {
        const float from = side == 0 ? left : right, to = side == 0 ? 0 : width;
        const float step = side == 0 ? -tile.x : tile.x;
        const int columns = static_cast<int>(std::ceil(std::fabs(to - from) / tile.x));
        SDL_Rect clip{static_cast<int>(std::lround(sides[side].x)), 0, static_cast<int>(std::lround(sides[side].w)),
                      static_cast<int>(std::lround(height))};
        SDL_RenderSetClipRect(renderer, &clip);
        for (int c = 0; c < columns; ++c)
          for (float y = tile.y / 2; y - tile.y / 2 < height; y += tile.y)
            drawSprite(Sprite{art}, {from + step * (c + 0.5f), y}, tile, 0, SDL_FLIP_NONE, tone);
        SDL_RenderSetClipRect(renderer, nullptr);
      }
    }

    // The shadow: dark at the field's edge, gone a little way out.
    const float reach = screen.fieldWidth() * scale * kShadowReach;
    const SDL_Color dark{0, 0, 0, 110}, clear{0, 0, 0, 0};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    auto band = [&](float edge, float outer) {
      const SDL_Vertex v[4] = {{{edge, 0}, dark, {0, 0}},
                               {{outer, 0}, clear, {0, 0}},
                               {{outer, height}, clear, {0, 0}},
                               {{edge, height}, dark, {0, 0}}};
      const int corners[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(renderer, nullptr, v, 4, corners, 6);
    };
    band(left, std::max(0.0f, left - reach));
    band(right, std::min(width, right + reach));
  }

  void dropUnusedText() {
    for (auto it = texts.begin(); it != texts.end();) {
      if (it->second.lastDraw != drawCount) {
        SDL_DestroyTexture(it->second.texture);
        it = texts.erase(it);
      } else {
        ++it;
      }
    }
  }
};

SceneDrawer::SceneDrawer(SDL_Renderer* renderer, bool lasting) : impl_(std::make_unique<Impl>(renderer, lasting)) {}
SceneDrawer::~SceneDrawer() = default;

void SceneDrawer::draw(Engine& engine, float scale) {
  Impl& d = *impl_;
  ++d.drawCount;
  d.scale = scale;
  ui::layout(engine.scene(), engine.screen());
  Camera* cam = Camera::mainIn(engine.scene());
  Color bg = cam ? cam->background : Color{0, 0, 0, 1};
  SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(d.renderer, channel(bg.r), channel(bg.g), channel(bg.b), channel(bg.a));
  SDL_RenderClear(d.renderer);
  const Screen& screen = engine.screen();
  if (screen.hasMargins()) {
    d.drawMargins(engine, cam, bg);
    // Nothing of the game reaches into the margins.
    SDL_Rect field{static_cast<int>(std::lround(screen.fieldLeft() * scale)), 0,
                   static_cast<int>(std::lround(screen.fieldWidth() * scale)),
                   static_cast<int>(std::lround(screen.height * scale))};
    SDL_RenderSetClipRect(d.renderer, &field);
  }
  if (cam) d.drawWorld(engine, *cam);
  if (cam) d.drawDebugLines(*cam);
  d.drawInterface(engine);
  SDL_RenderSetClipRect(d.renderer, nullptr);
  d.dropUnusedText();
}

}  // namespace eng::sdl
