#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <vector>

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

void RenderSystem::render(Engine& engine) { drawFrame(engine); }

struct RenderSystem::Entry {
  DrawOrder order;
  size_t index;
  Drawable* drawable;
};

RenderSystem::RenderSystem(std::unique_ptr<Renderer> r) : renderer_(std::move(r)) {}
RenderSystem::~RenderSystem() = default;

namespace {
template <class Entry>
void collect(SceneObject& o, std::vector<Entry>& out) {
  if (!o.activeSelf()) return;
  for (auto& c : o.components()) {
    if (!c->enabled()) continue;
    if (auto* d = dynamic_cast<Drawable*>(c.get())) out.push_back({d->drawOrder(), out.size(), d});
  }
  for (auto& ch : o.children()) collect(*ch, out);
}
}  // namespace

void RenderSystem::drawFrame(Engine& engine) {
  Camera* cam = Camera::main();
  renderer_->beginFrame(cam ? cam->backgroundColor : Color{0, 0, 0, 1});
  std::vector<Entry>& list = list_;
  list.clear();
  engine.forEachRoot([&](SceneObject& r) { collect(r, list); });
  // Equal keys keep hierarchy order through the index: a plain sort then needs no buffer.
  std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
    if (a.order.overlay != b.order.overlay) return !a.order.overlay;
    if (a.order.sortingOrder != b.order.sortingOrder) return a.order.sortingOrder < b.order.sortingOrder;
    return a.index < b.index;
  });
  const Affine2D world = cam ? cam->worldToPixels() : Affine2D::identity();
  for (const Entry& e : list) e.drawable->draw(*renderer_, e.order.overlay ? Affine2D::identity() : world);
  drawn_ = int(list.size());
  renderer_->endFrame();
}

bool RenderSystem::saveScreenshot(const std::string& path) { return renderer_->savePng(path); }

void registerRenderComponents() {
  auto& reg = ComponentRegistry::get();
  reg.add<Camera>("Camera");
  reg.add<SpriteRenderer>("SpriteRenderer");
  reg.add<LineRenderer>("LineRenderer");
}

}  // namespace fp
