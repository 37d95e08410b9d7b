// brivolt-atlas-pack: packs the rasterised sprite PNGs into atlas pages and an index the engine reads.
//
//   brivolt-atlas-pack OUT_DIR PIXELS_PER_UNIT [--first LIST] NAME=FILE.png...
//
// --first names a text file of sprite names (one a line, # starts a comment): they are packed before
// all others, onto as few pages as they fill, so a screen that shows only them uploads only those.
// Writes OUT_DIR/atlas-N.png pages (at most 1024×1024 each, 2048×2048 for the browser) and OUT_DIR/atlas.json:
//   {"pixelsPerUnit": P, "pages": ["atlas-0.png", ...],
//    "sprites": {"NAME": {"page": 0, "x": 0, "y": 0, "w": 200, "h": 200}, ...}}
// Each sprite keeps a 1-pixel copy of its own edge around it and transparent space beyond, so
// filtered drawing never picks up a neighbour.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>

namespace {

// Small pages on the desktop: a scene decodes and uploads only the pages it draws, one at a time. The
// browser build asks for larger ones (fewer files compress better for the download).
#ifndef BRIVOLT_ATLAS_PAGE_SIZE
#define BRIVOLT_ATLAS_PAGE_SIZE 1024
#endif
constexpr int kPageSize = BRIVOLT_ATLAS_PAGE_SIZE;
constexpr int kEdge = 1;  // copied edge pixels around each sprite
constexpr int kGap = 2;   // transparent pixels between neighbours

struct Input {
  std::string name;
  int w = 0, h = 0;
  std::vector<unsigned char> rgba;
  int page = 0, x = 0, y = 0;
};

struct Page {
  std::vector<unsigned char> rgba;
  int usedHeight = 0;
};

std::string jsonEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

void blit(Page& page, const Input& in) {
  // The sprite with its edge pixels repeated kEdge times outwards.
  for (int y = -kEdge; y < in.h + kEdge; ++y)
    for (int x = -kEdge; x < in.w + kEdge; ++x) {
      int sx = std::clamp(x, 0, in.w - 1), sy = std::clamp(y, 0, in.h - 1);
      int dx = in.x + x, dy = in.y + y;
      std::memcpy(&page.rgba[(static_cast<size_t>(dy) * kPageSize + dx) * 4],
                  &in.rgba[(static_cast<size_t>(sy) * in.w + sx) * 4], 4);
    }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUT_DIR PIXELS_PER_UNIT NAME=FILE.png...\n", argv[0]);
    return 2;
  }
  std::string outDir = argv[1];
  double ppu = std::atof(argv[2]);
  std::vector<Input> inputs;
  std::set<std::string> first;
  for (int i = 3; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--first" && i + 1 < argc) {
      std::ifstream list(argv[++i]);
      if (!list) {
        std::fprintf(stderr, "atlas-pack: cannot read %s\n", argv[i]);
        return 1;
      }
      for (std::string line; std::getline(list, line);) {
        line = line.substr(0, line.find('#'));
        size_t b = line.find_first_not_of(" \t\r"), e = line.find_last_not_of(" \t\r");
        if (b != std::string::npos) first.insert(line.substr(b, e - b + 1));
      }
      continue;
    }
    size_t eq = arg.find('=');
    if (eq == std::string::npos) {
      std::fprintf(stderr, "atlas-pack: expected NAME=FILE, got %s\n", arg.c_str());
      return 2;
    }
    Input in;
    in.name = arg.substr(0, eq);
    int channels = 0;
    unsigned char* data = stbi_load(arg.c_str() + eq + 1, &in.w, &in.h, &channels, 4);
    if (!data) {
      std::fprintf(stderr, "atlas-pack: cannot read %s: %s\n", arg.c_str() + eq + 1, stbi_failure_reason());
      return 1;
    }
    in.rgba.assign(data, data + static_cast<size_t>(in.w) * in.h * 4);
    stbi_image_free(data);
    if (in.w + 2 * (kEdge + kGap) > kPageSize || in.h + 2 * (kEdge + kGap) > kPageSize) {
      std::fprintf(stderr, "atlas-pack: %s is larger than an atlas page\n", in.name.c_str());
      return 1;
    }
    inputs.push_back(std::move(in));
  }

  for (const std::string& name : first)
    if (std::none_of(inputs.begin(), inputs.end(), [&](const Input& in) { return in.name == name; })) {
      std::fprintf(stderr, "atlas-pack: --first names %s, which is not among the sprites\n", name.c_str());
      return 1;
    }

  // Shelf packing, the --first sprites before the rest, tallest first within each; names break ties so
  // the output does not depend on argument order.
  std::vector<Input*> order;
  for (auto& in : inputs) order.push_back(&in);
  std::sort(order.begin(), order.end(), [&](const Input* a, const Input* b) {
    bool fa = first.count(a->name) > 0, fb = first.count(b->name) > 0;
    if (fa != fb) return fa;
    return a->h != b->h ? a->h > b->h : a->name < b->name;
  });
  std::vector<Page> pages(1);
  pages[0].rgba.assign(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
  int shelfX = 0, shelfY = 0, shelfH = 0;
  const int pad = kEdge + kGap;
  for (Input* in : order) {
    int w = in->w + 2 * pad, h = in->h + 2 * pad;
    if (shelfX + w > kPageSize) {
      shelfY += shelfH;
      shelfX = 0;
      shelfH = 0;
    }
    if (shelfY + h > kPageSize) {
      pages.emplace_back();
      pages.back().rgba.assign(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
      shelfX = shelfY = shelfH = 0;
    }
    in->page = static_cast<int>(pages.size()) - 1;
    in->x = shelfX + pad;
    in->y = shelfY + pad;
    shelfX += w;
    shelfH = std::max(shelfH, h);
    Page& page = pages.back();
    page.usedHeight = std::max(page.usedHeight, shelfY + h);
    blit(page, *in);
  }

  std::string json = "{\n  \"pixelsPerUnit\": " + std::to_string(ppu) + ",\n  \"pages\": [";
  for (size_t p = 0; p < pages.size(); ++p) {
    std::string file = "atlas-" + std::to_string(p) + ".png";
    // Pages are cut to the height they use (rounded up to a multiple of 4).
    int height = std::max(4, (pages[p].usedHeight + 3) / 4 * 4);
    std::string path = outDir + "/" + file;
    if (!stbi_write_png(path.c_str(), kPageSize, height, 4, pages[p].rgba.data(), kPageSize * 4)) {
      std::fprintf(stderr, "atlas-pack: cannot write %s\n", path.c_str());
      return 1;
    }
    json += (p ? ", \"" : "\"") + file + "\"";
  }
  json += "],\n  \"sprites\": {";
  std::sort(inputs.begin(), inputs.end(), [](const Input& a, const Input& b) { return a.name < b.name; });
  for (size_t i = 0; i < inputs.size(); ++i) {
    const Input& in = inputs[i];
    json += std::string(i ? "," : "") + "\n    \"" + jsonEscape(in.name) + "\": {\"page\": " + std::to_string(in.page) +
            ", \"x\": " + std::to_string(in.x) + ", \"y\": " + std::to_string(in.y) +
            ", \"w\": " + std::to_string(in.w) + ", \"h\": " + std::to_string(in.h) + "}";
  }
  json += "\n  }\n}\n";
  std::ofstream out(outDir + "/atlas.json", std::ios::binary);
  out << json;
  return out ? 0 : 1;
}
