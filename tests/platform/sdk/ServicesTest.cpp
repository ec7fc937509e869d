/*
 * Drives small SDK services by hand, with no real frame loop: queued steps run when pumped, state
 * changes reach their handlers inside the notifying call, and consent requests are answered as the
 * clock is ticked. The consent tests share an in-memory settings store that is made the current
 * one before each test and detached after it. The saved answer in that store is what one consent
 * service passes on to the next. The configuration tests parse JSON and compare either the values
 * or the start of the error message.
 */
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/sdk/AppStateNotifier.h"
#include "platform/sdk/ConsentService.h"
#include "platform/sdk/MainThreadExecutor.h"
#include "platform/sdk/SdkConfig.h"
#include "platform/storage/SettingsStore.h"

namespace {

using namespace fp::sdk;

TEST(MainThreadExecutor, StepsPostedFromAnotherThreadRunAtTheNextPumpInOrder) {
  MainThreadExecutor ex;
  std::vector<int> ran;
  std::thread t([&] {
    // i is copied into the step because the loop has ended long before the step runs.
    for (int i = 0; i < 3; ++i) ex.post([&ran, i] { ran.push_back(i); });
  });
  // Joining first means that all three posts are finished, so an empty list shows that posting
  // runs nothing by itself and the order is settled before the pump.
  t.join();
  EXPECT_TRUE(ran.empty());
  ex.post([&] { ex.post([&] { ran.push_back(99); }); });
  // Three steps from the thread plus the outer one posted here. The inner step joins the queue
  // during this pump and is not counted, or the result would be 5.
  EXPECT_EQ(ex.runPending(), 4);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
  ex.runPending();
  EXPECT_EQ(ran.back(), 99) << "a step posted while running waits for the next pump";
}

TEST(AppStateNotifier, TellsEveryHandlerOfEachChangeOnly) {
  AppStateNotifier n;
  std::vector<int> a, b;
  n.add([&](AppState s) { a.push_back(int(s)); });
  n.add([&](AppState s) { b.push_back(int(s)); });
  n.notify(AppState::Foreground);  // already there
  n.notify(AppState::Background);
  n.notify(AppState::Background);
  n.notify(AppState::Foreground);
  // Of the four calls two are changes: the first repeats the starting state and the third repeats
  // the second. What remains is Background (0), then Foreground (1).
  EXPECT_EQ(a, (std::vector<int>{0, 1}));
  EXPECT_EQ(b, a);
}

class ConsentServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = fp::SettingsStore::openInMemory();
    // The current store is a plain pointer and the fixture keeps the ownership, so TearDown has to
    // clear it before the member is destroyed.
    fp::SettingsStore::setCurrent(store.get());
  }
  void TearDown() override { fp::SettingsStore::setCurrent(nullptr); }
  // Runs the update and the form step; returns "update:<error>|form:<error>" with "ok" for none.
  std::string run(ConsentService& c, bool answer = false, bool accept = true) {
    std::string out;
    c.requestConsentInfoUpdate({}, [&](const FormError* e) {
      out += e ? "update:" + e->message : "update:ok";
      // A failed update ends the sequence, so the form part is missing from the result, as in
      // "update:offline".
      if (e) return;
      c.loadAndShowConsentFormIfRequired([&](const FormError* f) { out += f ? "|form:" + f->message : "|form:ok"; });
    });
    // One second in small steps, enough for the update and then for the form that its callback
    // asks for. The answer can only follow after that, once the form is up.
    for (int i = 0; i < 10; ++i) c.tick(0.1);
    if (answer) c.answerForm(accept);
    return out;
  }
  std::unique_ptr<fp::SettingsStore> store;
};

TEST_F(ConsentServiceTest, ThePathsOfTheConsentSteps) {
  struct Case {
    const char* name;
    ConsentConfig config;
    bool answer;
    std::string steps;
    bool canRequest;
  };
  ConsentConfig notRequired;
  notRequired.required = false;
  // Left at its defaults, which require consent.
  ConsentConfig required;
  ConsentConfig updateFails;
  updateFails.updateError = "offline";
  ConsentConfig formFails;
  formFails.formError = "form unavailable";
  const std::vector<Case> cases = {
      {"not required", notRequired, false, "update:ok|form:ok", true},
      {"required, waiting for the player", required, false, "update:ok", false},
      {"required and answered", required, true, "update:ok|form:ok", true},
      {"update error", updateFails, false, "update:offline", false},
      {"form error", formFails, false, "update:ok|form:form unavailable", false},
  };
  for (const Case& k : cases) {
    // The cases share one store, so the answer given in the third would otherwise still be there
    // for the form error case, which would then need no form.
    store->setInt(ConsentService::kAnswerKey, 0);
    ConsentService c(k.config);
    EXPECT_EQ(run(c, k.answer), k.steps) << k.name;
    EXPECT_EQ(c.canRequestAds(), k.canRequest) << k.name;
    // Matters only for the case that answers: the form has to be gone afterwards.
    EXPECT_FALSE(c.formShowing() && k.answer) << k.name;
  }
}

TEST_F(ConsentServiceTest, TheAnswerIsKeptAndNotAskedAgain) {
  {
    // The inner scope ends this service before the next one starts, so the answer can reach that
    // one only through the store.
    ConsentService c(ConsentConfig{});
    run(c, true, false);
    EXPECT_EQ(store->getInt(ConsentService::kAnswerKey), 2) << "declined";
  }
  ConsentService again(ConsentConfig{});
  // No answer is given this time, yet the form step finishes, because the saved one is enough.
  EXPECT_EQ(run(again), "update:ok|form:ok");
  EXPECT_FALSE(again.formShowing());
  // Obtained means that the player has answered, not that the answer was yes; here it was a
  // refusal.
  EXPECT_EQ(again.status(), ConsentStatus::Obtained);
}

TEST(SdkConfig, TheShippedDefaultIsValid) {
  std::string error;
  auto c = SdkConfig::load(std::string(FP_TEST_DATA) + "/../../resources/sdk.json", &error);
  ASSERT_TRUE(c) << error;
  EXPECT_FALSE(c->ads.adapters.empty());
  EXPECT_FALSE(c->consent.required) << "the shipped game asks no consent, as outside the regions that need it";
  EXPECT_GT(c->ads.bannerRefreshSeconds, 0) << "shipped banners refresh by themselves";
  auto refresh = SdkConfig::parse(R"({"ads": {"bannerRefreshSeconds": 45}})", "cfg", &error);
  ASSERT_TRUE(refresh) << error;
  EXPECT_EQ(refresh->ads.bannerRefreshSeconds, 45);
  // The parser's own default is 0, so the interval checked above has to come from the shipped
  // file.
  EXPECT_EQ(SdkConfig::parse("{}", "cfg", &error)->ads.bannerRefreshSeconds, 0) << "off unless asked for";
}

TEST(SdkConfig, WrongValuesAreNamedWithTheirLocation) {
  struct Case {
    const char* json;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"[]", "cfg: expected an object"},
      {"{\"ad\": {}}", "cfg/ad: unknown key"},
      {"{\"ads\": {\"units\": {\"u1\": {\"fill\": 2}}}}", "cfg:/ads/units/u1/fill: expected a chance from 0 to 1"},
      {"{\"ads\": {\"units\": {\"u1\": {\"outcomes\": [\"maybe\"]}}}}", "cfg:/ads/units/u1/outcomes/0: expected"},
      {"{\"ads\": {\"adapters\": [{\"ready\": true}]}}", "cfg:/ads/adapters/0/class: an adapter needs its class name"},
      {"{\"consent\": {\"required\": 1}}", "cfg:/consent/required: expected true or false"},
      {"{\"ads\": {\"bannerRefreshSeconds\": -1}}", "cfg:/ads/bannerRefreshSeconds: expected a number of at least 0"},
      {"{\"analytics\": {\"collector\": \"file:///etc/passwd\"}}", "cfg:/analytics/collector: expected an http"},
      {"{\"analytics\": {\"file\": \"../x.jsonl\"}}", "cfg:/analytics/file: expected a file name without folders"},
      {"{", "cfg: not valid JSON"},
  };
  for (const Case& k : cases) {
    std::string error;
    EXPECT_FALSE(SdkConfig::parse(k.json, "cfg", &error)) << k.json;
    // rfind from position 0 matches only at the start, so a table entry may stop before the end of
    // the message but has to get the location right.
    EXPECT_EQ(error.rfind(k.error, 0), 0u) << k.json << " gave: " << error;
  }
  std::string error;
  auto empty = SdkConfig::parse("{}", "cfg", &error);
  ASSERT_TRUE(empty) << error;
  // A unit that is not configured still gets a definition, one that always fills.
  EXPECT_EQ(empty->ads.unit("any").fill, 1.0);
}

}  // namespace
