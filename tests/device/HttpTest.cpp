// HTTP GET: the libcurl client against nginx on loopback, the scripted client, and waiting for a
// reply inside a timed sequence.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/Engine.h"
#include "platform/backend/desktop/CurlHttpClient.h"
#include "platform/device/Http.h"
#include "platform/device/ScriptedHttpClient.h"
#include "platform/scene/Registry.h"
#include "support/ContestDateService.h"
#include "support/TestContent.h"

using namespace eng;
using testing_support::ContestDateService;
using testing_support::SilentServer;

namespace {

// Collects replies until `request` is done. The cap only keeps a broken client from stalling the
// suite; nothing here measures how long a request takes.
void pumpUntilDone(HttpClient& client, const std::shared_ptr<const HttpRequest>& request) {
  // The steady clock is unaffected by changes to the system time, so the 60 seconds stay 60
  // seconds.
  auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!request->done() && std::chrono::steady_clock::now() < giveUp) {
    client.beginFrame();
    // beginFrame may just have delivered the reply, so done() is asked again to skip a useless
    // pause. Otherwise the 2 ms give the transfer time to move on without spinning.
    if (!request->done()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A fatal assertion leaves only this helper, not the test that called it, so the caller's own
  // checks still run after a failure here.
  ASSERT_TRUE(request->done()) << "the request to " << request->url() << " never completed";
}

// Searches the process's own memory map, which names each mapped file, for the library. If the map
// cannot be opened the text stays empty and the answer is false.
bool curlLoaded() {
  std::ifstream maps("/proc/self/maps");
  std::stringstream text;
  text << maps.rdbuf();
  return text.str().find("libcurl") != std::string::npos;
}

TEST(CurlHttpClient, GetsTheStatusAndBodyFromNginx) {
  auto service = ContestDateService::reply("2025-01-01T00:00:00+00:00/two, three");
  ASSERT_TRUE(service.running()) << service.error();
  CurlHttpClient client;
  // The map covers the whole process, not just this client, so the check holds only while nothing
  // else in the process has loaded libcurl.
  EXPECT_FALSE(curlLoaded()) << "libcurl is loaded by the first request, not by the client";
  auto request = client.get(service.url());
  pumpUntilDone(client, request);
  EXPECT_TRUE(curlLoaded());
  EXPECT_EQ(request->reply().status, 200);
  EXPECT_EQ(request->reply().body, "2025-01-01T00:00:00+00:00/two, three");
  EXPECT_EQ(request->reply().error, "");
  EXPECT_EQ(client.pending(), 0u);
}

TEST(CurlHttpClient, FailsOnceTheServerIsGone) {
  auto service = ContestDateService::reply("here");
  ASSERT_TRUE(service.running()) << service.error();
  // The address is copied while the service runs. After stop() it still names a real loopback
  // address, but one where nginx no longer answers.
  std::string url = service.url();
  service.stop();
  CurlHttpClient client;
  auto request = client.get(url);
  pumpUntilDone(client, request);
  EXPECT_TRUE(request->reply().failed());
  EXPECT_EQ(request->reply().body, "");
  EXPECT_NE(request->reply().error, "");
}

TEST(CurlHttpClient, GivesUpOnAServerThatNeverAnswers) {
  SilentServer silent;
  // Nobody can connect to port 0, so going on would test a failed connection instead of a timeout.
  ASSERT_NE(silent.port(), 0);
  CurlHttpClient client;
  // 0.2 seconds is far below the 60 second cap in pumpUntilDone, so the request ends through the
  // client's own timeout and not because the helper gave up.
  client.setTimeoutSeconds(0.2);
  auto request = client.get("http://127.0.0.1:" + std::to_string(silent.port()) + "/");
  pumpUntilDone(client, request);
  EXPECT_TRUE(request->reply().failed());
  // The search is for a part of libcurl's own error text, which tells a timeout from other
  // failures such as a refused connection.
  EXPECT_NE(request->reply().error.find("Timeout"), std::string::npos) << request->reply().error;
}

// Refused addresses must still complete as failed replies, or callers would wait for ever. The
// empty body matters most for the file address, where a fetch would return the file's content.
TEST(CurlHttpClient, FetchesOnlyWebAddresses) {
  CurlHttpClient client;
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "not a url"}) {
    auto request = client.get(url);
    pumpUntilDone(client, request);
    EXPECT_TRUE(request->reply().failed()) << url;
    EXPECT_EQ(request->reply().body, "") << url;
  }
}

TEST(CurlHttpClient, RepliesAreHandedOverOnlyAtTheStartOfAFrame) {
  auto service = ContestDateService::reply("ok");
  ASSERT_TRUE(service.running()) << service.error();
  CurlHttpClient client;
  auto request = client.get(service.url());
  // However long the worker has had, the main thread's request changes only in beginFrame.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // No beginFrame has run yet, so done() must be false even though a loopback reply has had 200 ms
  // to arrive.
  EXPECT_FALSE(request->done());
  pumpUntilDone(client, request);
  EXPECT_EQ(request->reply().body, "ok");
}

TEST(CurlHttpClient, AQuickReplyDoesNotWaitForASlowOneAndDroppingTheClientEndsBoth) {
  auto service = ContestDateService::reply("quick");
  ASSERT_TRUE(service.running()) << service.error();
  SilentServer silent;
  auto client = std::make_unique<CurlHttpClient>();
  // The limit is longer than the 60 second cap in pumpUntilDone, so the slow request cannot time
  // out and look finished while the quick one is awaited.
  client->setTimeoutSeconds(120);
  // The slow request goes first on purpose: a client that worked through its requests one at a
  // time would hold the quick one back behind it.
  auto slow = client->get("http://127.0.0.1:" + std::to_string(silent.port()) + "/");
  auto quick = client->get(service.url());
  pumpUntilDone(*client, quick);
  EXPECT_EQ(quick->reply().body, "quick");
  EXPECT_FALSE(slow->done());
  client.reset();  // joins the worker with the slow transfer still under way
  // The shared pointer keeps the request readable after its client is gone. An abandoned transfer
  // leaves it not done; it is not turned into a failure.
  EXPECT_FALSE(slow->done());
}

TEST(ScriptedHttpClient, RepliesGoToWaitingRequestsInOrder) {
  ScriptedHttpClient client;
  auto first = client.get("http://a/");
  auto second = client.get("http://b/");
  client.beginFrame();
  EXPECT_FALSE(first->done()) << "no reply scripted yet";

  client.respond("one");
  client.fail();
  client.beginFrame();
  ASSERT_TRUE(first->done());
  ASSERT_TRUE(second->done());
  EXPECT_EQ(first->reply().status, 200);
  EXPECT_EQ(first->reply().body, "one");
  EXPECT_TRUE(second->reply().failed());

  // A reply scripted before the request waits for it; one that was dropped does not use it up.
  client.respond("three");
  auto dropped = client.get("http://c/");
  dropped.reset();
  auto third = client.get("http://d/");
  EXPECT_FALSE(third->done()) << "never before the next frame";
  client.beginFrame();
  ASSERT_TRUE(third->done());
  EXPECT_EQ(third->reply().body, "three");
  EXPECT_EQ(client.requested(), (std::vector<std::string>{"http://a/", "http://b/", "http://c/", "http://d/"}));
  EXPECT_EQ(client.pending(), 0u);
}

// Waits for one GET in a timed sequence and notes the frame it resumed in.
class Fetcher : public Behaviour {
 public:
  // -1 means the sequence has not resumed. The tests expect frame counts of 1 and 6, so the two
  // cannot be confused.
  long resumedAt = -1;
  HttpReply reply;
  void Start() override { StartSequence(fetch()); }
  Sequence fetch() {
    reply = co_await HttpGet("http://service/dates");
    resumedAt = eng::time().frameCount();
  }
};

struct HttpGetInASequence : ::testing::Test {
  testing_support::TestContent content{R"({"objects": [{"name": "F", "components": [{"class": "Fetcher"}]}]})"};
  std::unique_ptr<Engine> engine;
  Fetcher* fetcher = nullptr;
  // Builds a fresh engine for each call. Fetcher must be registered before the scene that names it
  // is loaded, and the client must be there before the first frame, when Start asks for the
  // address.
  void start(bool withClient) {
    Registry::instance().add<Fetcher>("Fetcher");
    // On a second call the new engine is built before the assignment destroys the old one, so both
    // exist for a moment. The old fetcher pointer dies with the old engine and is looked up again
    // below.
    engine = std::make_unique<Engine>(content.path());
    if (withClient) engine->addSystem<ScriptedHttpClient>();
    engine->loadSceneNow(0);
    fetcher = engine->scene().findObjectOfType<Fetcher>();
  }
};

TEST_F(HttpGetInASequence, ResumesInTheFrameTheReplyIsHandedOver) {
  // At scale 0 game time stands still, so this shows that waiting for a reply does not depend on
  // it.
  for (float scale : {1.0f, 0.0f}) {
    start(true);
    engine->time().setTimeScale(scale);
    // Frames 1 to 5 pass without a reply. The reply is scripted before frame 6, hence the 6
    // expected below.
    for (int i = 0; i < 5; ++i) engine->frame(1.0 / 60);
    EXPECT_EQ(fetcher->resumedAt, -1) << "waits without holding up frames";
    engine->system<ScriptedHttpClient>()->respond("a/b/c");
    engine->frame(1.0 / 60);
    EXPECT_EQ(fetcher->resumedAt, 6) << "time scale " << scale;
    EXPECT_EQ(fetcher->reply.body, "a/b/c");
    EXPECT_EQ(engine->system<ScriptedHttpClient>()->requested(), std::vector<std::string>{"http://service/dates"});
  }
}

TEST_F(HttpGetInASequence, FailsAtOnceWithoutAnHttpClient) {
  start(false);
  engine->frame(1.0 / 60);
  // Start runs in frame 1 and the wait ends in that same frame with a failed reply, so a sequence
  // is not left hanging when no client exists.
  EXPECT_EQ(fetcher->resumedAt, 1);
  EXPECT_TRUE(fetcher->reply.failed());
}

}  // namespace
