// The libcurl worker: a multi handle polled on its own thread, woken when a request is queued.
// libcurl is loaded with the first request: linked, it and its TLS and authentication libraries
// (twenty of them) are mapped and relocated at every launch, some megabytes of memory for a game
// that may never ask the network for anything.
#include "platform/backend/desktop/CurlHttpClient.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <deque>
#include <mutex>
#include <thread>
#include <type_traits>
#include <utility>

namespace eng {
namespace {

// The libcurl functions the worker calls, found in the library once it is loaded.
struct Curl {
  decltype(&curl_global_init) global_init;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_wakeup) multi_wakeup;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_easy_cleanup) easy_cleanup;
};

// Null when the library or one of its functions is missing (every request then fails, saying so).
const Curl* loadCurl() {
  static const Curl* loaded = []() -> const Curl* {
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    static Curl c;
    bool complete = true;
    auto find = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      complete = complete && fn;
    };
    find(c.global_init, "curl_global_init");
    find(c.multi_init, "curl_multi_init");
    find(c.multi_wakeup, "curl_multi_wakeup");
    find(c.multi_cleanup, "curl_multi_cleanup");
    find(c.multi_add_handle, "curl_multi_add_handle");
    find(c.multi_remove_handle, "curl_multi_remove_handle");
    find(c.multi_perform, "curl_multi_perform");
    find(c.multi_info_read, "curl_multi_info_read");
    find(c.multi_poll, "curl_multi_poll");
    find(c.easy_init, "curl_easy_init");
    find(c.easy_setopt, "curl_easy_setopt");
    find(c.easy_getinfo, "curl_easy_getinfo");
    find(c.easy_strerror, "curl_easy_strerror");
    find(c.easy_cleanup, "curl_easy_cleanup");
    if (!complete || c.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
    return &c;
  }();
  return loaded;
}

struct Transfer {
  uint64_t id = 0;
  CURL* easy = nullptr;
  std::string body;
  bool tooBig = false;
  char error[CURL_ERROR_SIZE] = {};
};

size_t collect(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->body.size() + n > CurlHttpClient::kMaxBodyBytes) {
    t->tooBig = true;
    return 0;  // makes curl stop with a write error
  }
  t->body.append(data, n);
  return n;
}
}  // namespace

struct CurlHttpClient::Worker {
  struct Job {
    uint64_t id;
    std::string url;
    long timeoutMs;
  };

  static constexpr const char* kNoLibrary = "the HTTP library libcurl.so.4 cannot be loaded";

  std::mutex mutex;
  std::deque<Job> incoming;
  std::deque<std::pair<uint64_t, HttpReply>> finished;
  bool stopping = false;
  // Set under the mutex by the worker once it has tried to load libcurl (null: no libcurl here,
  // every request fails).
  bool loaded = false;
  const Curl* curl = nullptr;
  CURLM* multi = nullptr;
  std::thread thread;

  // The thread loads libcurl itself: loading and relocating it and its libraries takes a frame or
  // more, which the frame that asks for something should not wait for.
  Worker() {
    thread = std::thread([this] { run(); });
  }

  ~Worker() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
      if (multi) curl->multi_wakeup(multi);
    }
    thread.join();
    if (multi) curl->multi_cleanup(multi);
  }

  void add(Job job) {
    std::lock_guard lock(mutex);
    if (loaded && !curl) {
      finished.emplace_back(job.id, HttpReply{0, "", kNoLibrary});
      return;
    }
    incoming.push_back(std::move(job));
    if (multi) curl->multi_wakeup(multi);
  }

  Transfer* begin(const Job& job) {
    auto* t = new Transfer;
    t->id = job.id;
    t->easy = curl->easy_init();
    if (!t->easy) {
      delete t;
      return nullptr;
    }
    CURL* e = t->easy;
    curl->easy_setopt(e, CURLOPT_URL, job.url.c_str());
    curl->easy_setopt(e, CURLOPT_HTTPGET, 1L);
    // Only web addresses, also after a redirect: the address comes from settings, not from code.
    curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, job.timeoutMs);
    curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM on a worker thread
    curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, collect);
    curl->easy_setopt(e, CURLOPT_WRITEDATA, t);
    curl->easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl->easy_setopt(e, CURLOPT_PRIVATE, t);
    curl->multi_add_handle(multi, e);
    return t;
  }

  HttpReply end(Transfer& t, CURLcode code) {
    HttpReply r;
    if (code == CURLE_OK) {
      long status = 0;
      curl->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
      r.status = static_cast<int>(status);
      r.body = std::move(t.body);
    } else {
      r.error = t.tooBig ? "reply larger than " + std::to_string(kMaxBodyBytes) + " bytes"
                         : std::string(curl->easy_strerror(code)) + (t.error[0] ? std::string(": ") + t.error : "");
    }
    return r;
  }

  void drop(Transfer* t) {
    curl->multi_remove_handle(multi, t->easy);
    curl->easy_cleanup(t->easy);
    delete t;
  }

  void run() {
    const Curl* c = loadCurl();
    CURLM* m = c ? c->multi_init() : nullptr;
    {
      std::lock_guard lock(mutex);
      loaded = true;
      curl = m ? c : nullptr;
      multi = m;
      if (!multi) {
        // Whatever was asked for while loading fails as every later request will.
        for (const Job& j : incoming) finished.emplace_back(j.id, HttpReply{0, "", kNoLibrary});
        incoming.clear();
        return;
      }
    }
    std::vector<Transfer*> active;
    for (;;) {
      std::deque<Job> jobs;
      {
        std::lock_guard lock(mutex);
        if (stopping) break;
        jobs.swap(incoming);
      }
      for (const Job& j : jobs) {
        if (Transfer* t = begin(j)) {
          active.push_back(t);
        } else {
          std::lock_guard lock(mutex);
          finished.emplace_back(j.id, HttpReply{0, "", "could not start a transfer"});
        }
      }
      int running = 0;
      curl->multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* m = curl->multi_info_read(multi, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl->easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
        HttpReply reply = end(*t, m->data.result);
        {
          std::lock_guard lock(mutex);
          finished.emplace_back(t->id, std::move(reply));
        }
        std::erase(active, t);
        drop(t);
      }
      curl->multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (Transfer* t : active) drop(t);
  }
};

CurlHttpClient::CurlHttpClient() = default;

CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::start(uint64_t id, const std::string& url) {
  long ms = static_cast<long>(timeoutSeconds() * 1000);
  // The first request starts the thread, which loads libcurl.
  if (!worker_) worker_ = std::make_unique<Worker>();
  worker_->add({id, url, ms < 1 ? 1 : ms});
}

void CurlHttpClient::poll() {
  if (!worker_) return;
  std::deque<std::pair<uint64_t, HttpReply>> done;
  {
    std::lock_guard lock(worker_->mutex);
    done.swap(worker_->finished);
  }
  for (auto& [id, reply] : done) finish(id, std::move(reply));
}

}  // namespace eng
