#pragma once
// Contact bookkeeping. Box2D callbacks and the overlap pass only record what changed; after the
// step the records are folded into the set of open contacts and the resulting enter/exit and
// begin/end events are delivered. Everything is keyed by collider handles. Private.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <box2d/box2d.h>
#include <box2d/b2_distance.h>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"

namespace fp {

class Collider2D;
class Component;

class ContactTracker : public b2ContactListener {
 public:
  /// Ordered pair of collider ids (slot index and generation packed).
  struct Key {
    uint64_t a = 0, b = 0;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return std::hash<uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
  };
  enum class Source : uint8_t { Solver = 1, Overlap = 2 };

  // Room for a busy step from the start: a step with more changes than any before it (a walker
  // brushing past a row of gates, say) would otherwise grow the lists in the middle of play.
  ContactTracker() {
    records_.reserve(kRoom);
    processing_.reserve(kRoom);
    events_.reserve(kRoom);
  }

  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  void setInStep(bool s) { inStep_ = s; }
  /// A touching pair found by the overlap pass (pairs of bodies Box2D does not collide).
  struct Overlap {
    Key key;
    b2Fixture* a;  // the fixture of key.a
    b2Fixture* b;
  };
  /// An empty list for the overlap pass to fill, kept from step to step with its room.
  [[nodiscard]] std::vector<Overlap>& freshOverlapList() {
    overlaps_.clear();
    return overlaps_;
  }
  /// Records the overlap pass of this step: pairs that started or stopped touching.
  void setOverlaps(const std::vector<Overlap>& now);
  /// Folds the records into the open contacts and queues the events.
  void process();
  /// Ends every open contact of `c` at once (it leaves the world while still alive).
  void colliderLeaving(const Collider2D* c);
  /// Delivers the queued events; nested calls (a receiver removing a collider) append to the queue.
  void deliver();
  [[nodiscard]] size_t openCount() const { return open_.size(); }

  [[nodiscard]] static uint64_t idOf(const Collider2D* c);
  /// The collider a fixture belongs to, or null when it is gone.
  [[nodiscard]] static Collider2D* colliderOf(b2Fixture* f);
  /// The key of two fixtures' colliders, smaller id first; `swapped` tells whether b came first.
  [[nodiscard]] static Key keyOf(b2Fixture* fa, b2Fixture* fb, bool& swapped);

 private:
  struct Record {
    bool begin;
    bool soft;  // an end outside a step (body type change): final only if no begin follows
    Source source;
    Key key;
    Handle<Collider2D> a, b;
    bool trigger;
    Vec2 point, relativeVelocity;  // velocity of b minus a
  };
  struct Open {
    Handle<Collider2D> a, b;
    bool trigger = false;
    uint8_t sources = 0;
    bool pendingEnd = false;
    Vec2 point, relativeVelocity;
  };
  struct Event {
    bool begin;
    bool trigger;
    Handle<Collider2D> a, b;
    Vec2 point, relativeVelocity;
  };

  using OpenMap = std::unordered_map<Key, Open, KeyHash>;
  // Contacts open and close all through play: the map's nodes are kept for the next contact
  // instead of being freed and made again.
  void openContact(const Key& key, const Open& o);
  OpenMap::iterator closeContact(OpenMap::iterator it);
  void record(b2Fixture* fa, b2Fixture* fb, bool begin, Source source, const b2Contact* contact);
  void fold(const Record& r);
  void emitEnd(const Open& o);
  void send(const Event& e);
  void sendSide(const Event& e, bool fromA);

  static constexpr size_t kRoom = 128;
  std::vector<Record> records_;
  std::vector<Record> processing_;               // records_ of the pass being folded
  std::vector<Handle<Component>> receiverStack_;  // components of the objects being told
  OpenMap open_;
  std::vector<OpenMap::node_type> spareNodes_;  // closed contacts' nodes, for the next to open
  std::vector<Key> gone_;                       // setOverlaps' scratch
  std::vector<Overlap> overlaps_;               // freshOverlapList's list
  std::vector<Event> events_;
  bool inStep_ = false;
  bool delivering_ = false;
};

}  // namespace fp
