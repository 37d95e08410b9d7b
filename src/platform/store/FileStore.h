// The durable key-value store: one JSON file in the game's data folder, replaced whole and atomically on every write.
#pragma once
#include <filesystem>
#include <map>
#include <string>

#include "platform/store/DocumentStore.h"
#include "platform/store/MemoryStore.h"

namespace eng {

// Where the game keeps its data on a desktop: $XDG_DATA_HOME/brivolt, else $HOME/.local/share/brivolt
// (the account's home folder when HOME is unset; "brivolt-data" in the working folder as a last resort).
std::filesystem::path defaultDataDir();

class FileStore final : public DocumentStore {
 public:
  static constexpr const char* kFileName = "store.json";

  // Loads `dataDir`/store.json, creating the folder when missing. A file that cannot be read or
  // parsed (not a regular file, larger than 4 MiB, not a store document) is renamed to
  // store.json.damaged-<unix time>[-n] (never over an existing file), reported with one error line,
  // and the store starts empty. Values of the wrong kind in a readable file are dropped, one error
  // line each, with the original file copied to such a name.
  explicit FileStore(std::filesystem::path dataDir);

  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  const std::filesystem::path& filePath() const { return file_; }

 private:
  void load();
  void removeStaleTempFiles();
  bool moveAside(std::string& movedTo);
  // Returns only after the whole store is on disk (temp file, fsync, rename, fsync of the folder),
  // so a process killed at any moment leaves the old or the new file, never a torn one.
  bool commit() override;
  bool keepCopy(std::string_view text, std::string& where) override;
  std::filesystem::path nextTempPath();

  std::filesystem::path dir_;
  std::filesystem::path file_;
  unsigned tempCounter_ = 0;
};

}  // namespace eng
