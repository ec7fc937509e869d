// A 300-object template: instantiating it from memory against parsing its JSON text.
// Target: instantiate (and destroy) costs at most a quarter of a parse.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Prototype.h"
#include "platform/core/Registry.h"
#include "platform/core/Resources.h"

namespace {

// The fields cover a number, a vector, a string and an object reference, so both benchmarks handle
// each of these kinds.
class Part : public fp::Component {
 public:
  float speed = 0;
  fp::Vec3 offset{};
  std::string label;
  fp::Handle<fp::SceneObject> anchor;
  template <class F>
  static void describe(F& f) {
    f.field("speed", &Part::speed).field("offset", &Part::offset).field("label", &Part::label).field("anchor", &Part::anchor);
  }
};

// Root, 23 branches of 12 leaves each: 1 + 23 + 276 = 300 objects, one component each.
std::string templateText() {
  // `children` is already joined JSON; when it is empty, as for a leaf, the key is left out.
  auto object = [](const std::string& id, const std::string& children) {
    return "{\"id\": \"" + id + "\", \"name\": \"" + id + "\", \"position\": [1, 2], \"scale\": [1, 1, 0]," +
           " \"components\": [{\"type\": \"Bench.Part\", \"speed\": 1.5, \"offset\": [0, 1, 0], \"label\": \"" + id +
           "\", \"anchor\": {\"ref\": \"root\"}}]" + (children.empty() ? "" : ", \"children\": [" + children + "]") +
           "}";
  };
  std::string branches;
  for (int b = 0; b < 23; ++b) {
    std::string leaves;
    // The underscore keeps ids unique: without it, leaf 11 of branch 1 and leaf 1 of branch 11
    // would both be "l111".
    for (int l = 0; l < 12; ++l) leaves += (l ? ", " : "") + object("l" + std::to_string(b) + "_" + std::to_string(l), "");
    branches += (b ? ", " : "") + object("b" + std::to_string(b), leaves);
  }
  return "{\"object\": " + object("root", branches) + "}";
}

// Members initialise in this order, so the engine and the text exist before the constructor body
// parses with them.
struct Fixture {
  fp::Engine engine;
  std::string text = templateText();
  std::shared_ptr<fp::Prototype> proto;
  Fixture() {
    fp::ComponentRegistry::get().add<Part>("Bench.Part");
    std::vector<std::string> errors;
    proto = fp::Prototype::parseText(text, "bench.json", engine.resources(), errors);
    // Aborts rather than time a template that parsed with errors or has another size.
    if (!errors.empty() || !proto || proto->objectCount() != 300) std::abort();
  }
};

void BM_InstantiateAndDestroy(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    fp::SceneObject* o = f.proto->instantiate(f.engine);
    benchmark::DoNotOptimize(o);
    // Destroying inside the timed loop keeps objects from piling up over the iterations, and its
    // cost counts towards the result.
    f.engine.destroyImmediate(o);
  }
  state.counters["objects"] = 300;
}
BENCHMARK(BM_InstantiateAndDestroy)->Unit(benchmark::kMicrosecond);

void BM_ParseText(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    std::vector<std::string> errors;
    // `errors` and `p` are local to the iteration, so releasing them is timed too; the fixture's
    // own parse is not.
    auto p = fp::Prototype::parseText(f.text, "bench.json", f.engine.resources(), errors);
    benchmark::DoNotOptimize(p);
  }
  state.counters["bytes"] = double(f.text.size());
}
BENCHMARK(BM_ParseText)->Unit(benchmark::kMicrosecond);

}  // namespace
