/*
 * Turns scene and template JSON into a tree of ProtoObjects and builds live objects from that
 * tree, as two separate stages. Parsing gathers ids into a LoadContext, then checks each entry and
 * compiles its fields into assignments, reporting problems and going on with what is usable.
 * Building walks the tree with a Builder, which creates parents before children and holds back the
 * assignments that may refer to other objects until the file's objects exist. Waking comes last,
 * so whatever wakes finds its fields set. A nested template goes through its own Builder.
 */
#include "platform/core/Prototype.h"

#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/JsonText.h"
#include "platform/core/LoadScopes.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace fp {
namespace {

using nlohmann::json;
using detail::PointerScope;
using detail::RuleScope;

// ctx.pointer is at `obj` on entry, so a duplicate is reported where it stands.
void collectIds(const json& obj, LoadContext& ctx) {
  // A malformed entry or id is passed over without a message, because parseObject visits the same
  // JSON later and reports it there.
  if (!obj.is_object()) return;
  if (auto it = obj.find("id"); it != obj.end() && it->is_string()) {
    // A repeated id is reported but drops nothing: both objects are still parsed, and in
    // Builder::build the later one takes over the id.
    if (!ctx.ids.insert(it->get<std::string>()).second) {
      PointerScope p(ctx, "id");
      ctx.error("the id '" + it->get<std::string>() + "' is used twice");
    }
  }
  if (auto it = obj.find("children"); it != obj.end() && it->is_array()) {
    PointerScope pc(ctx, "children");
    for (size_t i = 0; i < it->size(); ++i) {
      PointerScope pi(ctx, i);
      collectIds((*it)[i], ctx);
    }
  }
}

// Appends at most one component to out. A missing or unknown type drops the whole component, while
// a bad field drops only itself: of three fields with one misspelled, two assignments are kept and
// the third member stays at its default.
void parseComponent(const json& j, LoadContext& ctx, ProtoObject& out) {
  if (!j.is_object()) {
    ctx.error("a component is an object with a \"type\", got " + detail::jsonTypeName(j));
    return;
  }
  auto t = j.find("type");
  if (t == j.end() || !t->is_string()) {
    ctx.error("a component needs a \"type\" text");
    return;
  }
  const ComponentType* type = ComponentRegistry::get().find(t->get<std::string>());
  if (!type) {
    PointerScope p(ctx, "type");
    ctx.error("unknown component '" + t->get<std::string>() + "'");
    return;
  }
  ProtoComponent pc;
  // The raw pointer can be kept because the registry owns its types through unique_ptr and offers
  // no way to remove one.
  pc.type = type;
  for (auto& [key, value] : j.items()) {
    if (key == "type") continue;
    PointerScope p(ctx, key);
    if (key == "enabled") {
      if (value.is_boolean()) pc.enabled = value.get<bool>();
      else ctx.error("\"enabled\" expects a boolean, got " + detail::jsonTypeName(value));
      continue;
    }
    const FieldInfo* f = type->field(key);
    if (!f) {
      ctx.error("unknown field '" + key + "' of component '" + type->name + "'");
      continue;
    }
    if (auto apply = compileField(*f, value, type->name, ctx)) pc.fields.push_back(std::move(*apply));
  }
  out.components.push_back(std::move(pc));
}

// Returns false only when the entry has to be left out: it is not an object, or its template is
// unusable. A bad value under another key is reported and leaves the default with its override
// flag down, so a template placed here keeps its own value.
bool parseObject(const json& j, LoadContext& ctx, ProtoObject& out) {
  if (!j.is_object()) {
    ctx.error("an object entry must be a JSON object, got " + detail::jsonTypeName(j));
    return false;
  }
  bool missingTemplate = false;
  static const char* kKeys[] = {"id", "name", "tag", "layer", "active", "position", "rotation",
                                "scale", "components", "children", "template"};
  for (auto& item : j.items()) {
    // Named references, not a structured binding: the lambda below captures them.
    const std::string& key = item.key();
    const json& value = item.value();
    PointerScope p(ctx, key);
    bool known = false;
    for (const char* k : kKeys) known |= key == k;
    if (!known) {
      ctx.error("unknown key '" + key + "' (an object has id, name, tag, layer, active, position, rotation, scale, components, children, template)");
      continue;
    }
    auto expect = [&](bool ok, const char* what) {
      if (!ok) ctx.error("\"" + key + "\" expects " + what + ", got " + detail::jsonTypeName(value));
      return ok;
    };
    if (key == "id") {
      if (expect(value.is_string(), "a text")) out.id = value.get<std::string>();
    } else if (key == "name") {
      // The comma puts both assignments under the if. The flag may go up only with an accepted
      // value, since build copies flagged values over the root of a nested template.
      if (expect(value.is_string(), "a text")) out.name = value.get<std::string>(), out.overrides.name = true;
    } else if (key == "tag") {
      if (expect(value.is_string(), "a text")) out.tag = value.get<std::string>(), out.overrides.tag = true;
    } else if (key == "layer") {
      // Layers index 32-bit masks; anything else would wrap silently (2^64 - 1 reads as -1 here).
      if (value.is_number_integer() && value.get<int64_t>() >= 0 && value.get<int64_t>() <= 31)
        out.layer = value.get<int>(), out.overrides.layer = true;
      else
        ctx.error("\"layer\" expects an integer 0..31, got " +
                  (value.is_number() ? value.dump() : detail::jsonTypeName(value)));
    } else if (key == "active") {
      if (expect(value.is_boolean(), "a boolean")) out.active = value.get<bool>(), out.overrides.active = true;
    } else if (key == "rotation") {
      if (expect(value.is_number(), "a number") && detail::readFloat(value, ctx, out.rotation, ""))
        out.overrides.rotation = true;
    } else if (key == "position" || key == "scale") {
      RuleScope rule(ctx, key == "scale" ? NumberRule::scale() : NumberRule{});
      // With two numbers given, z keeps its starting value: a scale of [2, 3] becomes (2, 3, 1)
      // and a position of [2, 3] becomes (2, 3, 0).
      float f[3] = {0, 0, key == "scale" ? 1.0f : 0.0f};
      if (detail::parseFloats(value, ctx, f, 2, 3, "[x, y] or [x, y, z]")) {
        (key == "position" ? out.position : out.scale) = Vec3{f[0], f[1], f[2]};
        (key == "position" ? out.overrides.position : out.overrides.scale) = true;
      }
    } else if (key == "components") {
      if (!expect(value.is_array(), "a list")) continue;
      for (size_t i = 0; i < value.size(); ++i) {
        PointerScope pi(ctx, i);
        parseComponent(value[i], ctx, out);
      }
    } else if (key == "children") {
      if (!expect(value.is_array(), "a list")) continue;
      for (size_t i = 0; i < value.size(); ++i) {
        PointerScope pi(ctx, i);
        // A child that fails is left out together with its own children; its siblings are still
        // read.
        ProtoObject child;
        if (parseObject(value[i], ctx, child)) out.children.push_back(std::move(child));
      }
    } else if (key == "template") {
      if (!expect(value.is_string(), "a resource path")) continue;
      out.nested = ctx.resources->loadTemplate(value.get<std::string>());
      if (!out.nested) {
        ctx.error("no usable template '" + value.get<std::string>() + "'");
        // Remembered rather than returned at once, so the remaining keys are still checked and
        // their errors show up in the same load.
        missingTemplate = true;
      }
    }
  }
  if (missingTemplate) return false;  // nothing stands in for it: no empty placeholder object
  if (!out.overrides.name && !out.nested) out.name = "Object";
  return true;
}

// With onlyOverrides, values the entry did not set stay as the nested template made them: an entry
// with just a position moves the root but keeps its rotation and scale.
void applyTransform(SceneObject& o, const ProtoObject& p, bool onlyOverrides) {
  Transform& t = o.transform();
  if (!onlyOverrides || p.overrides.position) t.setLocalPosition(p.position);
  if (!onlyOverrides || p.overrides.rotation) t.setLocalRotation(p.rotation);
  if (!onlyOverrides || p.overrides.scale) t.setLocalScale(p.scale);
}

}  // namespace

// State for building one file once. The id map in ic belongs to this Builder alone, so two
// instances of a template, or a template and the file around it, can use the same ids without
// mixing. pending points into the Prototype's own tree, which must stay unchanged until
// applyFields has run.
struct Prototype::Builder {
  Engine& engine;
  InstanceContext ic;
  std::vector<std::pair<Component*, const ProtoComponent*>> pending;

  // Gives null only when a nested template cannot be built; the components and children listed
  // beside it are then skipped too.
  SceneObject* build(const ProtoObject& p, SceneObject* parent) {
    SceneObject* o = nullptr;
    if (p.nested) {
      // Built without waking: the whole file wakes once its fields and overrides are in.
      o = p.nested->build(engine, parent);
      if (!o) return nullptr;
      if (p.overrides.name) o->setName(p.name);
      if (p.overrides.tag) o->setTag(p.tag);
      if (p.overrides.layer) o->setLayer(p.layer);
      applyTransform(*o, p, true);
      if (p.overrides.active) o->setActiveSilently(p.active);
    } else {
      o = engine.createObject(p.name, parent);
      o->setTag(p.tag);
      o->setLayer(p.layer);
      applyTransform(*o, p, false);
      // Inactive before any component exists, so nothing wakes until it is activated.
      if (!p.active) o->setActive(false);
    }
    // Components listed beside a "template" add to the instance's root.
    for (auto& pc : p.components) {
      // A type made from a Def is built from it here (its fields hold no references); the others
      // get their fields once every object of the file exists.
      const bool fromDef = pc.type->builtFromDef();
      // The Def's assignments run here, so the constructor sees the loaded values. Such a
      // component must stay out of pending: its assignments expect a pointer to the Def and would
      // write to the wrong memory if handed the component.
      std::unique_ptr<Component> c = fromDef ? pc.type->createFromDef(pc.fields, ic) : pc.type->create();
      c->setEnabled(pc.enabled);  // not attached yet: only the flag
      c->type_ = pc.type;
      Component* raw = o->attachUnwoken(std::move(c));
      if (!fromDef) pending.emplace_back(raw, &pc);
    }
    // For a nested template this maps the id to the instance's root, the only object of it that
    // this file can name.
    if (!p.id.empty()) ic.objects[p.id] = o;
    for (auto& child : p.children) build(child, o);
    return o;
  }
  // Run once, after the last build call, so a reference to an object further down the file finds
  // it in ic. The pointer goes to void* from Component*, exactly the type fieldTarget casts it
  // back to.
  void applyFields() {
    for (auto& [c, pc] : pending)
      for (auto& f : pc->fields) f(static_cast<void*>(c), ic);
  }
};

// Null means only that the top level has the wrong shape. Otherwise a prototype comes back even
// after errors, possibly with no roots, so callers judge success by `errors` as well.
std::shared_ptr<Prototype> Prototype::parse(const json& j, const std::string& file, Resources& resources,
                                            std::vector<std::string>& errors) {
  LoadContext ctx;
  ctx.file = file;
  ctx.resources = &resources;
  auto proto = std::make_shared<Prototype>();
  proto->file_ = file;
  if (!j.is_object() || (!j.contains("objects") && !j.contains("object"))) {
    ctx.error("a scene file holds {\"objects\": [...]} and a template {\"object\": {...}}");
    errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
    return nullptr;
  }
  for (auto& [key, value] : j.items())
    if (key != "objects" && key != "object") {
      PointerScope p(ctx, key);
      ctx.error("unknown key '" + key + "' at the top of the file");
    }
  // Both keys may be present; their roots then share one list, with this one first.
  if (auto it = j.find("object"); it != j.end()) {
    PointerScope p(ctx, "object");
    collectIds(*it, ctx);
    ProtoObject root;
    if (parseObject(*it, ctx, root)) proto->roots_.push_back(std::move(root));
  }
  if (auto it = j.find("objects"); it != j.end()) {
    PointerScope p(ctx, "objects");
    if (!it->is_array()) {
      ctx.error("\"objects\" expects a list, got " + detail::jsonTypeName(*it));
    } else {
      // Ids are collected in a pass of their own, so ctx.ids already holds those of later entries
      // when the first entry's fields are compiled.
      for (size_t i = 0; i < it->size(); ++i) {
        PointerScope pi(ctx, i);
        collectIds((*it)[i], ctx);
      }
      for (size_t i = 0; i < it->size(); ++i) {
        PointerScope pi(ctx, i);
        ProtoObject root;
        if (parseObject((*it)[i], ctx, root)) proto->roots_.push_back(std::move(root));
      }
    }
  }
  errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
  return proto;
}

std::shared_ptr<Prototype> Prototype::parseText(const std::string& text, const std::string& file,
                                                Resources& resources, std::vector<std::string>& errors) {
  std::optional<json> j = parseJsonText(text, file, errors);
  if (!j) return nullptr;
  try {
    return parse(*j, file, resources, errors);
  } catch (const std::exception& e) {
    // Every check above should have caught it; if one slipped, the file is refused, the game goes on.
    errors.push_back(file + ": cannot load: " + std::string(e.what()));
    return nullptr;
  }
}

// The error text is written only on failure and left untouched otherwise.
std::shared_ptr<Prototype> Prototype::loadAsset(Resources& r, const std::string& path, std::string& error) {
  auto p = r.loadTemplate(path);
  if (!p) error = "no usable template '" + path + "'";
  return p;
}

SceneObject* Prototype::instantiate(Engine& engine, SceneObject* parent) const {
  SceneObject* root = build(engine, parent);
  if (root) engine.wakeTree(root);
  return root;
}

// The count is of roots that survived parsing, so a template whose only object was rejected ends
// up here with 0.
SceneObject* Prototype::build(Engine& engine, SceneObject* parent) const {
  if (roots_.size() != 1) {
    log::error(file_ + ": a template has exactly one root object, this one has " + std::to_string(roots_.size()));
    return nullptr;
  }
  Builder b{engine, {}, {}};
  b.ic.file = file_;
  SceneObject* root = b.build(roots_[0], parent);
  // Also fine after a null root: that return comes before any component is queued, so pending is
  // empty.
  b.applyFields();
  return root;
}

std::vector<SceneObject*> Prototype::instantiateAll(Engine& engine) const {
  Builder b{engine, {}, {}};
  b.ic.file = file_;
  std::vector<SceneObject*> made;
  for (auto& r : roots_)
    if (SceneObject* o = b.build(r, nullptr)) made.push_back(o);
  // Waits for all the roots, since a field in the first may refer to an object under the last.
  b.applyFields();
  // Waking one root may destroy another, so each is looked up again through its handle just before
  // its turn and skipped if gone.
  std::vector<Handle<SceneObject>> handles(made.begin(), made.end());
  for (auto& h : handles)
    if (SceneObject* o = h.get()) engine.wakeTree(o);
  return made;
}

// Counts entries written in this file: a root with two children gives 3, and a nested template
// counts as one whatever it contains.
size_t Prototype::objectCount() const {
  size_t n = 0;
  std::function<void(const ProtoObject&)> count = [&](const ProtoObject& p) {
    ++n;
    for (auto& c : p.children) count(c);
  };
  for (auto& r : roots_) count(r);
  return n;
}

}  // namespace fp
