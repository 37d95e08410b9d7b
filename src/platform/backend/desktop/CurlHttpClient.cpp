// The libcurl worker: a multi handle polled on its own thread, woken when a request is queued.
#include "platform/backend/desktop/CurlHttpClient.h"

#include <curl/curl.h>

#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace eng {
namespace {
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

  std::mutex mutex;
  std::deque<Job> incoming;
  std::deque<std::pair<uint64_t, HttpReply>> finished;
  bool stopping = false;
  CURLM* multi = nullptr;
  std::thread thread;

  Worker() {
    static std::once_flag global;
    std::call_once(global, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi = curl_multi_init();
    thread = std::thread([this] { run(); });
  }

  ~Worker() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    curl_multi_wakeup(multi);
    thread.join();
    curl_multi_cleanup(multi);
  }

  void add(Job job) {
    {
      std::lock_guard lock(mutex);
      incoming.push_back(std::move(job));
    }
    curl_multi_wakeup(multi);
  }

  Transfer* begin(const Job& job) {
    auto* t = new Transfer;
    t->id = job.id;
    t->easy = curl_easy_init();
    if (!t->easy) {
      delete t;
      return nullptr;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    // Only web addresses, also after a redirect: the address comes from settings, not from code.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, job.timeoutMs);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM on a worker thread
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t);
    curl_multi_add_handle(multi, e);
    return t;
  }

  HttpReply end(Transfer& t, CURLcode code) {
    HttpReply r;
    if (code == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
      r.status = static_cast<int>(status);
      r.body = std::move(t.body);
    } else {
      r.error = t.tooBig ? "reply larger than " + std::to_string(kMaxBodyBytes) + " bytes"
                         : std::string(curl_easy_strerror(code)) + (t.error[0] ? std::string(": ") + t.error : "");
    }
    return r;
  }

  void drop(Transfer* t) {
    curl_multi_remove_handle(multi, t->easy);
    curl_easy_cleanup(t->easy);
    delete t;
  }

  void run() {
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
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* m = curl_multi_info_read(multi, &left)) {
        if (m->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(m->easy_handle, CURLINFO_PRIVATE, &t);
        HttpReply reply = end(*t, m->data.result);
        {
          std::lock_guard lock(mutex);
          finished.emplace_back(t->id, std::move(reply));
        }
        std::erase(active, t);
        drop(t);
      }
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (Transfer* t : active) drop(t);
  }
};

CurlHttpClient::CurlHttpClient() = default;

CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::start(uint64_t id, const std::string& url) {
  long ms = static_cast<long>(timeoutSeconds() * 1000);
  // curl and its TLS library start with the first request: a run that asks for nothing does not pay
  // for them (their start-up touches megabytes) nor keep a thread.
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
