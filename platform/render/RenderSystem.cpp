#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <vector>

#include "platform/core/ComponentCast.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/SpriteRenderer.h"

namespace fp {

std::unique_ptr<RenderSystem> RenderSystem::create(Mode mode, int width, int height, std::string* error) {
  std::unique_ptr<Renderer> r;
  if (mode == Mode::Window) {
    r = Renderer::createWindow("Four Paths", width, height, error);
  } else {
    r = Renderer::createHeadless(width, height);
    if (!r && error) *error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) + " frame";
  }
  if (!r) return nullptr;
  return std::unique_ptr<RenderSystem>(new RenderSystem(std::move(r)));
}

void RenderSystem::render(Engine& engine) {
  if (!onDemand_) {
    drawFrame(engine);
    return;
  }
  // Unread, the frame is only measured: the choices a frame makes from the ones before it (the
  // raster a sprite whose size is on the move is drawn from) stay those of drawing every frame.
  renderer_->setMeasureOnly(true);
  renderer_->beginFrame(background());
  drawList(engine);
  renderer_->setMeasureOnly(false);
  undrawn_ = &engine;  // the system belongs to this engine, so it outlives the mark
}

void RenderSystem::catchUp() {
  Engine* e = undrawn_;
  if (!e) return;
  renderer_->beginRedraw(background());
  drawList(*e);
  renderer_->endFrame();
  ++framesDrawn_;
  undrawn_ = nullptr;
}

Renderer& RenderSystem::renderer() {
  catchUp();
  return *renderer_;
}

struct RenderSystem::Entry {
  DrawOrder order;
  size_t index;
  Drawable* drawable;
};

RenderSystem::RenderSystem(std::unique_ptr<Renderer> r) : renderer_(std::move(r)) {}
RenderSystem::~RenderSystem() = default;

namespace {
void collect(SceneObject& o, std::vector<Drawable*>& out) {
  if (!o.activeSelf()) return;
  for (auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* d = castComponent<Drawable>(c.get())) out.push_back(d);
  }
  for (auto& ch : o.children()) collect(*ch, out);
}

bool drawsBefore(const DrawOrder& a, size_t ai, const DrawOrder& b, size_t bi) {
  if (a.overlay != b.overlay) return !a.overlay;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  return ai < bi;
}
}  // namespace

Color RenderSystem::background() {
  Camera* cam = Camera::main();
  return cam ? cam->backgroundColor : Color{0, 0, 0, 1};
}

void RenderSystem::drawList(Engine& engine) {
  Camera* cam = Camera::main();
  if (foundIn_ != &engine || foundAt_ != SceneObject::treeEpoch()) {
    found_.clear();
    engine.forEachRoot([&](SceneObject& r) { collect(r, found_); });
    foundIn_ = &engine;
    foundAt_ = SceneObject::treeEpoch();
  }
  // Orders are asked every frame (a canvas's sorting order is a plain field); most frames they
  // come sorted as last time, and equal keys keep hierarchy order through the index.
  std::vector<Entry>& list = list_;
  list.clear();
  bool sorted = true;
  for (Drawable* d : found_) {
    list.push_back({d->drawOrder(), list.size(), d});
    if (list.size() > 1) {
      const Entry& a = list[list.size() - 2];
      const Entry& b = list.back();
      sorted = sorted && drawsBefore(a.order, a.index, b.order, b.index);
    }
  }
  if (!sorted)
    std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
      return drawsBefore(a.order, a.index, b.order, b.index);
    });
  const Affine2D world = cam ? cam->worldToPixels() : Affine2D::identity();
  for (const Entry& e : list) e.drawable->draw(*renderer_, e.order.overlay ? Affine2D::identity() : world);
  drawn_ = int(list.size());
}

void RenderSystem::drawFrame(Engine& engine) {
  renderer_->beginFrame(background());
  drawList(engine);
  renderer_->endFrame();
  ++framesDrawn_;
  undrawn_ = nullptr;
}

bool RenderSystem::saveScreenshot(const std::string& path) { return renderer().savePng(path); }

void registerRenderComponents() {
  auto& reg = ComponentRegistry::get();
  reg.add<Camera>("Camera");
  reg.add<SpriteRenderer>("SpriteRenderer");
  reg.add<LineRenderer>("LineRenderer");
}

}  // namespace fp
