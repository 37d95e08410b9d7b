// JSON file store. The file looks like {"format": 1, "values": {"music": 1, "tyuiop": "AQ..."}}:
// a JSON integer is an integer slot, a JSON string a text slot.
#include "platform/store/FileStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string_view>
#include <system_error>

#include "platform/log/Log.h"
#include "platform/store/StoreDocument.h"

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempPrefix = "store.json.tmp-";

std::string errnoText(int err) { return std::error_code(err, std::generic_category()).message(); }

// Writes all of `data`, retrying short writes and interrupted calls.
bool writeAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Makes a rename or unlink in `dir` durable. Folders whose file system cannot sync them (EINVAL)
// are accepted as they are.
bool syncFolder(const fs::path& dir, std::string& failure) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    failure = "cannot open folder " + dir.string() + ": " + errnoText(errno);
    return false;
  }
  bool ok = ::fsync(fd) == 0 || errno == EINVAL;
  if (!ok) failure = "cannot sync folder " + dir.string() + ": " + errnoText(errno);
  ::close(fd);
  return ok;
}

enum class ReadResult { Ok, Absent, Failed };

// Reads the store file without ever blocking or filling memory: a FIFO, a device or a link to one
// is refused before the first read, and so is a file larger than a store document can be.
ReadResult readStoreFile(const fs::path& path, std::string& out, std::string& failure) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Absent;
    failure = "cannot be read: " + errnoText(errno);
    return ReadResult::Failed;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    failure = "cannot be read: " + errnoText(errno);
  } else if (!S_ISREG(st.st_mode)) {
    failure = "is not a regular file";
  } else if (static_cast<unsigned long long>(st.st_size) > storedoc::kMaxBytes) {
    failure = "is larger than 4 MiB";
  }
  out.clear();
  char buffer[8192];
  while (failure.empty()) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      failure = "cannot be read: " + errnoText(errno);
    } else if (n == 0) {
      break;
    } else if (out.size() + static_cast<size_t>(n) > storedoc::kMaxBytes) {
      failure = "is larger than 4 MiB";  // it grew while being read
    } else {
      out.append(buffer, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  return failure.empty() ? ReadResult::Ok : ReadResult::Failed;
}

// Writes `data` to a new file `temp` and syncs it. Returns what went wrong (the temp file is then
// gone), or an empty text.
std::string writeTempDurably(const fs::path& temp, std::string_view data) {
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + temp.string() + ": " + errnoText(errno);
  std::string failure;
  if (!writeAll(fd, data)) {
    failure = "cannot write " + temp.string() + ": " + errnoText(errno);
  } else if (::fsync(fd) != 0) {
    failure = "cannot sync " + temp.string() + ": " + errnoText(errno);
  }
  if (::close(fd) != 0 && failure.empty()) failure = "cannot close " + temp.string() + ": " + errnoText(errno);
  if (!failure.empty()) ::unlink(temp.c_str());
  return failure;
}

// store.json.damaged-<unix time>, then -2, -3, ... for the attempts after the first.
fs::path damagedName(const fs::path& dir, int attempt) {
  const std::string base = std::string(FileStore::kFileName) + ".damaged-" + std::to_string(std::time(nullptr));
  return dir / (attempt == 1 ? base : base + "-" + std::to_string(attempt));
}

}  // namespace

fs::path defaultDataDir() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // XDG asks for relative paths to be ignored.
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "brivolt";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "brivolt";
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir) {
    return fs::path(entry->pw_dir) / ".local" / "share" / "brivolt";
  }
  return fs::path("brivolt-data");
}

FileStore::FileStore(fs::path dataDir, StepProbe probe)
    : dir_(std::move(dataDir)), file_(dir_ / kFileName), probe_(std::move(probe)) {
  std::error_code ec;
  fs::create_directories(dir_, ec);
  if (ec || !fs::is_directory(dir_, ec)) {
    canPersist_ = false;
    log::error("Store folder " + dir_.string() + " cannot be used (" +
               (ec ? ec.message() : std::string("not a folder")) + "); values will not be kept after this launch");
    return;
  }
  removeStaleTempFiles();
  load();
}

// A writer killed between creating its temp file and the rename leaves the temp file behind. Only
// files of processes that no longer run are removed, so a second live store is not disturbed.
void FileStore::removeStaleTempFiles() {
  std::error_code ec;
  for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.rfind(kTempPrefix, 0) != 0) continue;
    long pid = std::strtol(name.c_str() + kTempPrefix.size(), nullptr, 10);
    if (pid > 0 && pid != ::getpid() && ::kill(static_cast<pid_t>(pid), 0) == 0) continue;
    std::error_code removeError;
    fs::remove(it->path(), removeError);
  }
}

void FileStore::load() {
  std::string text;
  std::string failure;
  std::vector<storedoc::DroppedValue> dropped;
  switch (readStoreFile(file_, text, failure)) {
    case ReadResult::Absent:
      return;
    case ReadResult::Failed:
      break;
    case ReadResult::Ok: {
      if (storedoc::read(text, memory_, failure, dropped)) {
        if (!dropped.empty()) keepOriginalOfDropped(text, dropped, "Store file " + file_.string());
        return;
      }
      failure = "is damaged: " + failure;
      break;
    }
  }

  std::string movedTo;
  if (moveAside(movedTo)) {
    log::error("Store file " + file_.string() + " " + failure + "; kept it as " + movedTo +
               " and started with an empty store");
  } else {
    canPersist_ = false;
    log::error("Store file " + file_.string() + " " + failure + " and could not be set aside (" + movedTo +
               "); started with an empty store that will not be saved this launch");
  }
}

// Renames the store file to the first free damaged name. A hard link refuses to replace an existing
// name, so no earlier damaged file is lost.
bool FileStore::moveAside(std::string& movedTo) {
  for (int attempt = 1; attempt < 1000; ++attempt) {
    fs::path target = damagedName(dir_, attempt);
    if (::link(file_.c_str(), target.c_str()) == 0) {
      if (::unlink(file_.c_str()) != 0) {
        movedTo = "cannot remove it after linking " + target.string() + ": " + errnoText(errno);
        return false;
      }
    } else if (errno == EEXIST) {
      continue;
    } else {
      // No hard links here (or the store file is a folder): rename, checking the name first.
      std::error_code ec;
      if (fs::exists(fs::symlink_status(target, ec))) continue;
      fs::rename(file_, target, ec);
      if (ec) {
        movedTo = ec.message();
        return false;
      }
    }
    std::string syncFailure;
    syncFolder(dir_, syncFailure);  // The file is renamed either way; a lost sync only undoes the rename.
    movedTo = target.string();
    return true;
  }
  movedTo = "no free name";
  return false;
}

// The copy is complete on disk before it takes its name, so a damaged name never holds half a file.
bool FileStore::keepCopy(std::string_view text, std::string& where) {
  const fs::path temp = nextTempPath();
  where = writeTempDurably(temp, text);
  if (!where.empty()) return false;
  for (int attempt = 1; attempt < 1000; ++attempt) {
    fs::path target = damagedName(dir_, attempt);
    if (::link(temp.c_str(), target.c_str()) != 0) {
      if (errno == EEXIST) continue;
      std::error_code ec;
      if (fs::exists(fs::symlink_status(target, ec))) continue;
      if (::rename(temp.c_str(), target.c_str()) != 0) break;
    }
    ::unlink(temp.c_str());
    syncFolder(dir_, where);
    where = target.string();
    return true;
  }
  where = "no free name: " + errnoText(errno);
  ::unlink(temp.c_str());
  return false;
}

// Temp names carry the process and a counter; the writer and a copy aside at load never share one.
fs::path FileStore::nextTempPath() {
  return dir_ / (std::string(kTempPrefix) + std::to_string(::getpid()) + "-" + std::to_string(++tempCounter_));
}

FileStore::~FileStore() {
  flush();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  if (writer_.joinable()) writer_.join();
}

void FileStore::persist(std::string document) {
  {
    std::lock_guard lock(mutex_);
    waiting_ = std::move(document);
    if (!writer_.joinable()) writer_ = std::thread([this] { writerLoop(); });
  }
  wake_.notify_one();
}

void FileStore::commit() {
  reportWrites();
  DocumentStore::commit();
}

bool FileStore::flush() {
  commit();
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return !waiting_ && !writing_; });
  lock.unlock();
  reportWrites();
  std::lock_guard again(mutex_);
  return canPersist_ && failure_.empty();
}

void FileStore::reportWrites() {
  std::string failure;
  {
    std::lock_guard lock(mutex_);
    if (failure_.empty()) {
      if (failureReported_) log::info("Store is being saved again");
      failureReported_ = false;
      return;
    }
    // The values are still in memory: the next commit writes them again.
    if (!waiting_ && !writing_) changed();
    if (failureReported_) return;
    failureReported_ = true;
    failure = failure_;
  }
  log::error("Store not saved: " + failure);
}

void FileStore::writerLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return waiting_ || stopping_; });
    if (!waiting_) return;
    std::string document = std::move(*waiting_);
    waiting_.reset();
    writing_ = true;
    lock.unlock();
    std::string failure = writeDurably(document);
    lock.lock();
    writing_ = false;
    failure_ = std::move(failure);
    idle_.notify_all();
  }
}

std::string FileStore::writeDurably(const std::string& document) {
  const unsigned commit = ++commits_;
  auto step = [&](Step s) {
    if (probe_) probe_(commit, s, document);
  };
  const fs::path temp = nextTempPath();
  step(Step::CreateTemp);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + temp.string() + ": " + errnoText(errno);
  std::string failure;
  step(Step::Write);
  if (!writeAll(fd, document)) {
    failure = "cannot write " + temp.string() + ": " + errnoText(errno);
  } else {
    step(Step::SyncTemp);
    if (::fsync(fd) != 0) failure = "cannot sync " + temp.string() + ": " + errnoText(errno);
  }
  if (::close(fd) != 0 && failure.empty()) failure = "cannot close " + temp.string() + ": " + errnoText(errno);
  if (failure.empty()) {
    step(Step::Rename);
    if (::rename(temp.c_str(), file_.c_str()) != 0)
      failure = "cannot replace " + file_.string() + ": " + errnoText(errno);
  }
  if (!failure.empty()) {
    ::unlink(temp.c_str());
    return failure;
  }
  step(Step::SyncFolder);
  syncFolder(dir_, failure);
  step(Step::Done);
  return failure;
}

}  // namespace eng
