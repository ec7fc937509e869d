#pragma once
// Shared helpers for the UI tests: an engine with the input, UI and (optionally) render systems,
// a main camera, canvases and images built in code, and a component that records pointer events.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerClickHandler.h"
#include "platform/ui/PointerDownHandler.h"
#include "platform/ui/PointerDragHandler.h"
#include "platform/ui/PointerUpHandler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace ui_test {

/// Appends "down:<object>", "drag:<object>@x,y", "up:<object>", "click:<object>" to a log.
class Recorder : public fp::Component,
                 public fp::PointerDownHandler,
                 public fp::PointerDragHandler,
                 public fp::PointerUpHandler,
                 public fp::PointerClickHandler {
 public:
  std::vector<std::string>* log = nullptr;
  void onPointerDown(const fp::PointerEventData&) override { log->push_back("down:" + object().name()); }
  void onDrag(const fp::PointerEventData& e) override {
    log->push_back("drag:" + object().name() + "@" + std::to_string(int(e.position.x)) + "," +
                   std::to_string(int(e.position.y)));
  }
  void onPointerUp(const fp::PointerEventData&) override { log->push_back("up:" + object().name()); }
  void onPointerClick(const fp::PointerEventData&) override { log->push_back("click:" + object().name()); }
};

class UiFixture {
 public:
  /// Helpers over an engine built elsewhere (the app's builder), which brings its own systems.
  explicit UiFixture(std::unique_ptr<fp::Engine> built) : owned_(std::move(built)), engine(*owned_) {
    fp::Input::reset();
  }
  explicit UiFixture(const std::string& profile = "1080x1920", bool render = false)
      : owned_(std::make_unique<fp::Engine>()), engine(*owned_) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    fp::Input::reset();
    auto p = fp::ScreenProfile::byName(profile);
    EXPECT_TRUE(p) << profile;
    fp::Screen::setProfile(*p);
    engine.addSystem(std::make_unique<fp::InputSystem>());
    engine.addSystem(std::make_unique<fp::UiSystem>());
    if (render) {
      std::string error;
      auto rs = fp::RenderSystem::create(fp::RenderSystem::Mode::Headless, p->width, p->height, &error);
      EXPECT_TRUE(rs) << error;
      renderer = engine.addSystem(std::move(rs));
    }
  }

  fp::Camera* makeCamera(float orthographicSize, fp::Vec3 at = {0, 0, -10}) {
    auto* o = engine.createObject("Main Camera");
    o->setTag("MainCamera");
    o->transform().setPosition(at);
    auto* c = o->addComponent<fp::Camera>();
    c->orthographicSize = orthographicSize;
    c->backgroundColor = {0, 0, 0, 1};
    return c;
  }

  fp::Canvas* makeCanvas(std::string name, fp::RenderMode mode, fp::Camera* cam, int sortingOrder = 0,
                         fp::Vec2 reference = {1080, 1920}, float match = 0) {
    auto* o = engine.createObject(std::move(name));
    auto* scaler = o->addComponent<fp::CanvasScaler>();
    scaler->referenceResolution = reference;
    scaler->matchWidthOrHeight = match;
    auto* c = o->addComponent<fp::Canvas>();
    c->renderMode = mode;
    c->setWorldCamera(cam);
    c->sortingOrder = sortingOrder;
    c->refresh();
    return c;
  }

  /// A centre-anchored image at pos (canvas units from the parent's centre) of size.
  fp::SceneObject* makeImage(fp::SceneObject* parent, std::string name, fp::Vec2 pos, fp::Vec2 size,
                             fp::Color color = {1, 1, 1, 1}) {
    auto* o = engine.createObject(std::move(name), parent);
    auto* rt = o->addComponent<fp::RectTransform>();
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    o->addComponent<fp::Image>()->color = color;
    return o;
  }

  Recorder* record(fp::SceneObject* o) {
    auto* r = o->addComponent<Recorder>();
    r->log = &log;
    return r;
  }

  /// Pixel of a canvas-unit offset from the screen centre, for a canvas with the given scale factor.
  static fp::Vec2 pixelOf(fp::Vec2 canvasUnits, float scaleFactor) {
    return fp::Vec2{fp::Screen::width() / 2.0f, fp::Screen::height() / 2.0f} + canvasUnits * scaleFactor;
  }

  std::unique_ptr<fp::Engine> owned_;
  fp::Engine& engine;
  fp::RenderSystem* renderer = nullptr;
  std::vector<std::string> log;
};

}  // namespace ui_test
