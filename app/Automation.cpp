#include "app/Automation.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Runtime.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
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
fp::SceneObject* findByPath(fp::Engine& engine, const std::string& path) {
  const size_t slash = path.find('/');
  const std::string root = path.substr(0, slash);
  fp::SceneObject* found = nullptr;
  engine.forEachRoot([&](fp::SceneObject& r) {
    if (!found && r.name() == root) found = &r;
  });
  if (found && slash != std::string::npos) found = found->find(path.substr(slash + 1));
  return found;
}

// A screen point from {"x":..,"y":..} pixels or {"world":[x,y]} through the main camera.
bool pointOf(const json& cmd, fp::Vec2& out, std::string& error) {
  if (cmd.contains("world")) {
    fp::Camera* cam = fp::Camera::main();
    if (!cam) {
      error = "no main camera to place a world point";
      return false;
    }
    const auto& w = cmd["world"];
    out = cam->worldToScreenPoint({w.at(0).get<float>(), w.at(1).get<float>(), 0}).xy();
    return true;
  }
  if (cmd.contains("x") && cmd.contains("y")) {
    out = {cmd["x"].get<float>(), cmd["y"].get<float>()};
    return true;
  }
  error = "a pointer command needs \"x\" and \"y\" (screen pixels) or \"world\": [x, y]";
  return false;
}

class Runner {
 public:
  explicit Runner(Runtime& rt) : rt_(rt), engine_(rt.engine()) {
    sink_ = fp::log::addSink([this](const fp::LogLine& l) { log_.push_back(l.text); });
  }
  ~Runner() { fp::log::removeSink(sink_); }

  json run(const json& cmd) {
    const std::string c = cmd.value("cmd", "");
    std::string error;
    json out{{"cmd", c}, {"ok", true}};
    if (c == "frames") {
      advance(cmd.value("n", 1));
    } else if (c == "seconds") {
      advance(int(cmd.value("s", 1.0) / Runtime::headlessFrameTime() + 0.5));
    } else if (c == "down" || c == "move" || c == "drag" || c == "up") {
      fp::Vec2 p;
      if (!pointOf(cmd, p, error)) return fail(out, error);
      if (c == "down") fp::Input::injectPointerDown(p);
      else if (c == "up") fp::Input::injectPointerUp(p);
      else fp::Input::injectPointerMove(p);
      advance(cmd.value("frames", 1));
    } else if (c == "press") {
      fp::SceneObject* o = findByPath(engine_, cmd.value("path", ""));
      fp::Button* b = o ? o->getComponent<fp::Button>() : nullptr;
      if (!b) return fail(out, "no button at '" + cmd.value("path", "") + "'");
      b->click();
      advance(cmd.value("frames", 1));
    } else if (c == "setting") {
      out["value"] = fp::SettingsStore::current().getInt(cmd.value("key", ""));
    } else if (c == "set") {
      fp::SettingsStore::current().setInt(cmd.value("key", ""), cmd.value("value", 0));
    } else if (c == "object") {
      fp::SceneObject* o = findByPath(engine_, cmd.value("path", ""));
      if (!o) return fail(out, "no object at '" + cmd.value("path", "") + "'");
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
      log_.clear();
    } else if (c == "opened") {
      out["urls"] = fp::Device::openedUrls();
    } else if (c == "time") {
      out["time"] = engine_.time().time;
      out["frame"] = engine_.time().frameCount;
    } else if (c == "screenshot") {
      auto* r = engine_.system<fp::RenderSystem>();
      const std::string file = cmd.value("file", "");
      if (!r || file.empty() || !r->saveScreenshot(file)) return fail(out, "cannot save a screenshot to '" + file + "'");
      out["file"] = file;
    } else if (c == "load") {
      engine_.scenes().loadScene(cmd.value("scene", ""));
      advance(1);
    } else {
      return fail(out, "unknown command '" + c + "'");
    }
    return out;
  }

 private:
  void advance(int frames) {
    for (int i = 0; i < frames; ++i) rt_.step();
  }
  static json fail(json out, const std::string& error) {
    out["ok"] = false;
    out["error"] = error;
    return out;
  }
  Runtime& rt_;
  fp::Engine& engine_;
  std::vector<std::string> log_;
  int sink_ = 0;
};

}  // namespace

int runAutomation(Runtime& runtime, const std::string& path) {
  std::ifstream file;
  std::istream* in = &std::cin;
  if (path != "-") {
    std::error_code ec;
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
  Runner runner(runtime);
  std::string line;
  int failures = 0, number = 0;
  while (std::getline(*in, line)) {
    ++number;
    if (line.find_first_not_of(" \t\r") == std::string::npos || line[line.find_first_not_of(" \t")] == '#') continue;
    json cmd = json::parse(line, nullptr, false);
    json out;
    if (cmd.is_discarded() || !cmd.is_object()) {
      out = {{"ok", false}, {"line", number}, {"error", "not a JSON object"}};
    } else {
      try {
        out = runner.run(cmd);
      } catch (const std::exception& e) {
        out = {{"cmd", cmd.value("cmd", "")}, {"ok", false}, {"line", number}, {"error", e.what()}};
      }
    }
    if (!out.value("ok", false)) ++failures;
    std::cout << out.dump() << "\n" << std::flush;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace app
