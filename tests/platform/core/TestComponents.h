#pragma once
// Components that the test scene files in tests/data/core name, registered once.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "platform/core/Prototype.h"
#include "platform/core/Registry.h"

namespace fp::test {

enum class Mood { Calm, Busy, Gone };

}  // namespace fp::test

template <>
struct fp::EnumNames<fp::test::Mood> {
  static constexpr std::array<const char*, 3> names{"Calm", "Busy", "Gone"};
};

namespace fp::test {

/// Fields declared by a base class, loaded through the derived class's describe.
class BaseFields : public Component {
 public:
  float baseSpeed = 0;
  std::string baseName;
  template <class F>
  static void describe(F& f) {
    f.field("baseSpeed", &BaseFields::baseSpeed).field("baseName", &BaseFields::baseName);
  }
};

/// One field of every supported type.
class AllFields : public BaseFields {
 public:
  bool flag = false;
  int count = 0;
  float ratio = 0;
  std::string text;
  Vec2 size{};
  Vec3 offset{};
  Color hexColor{};
  Color listColor{};
  Mood moodByNumber = Mood::Calm;
  Mood moodByName = Mood::Calm;
  std::vector<int> numbers;
  std::array<float, 3> triple{};
  std::vector<Vec2> points;
  Handle<SceneObject> target;
  Handle<Recorder> recorder;
  std::shared_ptr<Prototype> prefab;
  float viaSetter = 0;
  float duration = 0;

  template <class F>
  static void describe(F& f) {
    BaseFields::describe(f);
    f.field("flag", &AllFields::flag)
        .field("count", &AllFields::count)
        .field("ratio", &AllFields::ratio)
        .field("text", &AllFields::text)
        .field("size", &AllFields::size)
        .field("offset", &AllFields::offset)
        .field("hexColor", &AllFields::hexColor)
        .field("listColor", &AllFields::listColor)
        .field("moodByNumber", &AllFields::moodByNumber)
        .field("moodByName", &AllFields::moodByName)
        .field("numbers", &AllFields::numbers)
        .field("triple", &AllFields::triple)
        .field("points", &AllFields::points)
        .field("target", &AllFields::target)
        .field("recorder", &AllFields::recorder)
        .field("prefab", &AllFields::prefab)
        .field("duration", &AllFields::duration);
    f.template property<float>("doubled", [](AllFields& c, float v) { c.viaSetter = v * 2; });
  }
};

/// What a Spring is made with: every default is here and nowhere else.
struct SpringDef {
  float stiffness = 10;
  Vec2 anchor{1, 2};
  Mood mood = Mood::Busy;
  std::string label = "spring";
  float restSize = 3;  // a size: 0 and up
  bool operator==(const SpringDef&) const = default;

  template <class F>
  static void describe(F& f) {
    f.field("stiffness", &SpringDef::stiffness)
        .field("anchor", &SpringDef::anchor)
        .field("mood", &SpringDef::mood)
        .field("label", &SpringDef::label)
        .field("restSize", &SpringDef::restSize);
  }
};

/// A component built from its Def; it keeps the Def its constructor was given.
class Spring : public Component {
 public:
  using Def = SpringDef;
  explicit Spring(const SpringDef& d = {}) : builtWith(d) {}
  const SpringDef builtWith;
};

/// A plain component that refers to a Spring elsewhere in its file.
class SpringUser : public Component {
 public:
  Handle<Spring> spring;
  template <class F>
  static void describe(F& f) {
    f.field("spring", &SpringUser::spring);
  }
};

inline void registerTestComponents() {
  auto& r = ComponentRegistry::get();
  r.add<Recorder>("Test.Recorder");
  r.add<AllFields>("Test.AllFields");
  r.add<Spring>("Test.Spring");
  r.add<SpringUser>("Test.SpringUser");
}

}  // namespace fp::test
