/*
 * Runs a script of JSON lines against the game, giving one JSON answer for each command.
 * runAutomation reads and parses a line and hands it to a Runner, which picks the action by name
 * and passes names it does not know to runAdsCommand. The field readers throw BadInput on a bad
 * value; the reading loop turns that into an error answer and goes on with the next line. Game
 * time moves only when a command asks for frames, so between commands the game stands still.
 */
#include "app/Automation.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/AdsAutomation.h"
#include "app/ProcessMemory.h"
#include "app/Runtime.h"
#include "game/progress/Spin.h"
#include "game/progress/UnlockItem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace app {
namespace {

using nlohmann::json;

// An object by path: the first segment names a root object, the rest a path of children.
// Why a button that exists let a click pass: the usual cause is a press in the frame its panel
// appears, before the panel's code has hooked the button up.
std::string whyNoClick(const fp::SceneObject& o, const fp::Button& b) {
  // Meant for a button whose click() has just returned false. The checks go from the object down
  // to the component, and the last answer is what remains when all three pass.
  if (!o.activeInHierarchy()) return "it is not active";
  if (!b.interactable()) return "it is not interactable";
  if (!b.isActiveAndEnabled()) return "it is switched off";
  return "nothing listens to it yet (press again a frame later)";
}

// Splits at the first slash: "Canvas/Panel/Ok" finds the root "Canvas" and asks it for "Panel/Ok".
// Without a slash the root itself is the result; null if no root has that name.
fp::SceneObject* findByPath(fp::Engine& engine, const std::string& path) {
  const size_t slash = path.find('/');
  const std::string root = path.substr(0, slash);
  fp::SceneObject* found = nullptr;
  engine.forEachRoot([&](fp::SceneObject& r) {
    // The walk over the roots does not stop early, so this test makes the first of several equal
    // names win.
    if (!found && r.name() == root) found = &r;
  });
  if (found && slash != std::string::npos) found = found->find(path.substr(slash + 1));
  return found;
}

// A command whose fields are not what they should be; the message says which field and why.
struct BadInput : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string shownValue(const json& v) {
  // %g keeps at most six significant digits, so 1234567.5 is shown as 1.23457e+06.
  if (v.is_number_float()) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v.get<double>());
    return buf;
  }
  std::string text = v.dump();
  return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

// Words the type for an error message. The library keeps signed and unsigned integers apart, which
// means nothing to a script's writer, so both are "an integer".
std::string kindOf(const json& v) {
  switch (v.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return "a boolean";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned: return "an integer";
    case json::value_t::number_float: return "a number";
    case json::value_t::string: return "a text";
    case json::value_t::array: return "a list";
    default: return "an object";
  }
}

// A whole number in [min, max]; absent gives the default.
long long wholeNumber(const json& cmd, const char* name, long long fallback, long long min, long long max) {
  auto it = cmd.find(name);
  if (it == cmd.end()) return fallback;
  // Unsigned is tested first because is_number_integer is true for it as well:
  // 18446744073709551615 read as int64_t would be -1 and pass the range of "set". This branch
  // compares with max alone, so callers must pass a min of 0 or less. A float is refused even when
  // whole, such as 5.0.
  bool fits = it->is_number_unsigned() ? it->get<uint64_t>() <= uint64_t(max)
              : it->is_number_integer() ? it->get<int64_t>() >= min && it->get<int64_t>() <= max
                                        : false;
  if (!fits)
    throw BadInput("\"" + std::string(name) + "\" must be a whole number from " + std::to_string(min) + " to " +
                   std::to_string(max) + ", got " + shownValue(*it));
  return it->get<long long>();
}

long long requiredWholeNumber(const json& cmd, const char* name, long long min, long long max) {
  if (!cmd.contains(name)) throw BadInput("\"" + std::string(name) + "\" is missing");
  // The fallback of 0 is never used, as the field is known to be there.
  return wholeNumber(cmd, name, 0, min, max);
}

// A finite number in [min, max]; absent gives the default.
double number(const json& cmd, const char* name, double fallback, double min, double max) {
  auto it = cmd.find(name);
  if (it == cmd.end()) return fallback;
  // Integers are accepted as well as fractions. The range test is negated as a whole so that a
  // NaN, which fails every comparison, would be refused too.
  if (!it->is_number() || !(it->get<double>() >= min && it->get<double>() <= max)) {
    char range[64];
    std::snprintf(range, sizeof range, "from %.0f to %.0f", min, max);
    throw BadInput("\"" + std::string(name) + "\" must be a number " + range + ", got " + shownValue(*it));
  }
  return it->get<double>();
}

// A text given in the command: saved keys and object paths are short names, never megabytes.
std::string text(const json& cmd, const char* name, size_t maxBytes = 256) {
  auto it = cmd.find(name);
  if (it == cmd.end()) throw BadInput("\"" + std::string(name) + "\" is missing");
  if (!it->is_string()) throw BadInput("\"" + std::string(name) + "\" must be a text, got " + kindOf(*it));
  // A reference, so an overlong text is measured and refused without being copied.
  const std::string& s = it->get_ref<const std::string&>();
  if (s.empty()) throw BadInput("\"" + std::string(name) + "\" must not be empty");
  if (s.size() > maxBytes)
    throw BadInput("\"" + std::string(name) + "\" is longer than " + std::to_string(maxBytes) + " bytes (" +
                   std::to_string(s.size()) + ")");
  return s;
}

// A script asking for more than this gets an error, while the runner's own maxFrames cuts the
// count silently in advance().
constexpr long long kMaxFrames = 1000000;
constexpr double kMaxCoordinate = 1e6;

// The paths of every button a tap could press now (active and interactable), for `press`.
std::vector<std::string> buttonPaths(fp::Engine& engine) {
  std::vector<std::string> out;
  // A std::function because the lambda has to call itself by name for the children.
  std::function<void(const fp::SceneObject&, const std::string&)> walk = [&](const fp::SceneObject& o,
                                                                             const std::string& path) {
    // An inactive object makes everything below it inactive, so its whole branch is skipped.
    if (!o.activeSelf()) return;
    if (auto* b = o.getComponent<fp::Button>(); b && b->interactable() && b->isActiveAndEnabled()) out.push_back(path);
    for (const auto& ch : o.children()) walk(*ch, path + "/" + ch->name());
  };
  engine.forEachRoot([&](fp::SceneObject& r) { walk(r, r.name()); });
  return out;
}

// A screen point from {"x":..,"y":..} pixels or {"world":[x,y]} through the main camera.
bool pointOf(const json& cmd, fp::Vec2& out, std::string& error) {
  // "world" wins when pixels are given too. A missing camera or missing fields return false with
  // error set, while malformed values throw BadInput.
  if (cmd.contains("world")) {
    fp::Camera* cam = fp::Camera::main();
    if (!cam) {
      error = "no main camera to place a world point";
      return false;
    }
    const auto& w = cmd["world"];
    // Repacked as an object so that number() can check both parts by name. Anything but a list of
    // two becomes an empty object, which the next line refuses.
    json xy = w.is_array() && w.size() == 2 ? json{{"x", w[0]}, {"y", w[1]}} : json::object();
    if (!xy.contains("x")) throw BadInput("\"world\" must be [x, y] in world units");
    float x = float(number(xy, "x", 0, -kMaxCoordinate, kMaxCoordinate));
    float y = float(number(xy, "y", 0, -kMaxCoordinate, kMaxCoordinate));
    out = cam->worldToScreenPoint({x, y, 0}).xy();
    return true;
  }
  if (cmd.contains("x") && cmd.contains("y")) {
    out = {float(number(cmd, "x", 0, -kMaxCoordinate, kMaxCoordinate)),
           float(number(cmd, "y", 0, -kMaxCoordinate, kMaxCoordinate))};
    return true;
  }
  error = "a pointer command needs \"x\" and \"y\" (screen pixels) or \"world\": [x, y]";
  return false;
}

// Carries out commands one at a time and keeps what has to last between them, chiefly the log
// lines collected since the last "log" command.
class Runner {
 public:
  Runner(Runtime& rt, const AutomationLimits& limits) : rt_(rt), engine_(rt.engine()), limits_(limits) {
    // The sink holds this, so the destructor must remove it before the Runner is gone, and the
    // object must not be copied or moved.
    sink_ = fp::log::addSink([this](const fp::LogLine& l) { log_.push_back(l.text); });
  }
  ~Runner() { fp::log::removeSink(sink_); }

  // Starts from a successful answer that the branches add to or hand to fail(). Bad fields leave
  // by exception, so runAutomation must catch it.
  json run(const json& cmd, const std::string& c) {
    std::string error;
    json out{{"cmd", c}, {"ok", true}};
    if (c == "frames") {
      advance(wholeNumber(cmd, "n", 1, 0, kMaxFrames));
    } else if (c == "seconds") {
      // Rounds to the nearest frame: at 0.02 s a frame, 0.255 s is 12.75 frames and runs 13.
      advance(int(number(cmd, "s", 1.0, 0, 10000) / Runtime::headlessFrameTime() + 0.5));
    } else if (c == "down" || c == "move" || c == "drag" || c == "up") {
      fp::Vec2 p;
      if (!pointOf(cmd, p, error)) return fail(out, error);
      // "move" and "drag" are two words for the same injected event.
      if (c == "down") fp::Input::injectPointerDown(p);
      else if (c == "up") fp::Input::injectPointerUp(p);
      else fp::Input::injectPointerMove(p);
      // With "frames" 0 the event is injected but the game does not step until a later command
      // runs frames.
      advance(wholeNumber(cmd, "frames", 1, 0, kMaxFrames));
    } else if (c == "press") {
      const std::string path = text(cmd, "path");
      fp::SceneObject* o = findByPath(engine_, path);
      fp::Button* b = o ? o->getComponent<fp::Button>() : nullptr;
      if (!b) return fail(out, "no button at '" + path + "'");
      // Read before the click, so a bad "frames" is refused while the button is still untouched.
      const long long frames = wholeNumber(cmd, "frames", 1, 0, kMaxFrames);
      // Clicks the button directly, without any pointer event or screen position.
      if (!b->click()) return fail(out, "the button at '" + path + "' took no click: " + whyNoClick(*o, *b));
      advance(frames);
    } else if (c == "setting") {
      out["value"] = fp::SettingsStore::current().getInt(text(cmd, "key"));
    } else if (c == "set") {
      const std::string key = text(cmd, "key");
      // The range is that of a 32-bit integer, so the cast to int keeps the value.
      const int value = int(requiredWholeNumber(cmd, "value", INT32_MIN, INT32_MAX));
      auto& store = fp::SettingsStore::current();
      store.setInt(key, value);
      // Answered only once it is in the file: the frame's other writes go along, as the frame would.
      store.endFrame();
      // Two different failures: a write still pending may yet succeed on a later frame, while a
      // store that is not persistent keeps the value for this run alone.
      if (store.pendingWrites() != 0)
        return fail(out, "'" + key + "' is set but could not be saved yet (see the log); retrying every frame");
      if (!store.isPersistent())
        return fail(out, "'" + key + "' is set for this session only: progress cannot be saved (see the log)");
    } else if (c == "object") {
      const std::string path = text(cmd, "path");
      fp::SceneObject* o = findByPath(engine_, path);
      if (!o) return fail(out, "no object at '" + path + "'");
      fp::Vec3 p = o->transform().position();
      out["active"] = o->activeInHierarchy();
      out["position"] = {p.x, p.y, p.z};
      out["tag"] = o->tag();
      if (auto* t = o->getComponent<fp::Text>()) out["text"] = t->text;
    } else if (c == "scene") {
      out["name"] = engine_.scenes().activeSceneName();
      out["loads"] = engine_.scenes().loadCount();
    } else if (c == "log") {
      out["lines"] = log_;
      // Emptied once copied into the answer, so each line is reported once.
      log_.clear();
    } else if (c == "opened") {
      out["urls"] = fp::Device::openedUrls();
    } else if (c == "time") {
      out["time"] = engine_.time().time;
      out["frame"] = engine_.time().frameCount;
    } else if (c == "screenshot") {
      auto* r = engine_.system<fp::RenderSystem>();
      // A file path may be much longer than the 256 bytes allowed for keys and object paths.
      const std::string file = text(cmd, "file", 4096);
      if (!limits_.files) return fail(out, "this run writes no files");
      if (!r || file.empty() || !r->saveScreenshot(file)) return fail(out, "cannot save a screenshot to '" + file + "'");
      out["file"] = file;
    } else if (c == "spin") {
      fp::SceneObject* o = findByPath(engine_, cmd.value("path", ""));
      game::Spin* wheel = o ? o->getComponent<game::Spin>() : nullptr;
      if (!wheel) return fail(out, "no spin wheel at '" + cmd.value("path", "") + "'");
      spin(*wheel, cmd.value("s", 10.0), out);
    } else if (c == "load") {
      const std::string scene = text(cmd, "scene");
      if (std::string why = fp::Resources::pathRefusal(scene, "scene name"); !why.empty()) return fail(out, why);
      const int before = engine_.scenes().loadCount();
      engine_.scenes().loadScene(scene);
      advance(1);
      // Both tests are needed: the name alone would accept a failed reload of the scene already
      // active, and the count alone would accept a load of some other scene.
      if (engine_.scenes().loadCount() == before || engine_.scenes().activeSceneName() != scene)
        return fail(out, "scene '" + scene + "' cannot be loaded (see the log)");
    } else if (c == "back") {
      fp::Input::injectBack();
      advance(wholeNumber(cmd, "frames", 1, 0, kMaxFrames));
    } else if (c == "memory") {
      const auto top = wholeNumber(cmd, "mappings", 0, 0, 1000);
      // The list of mappings is requested only when the script wants at least one.
      const ProcessMemory m = readProcessMemory(top > 0);
      out["rss_kib"] = m.rssKiB;
      out["peak_kib"] = m.peakKiB;
      out["anon_kib"] = m.anonKiB;
      out["file_kib"] = m.fileKiB;
      out["heap_in_use"] = m.heapInUse;
      out["heap_free"] = m.heapFree;
      out["heap_mapped"] = m.heapMapped;
      if (auto* r = engine_.system<fp::RenderSystem>()) {
        out["raster_cache"] = {{"bytes", r->cacheStats().bytes}, {"entries", r->cacheStats().entries}};
      }
      if (top > 0) {
        json maps = json::array();
        for (size_t i = 0; i < m.byMapping.size() && i < size_t(top); ++i)
          maps.push_back({{"name", m.byMapping[i].first}, {"rss_kib", m.byMapping[i].second}});
        out["mappings"] = maps;
      }
    } else if (c == "buttons") {
      out["paths"] = buttonPaths(engine_);
    } else if (!runAdsCommand(cmd, c, out, [this](long long n) { advance(n); })) {
      return fail(out, "unknown command '" + c + "'");
    }
    return out;
  }

 private:
  void advance(long long frames) {
    // A request above the cap is cut without an error: with maxFrames 600, asking for 1000 runs
    // 600.
    frames = std::min(frames, limits_.maxFrames);
    for (long long i = 0; i < frames; ++i) rt_.step();
  }
  // Clicks the wheel's spin button and runs frames until the spin has ended (at most `limit` seconds).
  void spin(game::Spin& wheel, double limit, json& out) {
    // The frames run below can destroy the wheel or the prize, so both are held by handles and
    // looked up again after each step.
    fp::Handle<game::Spin> h(&wheel);
    game::ShopSpins* shop = wheel.Manager.get();
    fp::Handle<game::UnlockItem> prize;
    // The item at the front before the click is the one checked afterwards. With no shop or an
    // empty list the handle stays empty and "won" is 0.
    if (shop && !shop->listOf(wheel.spin_Item).empty()) prize = shop->listOf(wheel.spin_Item).front();
    const bool was = wheel.alreadyRun;
    if (fp::Button* b = wheel.spinButton.get()) b->click();
    // True only if this click started the wheel; one that was already turning does not count.
    const bool spun = !was && wheel.alreadyRun;
    int frames = 0;
    // Bounds the wait: 10 s at 0.02 s a frame is 500 frames.
    const int most = int(limit / Runtime::headlessFrameTime() + 0.5);
    while (spun && h.get() && h.get()->alreadyRun && frames < most) advance(1), ++frames;
    game::UnlockItem* won = prize.get();
    out["spun"] = spun;
    // False after a started spin means that time ran out or the wheel was destroyed.
    out["ended"] = spun && h.get() && !h.get()->alreadyRun;
    out["won"] = spun && won && won->CheckItem_Purchase() ? won->itemId : 0;
    out["frames"] = frames;
    out["coins"] = fp::SettingsStore::current().getInt("CoinCounter");
  }
  // Takes the answer by value, so fields filled in before the failure are returned along with the
  // error.
  static json fail(json out, const std::string& error) {
    out["ok"] = false;
    out["error"] = error;
    return out;
  }
  // The runtime and its engine are borrowed and must outlive the Runner.
  Runtime& rt_;
  fp::Engine& engine_;
  AutomationLimits limits_;
  std::vector<std::string> log_;
  int sink_ = 0;
};

}  // namespace

// Status 2 means the script could not be opened; 0 and 1 come from the run itself.
int runAutomation(Runtime& runtime, const std::string& path) {
  std::ifstream file;
  std::istream* in = &std::cin;
  if (path != "-") {
    std::error_code ec;
    // Checked first because on some platforms opening a directory succeeds and would look like an
    // empty script. With ec the test reports failure without throwing.
    if (std::filesystem::is_directory(path, ec)) {
      std::cerr << "fourpaths: cannot read the script " << path << ": it is a directory\n";
      return 2;
    }
    file.open(path);
    if (!file) {
      std::cerr << "fourpaths: cannot read the script " << path << "\n";
      return 2;
    }
    in = &file;
  }
  return runAutomation(runtime, *in, std::cout);
}

// Runs to the end of the input whatever fails, then returns 1 if any command failed and 0
// otherwise, also for an empty script.
int runAutomation(Runtime& runtime, std::istream& in, std::ostream& answers, const AutomationLimits& limits) {
  Runner runner(runtime, limits);
  std::string line;
  int failures = 0, number = 0;
  while (std::getline(in, line)) {
    // Counts blank and comment lines too, so the number in an error matches the script's own line.
    ++number;
    // The second search cannot miss, because the first test has already ruled out blank lines.
    if (line.find_first_not_of(" \t\r") == std::string::npos || line[line.find_first_not_of(" \t")] == '#') continue;
    // With exceptions switched off, broken text gives a discarded value, tested below.
    json cmd = json::parse(line, nullptr, false);
    json out;
    if (cmd.is_discarded() || !cmd.is_object()) {
      out = {{"ok", false}, {"line", number}, {"error", "not a JSON object"}};
    } else if (auto c = cmd.find("cmd"); c == cmd.end() || !c->is_string()) {
      out = {{"ok", false},
             {"line", number},
             {"error", c == cmd.end() ? "\"cmd\" is missing"
                                      : "\"cmd\" must be a text naming a command, got " + kindOf(*c)}};
    } else {
      const std::string name = c->get<std::string>();
      // Catches BadInput as well as the JSON library's own type errors, so one bad command does
      // not end the script.
      try {
        out = runner.run(cmd, name);
      } catch (const std::exception& e) {
        out = {{"cmd", name}, {"ok", false}, {"error", e.what()}};
      }
      if (!out.value("ok", false)) out["line"] = number;  // every error says where it came from
    }
    if (!out.value("ok", false)) ++failures;
    // Flushed at once so that a program waiting for this answer before sending its next command is
    // not held up.
    answers << out.dump() << "\n" << std::flush;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace app
