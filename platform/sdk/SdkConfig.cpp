/*
 * Turns the JSON configuration into typed settings, strictly: an unknown key, a wrong type or a
 * value out of range rejects the whole text. load reads the file and passes it to parse, which
 * gives each section to its own read function. Each of these wraps its object in a Reader that
 * checks the keys, copies the values and reports the first fault with its path. Keys that are
 * absent leave the defaults of the target struct in place, so an empty object is a valid
 * configuration.
 */
#include "platform/sdk/SdkConfig.h"

#include <fstream>
#include <initializer_list>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fp::sdk {

namespace {

using nlohmann::json;

// Reads one JSON object into a Def, naming the location of the first wrong value.
class Reader {
 public:
  // Keeps a reference to the JSON value, which must outlive the reader.
  Reader(const json& j, std::string where, std::string* error) : j_(j), where_(std::move(where)), error_(error) {}

  [[nodiscard]] bool ok() const { return ok_; }

  // Call this before read. Refusing unknown keys means a misspelt one is reported instead of
  // quietly leaving its default in force.
  bool object(std::initializer_list<const char*> keys) {
    if (!j_.is_object()) return fail("", "expected an object");
    for (auto it = j_.begin(); it != j_.end(); ++it) {
      bool known = false;
      for (const char* k : keys) known = known || it.key() == k;
      if (!known) return fail(it.key(), "unknown key");
    }
    return true;
  }
  // Does nothing when the key is absent or an earlier check failed, so calls can be listed without
  // testing each one. The type of the target picks the check. bool comes first because it would
  // otherwise reach the whole-number branch, which refuses true and false. A floating-point target
  // accepts 2 as well as 2.5, while an integer target refuses even 2.0.
  template <class T>
  void read(const char* key, T& out) {
    if (!ok_ || !j_.contains(key)) return;
    const json& v = j_[key];
    if constexpr (std::is_same_v<T, bool>) {
      if (!v.is_boolean()) return void(fail(key, "expected true or false"));
    } else if constexpr (std::is_same_v<T, std::string>) {
      if (!v.is_string()) return void(fail(key, "expected a text"));
    } else if constexpr (std::is_floating_point_v<T>) {
      if (!v.is_number() || v.get<double>() < 0) return void(fail(key, "expected a number of at least 0"));
    } else {
      if (!v.is_number_integer() || v.get<long long>() < 0)
        return void(fail(key, "expected a whole number of at least 0"));
    }
    out = v.get<T>();
  }
  // Only the first failure is written, so later ones can't hide the cause. With where
  // "sdk.json:/ads/defaultUnit" and key "fill", the text begins "sdk.json:/ads/defaultUnit/fill:
  // ". An empty key names the object itself. It returns false so that callers can return its
  // result directly.
  bool fail(const std::string& key, const std::string& what) {
    if (ok_ && error_) *error_ = where_ + (key.empty() ? "" : "/" + key) + ": " + what;
    ok_ = false;
    return false;
  }
  // Ask has() first: looking up a missing key in a const JSON object is undefined.
  [[nodiscard]] const json& at(const char* key) const { return j_[key]; }
  [[nodiscard]] bool has(const char* key) const { return j_.contains(key); }
  [[nodiscard]] const std::string& where() const { return where_; }

 private:
  const json& j_;
  std::string where_;
  std::string* error_;
  bool ok_ = true;
};

bool readError(const json& j, const std::string& where, AdError& out, std::string* error) {
  Reader r(j, where, error);
  if (!r.object({"code", "message"})) return false;
  r.read("code", out.code);
  r.read("message", out.message);
  return r.ok();
}

bool readUnit(const json& j, const std::string& where, AdUnitDef& u, std::string* error) {
  Reader r(j, where, error);
  if (!r.object({"fill", "latency", "outcomes", "noFill", "error"})) return false;
  r.read("fill", u.fill);
  r.read("latency", u.latency);
  // read has already refused negative numbers, so only the upper bound is left to check.
  if (r.ok() && u.fill > 1) r.fail("fill", "expected a chance from 0 to 1");
  if (r.ok() && r.has("outcomes")) {
    const json& o = r.at("outcomes");
    if (!o.is_array()) return r.fail("outcomes", "expected a list of \"fill\", \"no-fill\" or \"error\"");
    for (size_t i = 0; i < o.size(); ++i) {
      // An entry that isn't text becomes a string that matches no outcome, because get would throw
      // on it; both mistakes then share one message.
      const std::string s = o[i].is_string() ? o[i].get<std::string>() : "";
      if (s != "fill" && s != "no-fill" && s != "error")
        return r.fail("outcomes/" + std::to_string(i), "expected \"fill\", \"no-fill\" or \"error\"");
      u.outcomes.push_back(s);
    }
  }
  // The nested object has a reader of its own, so its failure doesn't show in r.ok() and has to be
  // returned here.
  if (r.ok() && r.has("noFill") && !readError(r.at("noFill"), where + "/noFill", u.noFill, error)) return false;
  if (r.ok() && r.has("error") && !readError(r.at("error"), where + "/error", u.error, error)) return false;
  return r.ok();
}

bool readAds(const json& j, const std::string& where, AdsConfig& a, std::string* error) {
  Reader r(j, where, error);
  if (!r.object({"seed", "initLatency", "adapters", "defaultUnit", "units", "closeAfter", "rewardedLength",
                 "bannerRefreshSeconds"}))
    return false;
  r.read("seed", a.seed);
  r.read("initLatency", a.initLatency);
  r.read("closeAfter", a.closeAfter);
  r.read("rewardedLength", a.rewardedLength);
  r.read("bannerRefreshSeconds", a.bannerRefreshSeconds);
  if (r.ok() && r.has("adapters")) {
    const json& list = r.at("adapters");
    if (!list.is_array()) return r.fail("adapters", "expected a list of adapters");
    // A list in the file replaces the default adapters rather than adding to them; an empty list
    // leaves none.
    a.adapters.clear();
    for (size_t i = 0; i < list.size(); ++i) {
      AdapterDef d;
      Reader ar(list[i], where + "/adapters/" + std::to_string(i), error);
      if (!ar.object({"class", "ready", "description"})) return false;
      ar.read("class", d.className);
      ar.read("ready", d.ready);
      ar.read("description", d.description);
      // The class name is the one required key of an adapter.
      if (ar.ok() && d.className.empty()) ar.fail("class", "an adapter needs its class name");
      if (!ar.ok()) return false;
      a.adapters.push_back(d);
    }
  }
  if (r.ok() && r.has("defaultUnit") && !readUnit(r.at("defaultUnit"), where + "/defaultUnit", a.defaultUnit, error))
    return false;
  if (r.ok() && r.has("units")) {
    const json& units = r.at("units");
    if (!units.is_object()) return r.fail("units", "expected an object of unit id -> unit");
    for (auto it = units.begin(); it != units.end(); ++it) {
      // Each unit starts from the defaults of AdUnitDef, not from "defaultUnit". A unit that sets
      // only "latency" does not take over the fill chance given there.
      AdUnitDef u;
      if (!readUnit(it.value(), where + "/units/" + it.key(), u, error)) return false;
      a.units[it.key()] = u;
    }
  }
  return r.ok();
}

bool readConsent(const json& j, const std::string& where, ConsentConfig& c, std::string* error) {
  Reader r(j, where, error);
  if (!r.object({"required", "updateError", "formError", "latency", "privacyPolicyUrl"})) return false;
  r.read("required", c.required);
  r.read("updateError", c.updateError);
  r.read("formError", c.formError);
  r.read("latency", c.latency);
  r.read("privacyPolicyUrl", c.privacyPolicyUrl);
  return r.ok();
}

bool readAnalytics(const json& j, const std::string& where, AnalyticsConfig& a, std::string* error) {
  Reader r(j, where, error);
  if (!r.object({"file", "maxFileBytes", "keepFiles", "collector", "batchSize", "flushSeconds", "uploadTimeoutSeconds",
                 "maxQueuedEvents", "dependencyStatus"}))
    return false;
  r.read("file", a.file);
  r.read("maxFileBytes", a.maxFileBytes);
  r.read("keepFiles", a.keepFiles);
  r.read("collector", a.collector);
  r.read("batchSize", a.batchSize);
  r.read("flushSeconds", a.flushSeconds);
  r.read("uploadTimeoutSeconds", a.uploadTimeoutSeconds);
  r.read("maxQueuedEvents", a.maxQueuedEvents);
  r.read("dependencyStatus", a.dependencyStatus);
  if (r.ok() && a.file.find('/') != std::string::npos) r.fail("file", "expected a file name without folders");
  if (r.ok() && !a.collector.empty() && a.collector.rfind("http://", 0) != 0 && a.collector.rfind("https://", 0) != 0)
    r.fail("collector", "expected an http:// or https:// address");
  // read lets 0 through, so it is caught here.
  if (r.ok() && a.batchSize < 1) r.fail("batchSize", "expected at least 1");
  return r.ok();
}

}  // namespace

// An unlisted id gets the whole default unit. The reference points into this config and lasts no
// longer than it.
const AdUnitDef& AdsConfig::unit(const std::string& id) const {
  auto it = units.find(id);
  return it == units.end() ? defaultUnit : it->second;
}

std::optional<SdkConfig> SdkConfig::parse(const std::string& text, const std::string& where, std::string* error) {
  // The last argument turns exceptions off, so malformed text comes back as a discarded value. An
  // empty file ends up here too.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    if (error) *error = where + ": not valid JSON";
    return std::nullopt;
  }
  SdkConfig c;
  Reader r(j, where, error);
  if (!r.object({"ads", "consent", "analytics"})) return std::nullopt;
  if (j.contains("ads") && !readAds(j["ads"], where + ":/ads", c.ads, error)) return std::nullopt;
  if (j.contains("consent") && !readConsent(j["consent"], where + ":/consent", c.consent, error)) return std::nullopt;
  if (j.contains("analytics") && !readAnalytics(j["analytics"], where + ":/analytics", c.analytics, error))
    return std::nullopt;
  // Reached only when every section passed, so callers never see a half-read configuration.
  return c;
}

std::optional<SdkConfig> SdkConfig::load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file);
  if (!in) {
    if (error) *error = file.string() + ": cannot be read";
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parse(ss.str(), file.string(), error);
}

}  // namespace fp::sdk
