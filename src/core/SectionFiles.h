// The level sections of a content folder, one file each under templates/sections/<pool>/, and
// finding one by the name a designer types ("Easy/hinge-swing").
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct SectionFile {
  std::string pool;          // its folder: "veryEasy", "Easy", ..., "bonus"
  std::string file;          // file name without ".json": "03-hinge-swing"
  std::string templateName;  // "sections/Easy/03-hinge-swing"

  // "Easy/03-hinge-swing".
  std::string id() const { return pool + "/" + file; }
  // The file name without its ordering prefix: "hinge-swing".
  std::string name() const;
};

// Every section file, the pools in course order (unknown folders after them, by name), each pool
// in file name order.
std::vector<SectionFile> listSections(const std::filesystem::path& contentDir);

// POOL/NAME, or NAME alone when only one pool has it; NAME with or without its numeric prefix.
std::optional<SectionFile> findSection(const std::vector<SectionFile>& sections, std::string_view query);

// Up to `count` section ids nearest to `query` in spelling, nearest first.
std::vector<std::string> closeSectionNames(const std::vector<SectionFile>& sections, std::string_view query,
                                           size_t count = 5);

}  // namespace game
