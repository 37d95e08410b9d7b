// The durable key-value store: one JSON file in the game's data folder, replaced whole and
// atomically at each commit by a writer thread of its own, so a frame never waits for the disk.
#pragma once
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/store/DocumentStore.h"
#include "platform/store/MemoryStore.h"

namespace eng {

// Where the game keeps its data on a desktop: $XDG_DATA_HOME/brivolt, else $HOME/.local/share/brivolt
// (the account's home folder when HOME is unset; "brivolt-data" in the working folder as a last resort).
std::filesystem::path defaultDataDir();

class FileStore final : public DocumentStore {
 public:
  static constexpr const char* kFileName = "store.json";

  // The steps of writing one commit, in order; Done follows the last.
  enum class Step { CreateTemp, Write, SyncTemp, Rename, SyncFolder, Done };
  // Watches the writer (fault-injection tests): called on the writer thread before each step of
  // commit number `commit` (from 1) that writes `document`.
  using StepProbe = std::function<void(unsigned commit, Step step, const std::string& document)>;

  // Loads `dataDir`/store.json, creating the folder when missing. A file that cannot be read or
  // parsed (not a regular file, larger than 4 MiB, not a store document) is renamed to
  // store.json.damaged-<unix time>[-n] (never over an existing file), reported with one error line,
  // and the store starts empty. Values of the wrong kind in a readable file are dropped, one error
  // line each, with the original file copied to such a name.
  explicit FileStore(std::filesystem::path dataDir, StepProbe probe = {});
  // Waits for the last commit.
  ~FileStore() override;

  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  const std::filesystem::path& filePath() const { return file_; }

  // Hands the newest document to the writer (a document still waiting is replaced by it: the newest
  // wins) and reports, once for a run of them, writes that failed since the last commit.
  void commit() override;
  bool flush() override;

 private:
  void load();
  void removeStaleTempFiles();
  bool moveAside(std::string& movedTo);
  void persist(std::string document) override;
  bool keepCopy(std::string_view text, std::string& where) override;
  std::filesystem::path nextTempPath();
  void writerLoop();
  // Temp file, fsync, rename over the store file, fsync of the folder: a process killed at any
  // moment leaves the old or the new file, never a torn one. Returns what went wrong, or "".
  std::string writeDurably(const std::string& document);
  // Logs what the writer met since the last report (game thread).
  void reportWrites();

  std::filesystem::path dir_;
  std::filesystem::path file_;
  StepProbe probe_;
  std::atomic<unsigned> tempCounter_ = 0;

  std::mutex mutex_;
  std::condition_variable wake_;  // a document to write, or the end
  std::condition_variable idle_;  // nothing waiting and nothing being written
  std::optional<std::string> waiting_;
  bool writing_ = false;
  bool stopping_ = false;
  unsigned commits_ = 0;
  std::string failure_;  // of the writer's last write, "" when it worked
  bool failureReported_ = false;
  std::thread writer_;
};

}  // namespace eng
