// Web requests against a loopback promotion server: answers, network errors, every limit, and a
// quit that never waits on a server.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "platform/net/CurlLibrary.h"
#include "platform/net/WebClient.h"
#include "platform/net/WebRequest.h"
#include "platform/render/ImageCodec.h"
#include "platform/render/RenderSupport.h"
#include "platform/render/Texture.h"
#include "tools/promo/PromoServer.h"

namespace fp::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Fills a folder for the server and returns its path. The process id in the name keeps parallel
// test runs apart, and files left in a folder of the same name are overwritten.
std::string writeFolder() {
  const auto dir = std::filesystem::temp_directory_path() / ("fp_net_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "hello.txt") << "hello, world\n";
  // A 3x2 PNG written by the game's own writer, and a 16x16 JPEG from the test data.
  SurfacePtr s = render_detail::makeSurface(3, 2);
  SDL_FillRect(s.get(), nullptr, SDL_MapRGBA(s->format, 200, 30, 30, 255));
  std::string error;
  EXPECT_TRUE(render_detail::writePng(*s, (dir / "pic.png").string(), error)) << error;
  std::filesystem::copy_file(std::string(FP_TEST_DATA) + "/render/images/blue-16x16.jpg", dir / "pic.jpg",
                             std::filesystem::copy_options::overwrite_existing);
  return dir.string();
}

// Waits for the network thread; a test never needs more than the limits allow.
bool await(const std::shared_ptr<WebRequest>& r, std::chrono::milliseconds limit = 10s) {
  // A steady clock, so a change of the system time can neither shorten nor stretch the wait.
  const auto end = Clock::now() + limit;
  while (!r->isDone() && Clock::now() < end) std::this_thread::sleep_for(2ms);
  // Asks once more instead of reporting the timeout, so a request that ended during the last sleep
  // still counts as done.
  return r->isDone();
}

// The port comes from a server that really had it, which makes it a valid number that was free to
// use. Start must come before port().
int closedPort() {
  promo::PromoServer s(".");
  s.start();
  const int port = s.port();
  s.stop();  // nothing listens there now: connections are refused
  return port;
}

class WebRequests : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The folder is filled before the server that serves it is made. Both are shared by the whole
    // suite, so tests change only the server's behaviour and not the files.
    folder_ = new std::string(writeFolder());
    server_ = new promo::PromoServer(*folder_);
    ASSERT_TRUE(server_->start());
  }
  static void TearDownTestSuite() {
    WebClient::shutdown();  // closes kept-alive connections so the server stops at once
    // The server goes before its folder is removed, so it never serves from a folder that is gone.
    delete server_;
    std::filesystem::remove_all(*folder_);
    delete folder_;
  }
  void SetUp() override {
    // Limits and server behaviour outlast a test. Setting both here gives each test the defaults,
    // and TearDown keeps tight limits from reaching tests outside this suite.
    WebClient::setLimits(WebLimits{});
    server_->setMisbehaviour(promo::Misbehaviour::None);
  }
  void TearDown() override { WebClient::setLimits(WebLimits{}); }
  // The two parts are joined as they are: base() has to end in a slash and the path must not start
  // with one. A path that begins with "_/" picks a way for the server to misbehave for that one
  // request.
  std::string url(const std::string& path) { return server_->base() + path; }

  static std::string* folder_;
  static promo::PromoServer* server_;
};
std::string* WebRequests::folder_ = nullptr;
promo::PromoServer* WebRequests::server_ = nullptr;

TEST_F(WebRequests, ATextArrivesWithItsStatus) {
  auto r = WebRequest::getText(url("hello.txt"));
  EXPECT_FALSE(r->isDone()) << "a request must not be answered inside the call that starts it";
  ASSERT_TRUE(await(r));
  EXPECT_FALSE(r->isNetworkError()) << r->error();
  EXPECT_EQ(r->responseCode(), 200);
  EXPECT_EQ(r->text(), "hello, world\n");
}

TEST_F(WebRequests, AnErrorPageIsAnAnswer) {
  // For a text, a status of 400 or more still counts as an answer, with its code and page body
  // kept. The table in EveryFailureIsANetworkError shows the opposite for pictures, where an error
  // page cannot be decoded.
  for (const char* path : {"_/error/hello.txt", "_/not-found/hello.txt"}) {
    auto r = WebRequest::getText(url(path));
    ASSERT_TRUE(await(r));
    EXPECT_FALSE(r->isNetworkError()) << path << ": " << r->error();
    EXPECT_GE(r->responseCode(), 400) << path;
    EXPECT_FALSE(r->text().empty()) << path;
  }
}

TEST_F(WebRequests, PicturesDecodeIntoTextures) {
  struct Case {
    const char* path;
    int w, h;
  };
  // The two files differ in format and size, so a decoder that mixed them up would show in the
  // width and height.
  for (Case c : {Case{"pic.png", 3, 2}, Case{"pic.jpg", 16, 16}}) {
    auto r = WebRequest::getTexture(url(c.path));
    ASSERT_TRUE(await(r));
    ASSERT_FALSE(r->isNetworkError()) << c.path << ": " << r->error();
    ASSERT_TRUE(r->texture()) << c.path;
    EXPECT_EQ(r->texture()->width(), c.w) << c.path;
    EXPECT_EQ(r->texture()->height(), c.h) << c.path;
  }
}

// Every way a request can fail to bring an answer, in one table.
TEST_F(WebRequests, EveryFailureIsANetworkError) {
  WebLimits tight;
  // 400 ms is far below the 3 s and 5 s bounds in the loop, so a request that hangs is ended by
  // the client's own limit and not by the test giving up.
  tight.totalTimeoutMs = 400;
  WebClient::setLimits(tight);
  server_->setSlowDripInterval(100ms);
  server_->setSlowDripBytes(64);
  // Built before the loop, since closedPort() starts and stops a server of its own; the suite's
  // server keeps running on another port.
  const std::string refused = "http://127.0.0.1:" + std::to_string(closedPort()) + "/hello.txt";
  struct Case {
    std::string what, address;
    WebRequest::Kind kind;
  };
  const std::vector<Case> cases{
      {"connection refused", refused, WebRequest::Kind::Text},
      {"connection cut mid-body", url("_/cut/hello.txt"), WebRequest::Kind::Text},
      {"slow drip past the total timeout", url("_/slow/hello.txt"), WebRequest::Kind::Text},
      {"endless redirects", url("_/redirect-loop/hello.txt"), WebRequest::Kind::Text},
      {"50 MB text in chunks", url("_/huge/hello.txt"), WebRequest::Kind::Text},
      {"50 MB text with its length declared", url("_/huge-declared/hello.txt"), WebRequest::Kind::Text},
      {"50 MB image in chunks", url("_/huge/pic.png"), WebRequest::Kind::Image},
      {"a broken PNG", url("_/broken-image/pic.png"), WebRequest::Kind::Image},
      {"a PNG declaring 100000x100000", url("_/image-bomb/pic.png"), WebRequest::Kind::Image},
      {"text where a picture was asked for", url("hello.txt"), WebRequest::Kind::Image},
      {"an error page where a picture was asked for", url("_/error/pic.png"), WebRequest::Kind::Image},
      {"file: scheme", "file:///etc/passwd", WebRequest::Kind::Text},
      {"ftp: scheme", "ftp://127.0.0.1/x", WebRequest::Kind::Text},
      {"not an address", "::::", WebRequest::Kind::Text},
  };
  for (const Case& c : cases) {
    // The clock starts before the request is made, so time spent inside the starting call counts
    // against the 3 s bound too.
    const auto t0 = Clock::now();
    auto r = c.kind == WebRequest::Kind::Text ? WebRequest::getText(c.address) : WebRequest::getTexture(c.address);
    ASSERT_TRUE(await(r, 5s)) << c.what << ": still running after 5 s";
    // A failure has to show in three ways: the flag, an error text, and no texture, so a caller
    // that looks only at the texture gets nothing half decoded.
    EXPECT_TRUE(r->isNetworkError()) << c.what;
    EXPECT_FALSE(r->error().empty()) << c.what;
    EXPECT_FALSE(r->texture()) << c.what;
    EXPECT_LT(Clock::now() - t0, 3s) << c.what << ": limits should end it well within the timeout";
  }
}

TEST_F(WebRequests, BodiesUpToTheCapAreKeptAndOneByteMoreIsNot) {
  WebLimits l;
  // The cap is inclusive: the body has 12 visible characters and a line break, 13 bytes. A cap of
  // 13 keeps it and a cap of 12 refuses it.
  l.maxTextBytes = 13;  // "hello, world\n"
  WebClient::setLimits(l);
  auto fits = WebRequest::getText(url("hello.txt"));
  ASSERT_TRUE(await(fits));
  EXPECT_FALSE(fits->isNetworkError()) << fits->error();
  l.maxTextBytes = 12;
  // setLimits is called again because changing l alone does not reach the client.
  WebClient::setLimits(l);
  auto over = WebRequest::getText(url("hello.txt"));
  ASSERT_TRUE(await(over));
  EXPECT_TRUE(over->isNetworkError());
}

TEST_F(WebRequests, APictureOverThePixelCapIsRefused) {
  WebLimits l;
  // 3 x 2 = 6 pixels, so a cap of 5 refuses the picture and a cap of 6 lets it through: this cap
  // is inclusive too.
  l.maxImagePixels = 5;  // the 3x2 picture has 6
  WebClient::setLimits(l);
  auto r = WebRequest::getTexture(url("pic.png"));
  ASSERT_TRUE(await(r));
  EXPECT_TRUE(r->isNetworkError());
  l.maxImagePixels = 6;
  WebClient::setLimits(l);
  auto ok = WebRequest::getTexture(url("pic.png"));
  ASSERT_TRUE(await(ok));
  EXPECT_FALSE(ok->isNetworkError()) << ok->error();
}

TEST_F(WebRequests, DroppedAndAbortedRequestsStopRunning) {
  server_->setSlowDripInterval(200ms);
  server_->setSlowDripBytes(1000);
  // Two requests that would run for long: this one keeps its pointer and is aborted by call, while
  // the next loses the only pointer the test holds at its closing brace.
  auto aborted = WebRequest::getText(url("_/slow/hello.txt"));
  { auto dropped = WebRequest::getText(url("_/slow/hello.txt")); }
  aborted->abort();
  // An aborted request still finishes, as a network error, so code that waits on isDone() does not
  // wait for ever.
  ASSERT_TRUE(await(aborted, 2s));
  EXPECT_TRUE(aborted->isNetworkError());
  // Nothing is left to ask about the dropped request, so its end can be seen only in the client's
  // count. It may end a little later, hence the polling.
  const auto end = Clock::now() + 2s;
  while (WebClient::inFlight() > 0 && Clock::now() < end) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(WebClient::inFlight(), 0) << "the dropped request kept running";
}

TEST_F(WebRequests, QuittingCancelsRunningRequestsWithoutWaiting) {
  server_->setSlowDripInterval(500ms);
  server_->setSlowDripBytes(1000);
  std::vector<std::shared_ptr<WebRequest>> running;
  for (int i = 0; i < 10; ++i) running.push_back(WebRequest::getText(url("_/slow/hello.txt")));
  // Gives the requests time to get under way, so that shutdown meets running transfers and not
  // only waiting ones.
  std::this_thread::sleep_for(100ms);
  const auto t0 = Clock::now();
  WebClient::shutdown();
  // The bound equals one drip interval: a shutdown that waited for the slow answers to finish
  // would go past it.
  EXPECT_LT(Clock::now() - t0, 500ms);
  for (auto& r : running) {
    // No await here: every request must already be done, with an error, when shutdown returns.
    EXPECT_TRUE(r->isDone());
    EXPECT_TRUE(r->isNetworkError());
  }
  auto again = WebRequest::getText(url("hello.txt"));  // the next request starts a new thread
  ASSERT_TRUE(await(again));
  EXPECT_FALSE(again->isNetworkError()) << again->error();
}

// The web library is loaded with the first request; a machine without it (or with a broken one) gets
// a network error that names the library on every request, never a crash, and the right library
// serves again once it is there.
TEST_F(WebRequests, AMissingWebLibraryIsANetworkErrorThatSaysWhy) {
  struct Case {
    const char* what;
    std::string file, says;
  };
  const std::vector<Case> cases{
      {"no such file", "libfp-no-such-web-library.so.0", "cannot load the web library libfp-no-such-web-library.so.0"},
      {"a library without the functions", "libz.so.1", "the web library libz.so.1 has no curl_easy_init"},
  };
  for (const Case& c : cases) {
    // Running requests are ended before the library file is changed, so none of them is using the
    // web library at that moment.
    WebClient::shutdown();
    CurlLibrary::useLibraryFile(c.file);
    std::string why;
    // get() is asked directly first, so a wrong message can be told apart from one that was lost
    // on its way into the request's error.
    EXPECT_EQ(CurlLibrary::get(why), nullptr) << c.what;
    EXPECT_NE(why.find(c.says), std::string::npos) << c.what << ": " << why;
    // Both kinds are tried in turn, which also shows that the second request after a failed load
    // gets the full reason again.
    for (auto kind : {WebRequest::Kind::Text, WebRequest::Kind::Image}) {
      auto r = kind == WebRequest::Kind::Text ? WebRequest::getText(url("hello.txt"))
                                              : WebRequest::getTexture(url("pic.png"));
      // With no library there is nothing to wait for on the network, so 1 s is plenty.
      ASSERT_TRUE(await(r, 1s)) << c.what;
      EXPECT_TRUE(r->isNetworkError()) << c.what;
      EXPECT_NE(r->error().find(c.says), std::string::npos) << c.what << ": " << r->error();
      EXPECT_FALSE(r->texture()) << c.what;
    }
    EXPECT_EQ(WebClient::inFlight(), 0) << c.what;
  }
  WebClient::shutdown();
  CurlLibrary::useLibraryFile("");
  std::string why;
  // The failed loads above must not be remembered for good: get() succeeds now, and the request
  // below is served as usual.
  EXPECT_NE(CurlLibrary::get(why), nullptr) << why;
  auto again = WebRequest::getText(url("hello.txt"));
  ASSERT_TRUE(await(again));
  EXPECT_FALSE(again->isNetworkError()) << again->error();
  EXPECT_EQ(again->text(), "hello, world\n");
}

// The game starts loading the web library while it starts up; quitting right away must wait for that
// load (its clean-up at exit would otherwise run under it), and the first request then finds it ready.
TEST_F(WebRequests, ALibraryLoadedInTheBackgroundIsWaitedForAndServesTheFirstRequest) {
  const auto loaded = [] {
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking does not
    // load it and spoil the test.
    void* h = dlopen("libcurl.so.4", RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);  // only drops the reference NOLOAD added
    return h != nullptr;
  };
  // Once the library is in the process, nothing here could show whether the background load was
  // waited for, so the test is skipped.
  if (loaded()) GTEST_SKIP() << "an earlier test in this process loaded the web library (run it alone)";
  WebClient::prepareInBackground();
  // Called at once, while the load may still be running. If it returned early, loaded() on the
  // next line could still be false.
  WebClient::shutdown();
  EXPECT_TRUE(loaded()) << "shutdown() returned before the background load ended";
  WebClient::prepareInBackground();  // once per process: a second call starts nothing
  // The shutdown above does not end the client for good: this request starts it again and uses the
  // library that is already loaded.
  auto r = WebRequest::getText(url("hello.txt"));
  ASSERT_TRUE(await(r));
  EXPECT_FALSE(r->isNetworkError()) << r->error();
  EXPECT_EQ(r->text(), "hello, world\n");
}

}  // namespace
}  // namespace fp::test
