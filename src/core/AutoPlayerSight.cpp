// The autoplay player's eyes: outlines of what is drawn on screen, taken from the colliders that
// give those things their size.
#include "core/AutoPlayerSight.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <typeinfo>

#include "obstacles/ExplodeOnClick.h"
#include "obstacles/enemy.h"
#include "obstacles/followSc.h"
#include "obstacles/popupBallsSC.h"
#include "obstacles/rainDropSc.h"
#include "obstacles/rotateClock.h"
#include "obstacles/shootHexa.h"
#include "platform/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"

namespace game {

namespace {

constexpr float kDegrees = 3.14159265f / 180;

eng::Vec2 rotated(eng::Vec2 v, float degrees) {
  // The same turn comes many times in a row (every disc of a thing, every look at it): its cosine
  // and sine are kept for the last angle.
  thread_local uint32_t lastBits = 0;
  thread_local float c = 1, s = 0;
  if (const auto bits = std::bit_cast<uint32_t>(degrees); bits != lastBits) {
    c = std::cos(degrees * kDegrees);
    s = std::sin(degrees * kDegrees);
    lastBits = bits;
  }
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// What a component is, as far as the eyes care: a bit per kind.
enum Kind : unsigned {
  kSprite = 1u << 0,
  kTurret = 1u << 1,  // shootHexa
  kHunter = 1u << 2,  // enemy
  kTappable = 1u << 3,
  kWaker = 1u << 4,  // followSc, rotateClock, rainDropSc
  kJet = 1u << 5,    // popupBallsSC
  kCollider = 1u << 6,
  kBody = 1u << 7,
};

unsigned kindOfClass(const eng::Component* c) {
  unsigned k = 0;
  if (dynamic_cast<const eng::SpriteRenderer*>(c)) k |= kSprite;
  if (dynamic_cast<const shootHexa*>(c)) k |= kTurret;
  if (dynamic_cast<const enemy*>(c)) k |= kHunter;
  if (dynamic_cast<const ExplodeOnClick*>(c)) k |= kTappable;
  if (dynamic_cast<const followSc*>(c) || dynamic_cast<const rotateClock*>(c) || dynamic_cast<const rainDropSc*>(c))
    k |= kWaker;
  if (dynamic_cast<const popupBallsSC*>(c)) k |= kJet;
  if (dynamic_cast<const eng::Collider2D*>(c)) k |= kCollider;
  if (dynamic_cast<const eng::Rigidbody2D*>(c)) k |= kBody;
  return k;
}

// The kinds depend only on a component's own class: found once per class and kept, so a look at
// every object costs a table lookup per component instead of a cast per kind.
unsigned kindOf(const eng::Component* c) {
  // Open addressing over more slots than there are component classes: once in, a class stays.
  struct Slot {
    const std::type_info* type = nullptr;
    unsigned kinds = 0;
  };
  constexpr size_t kSlots = 512;
  thread_local Slot slots[kSlots];
  const std::type_info* type = &typeid(*c);
  const auto bits = reinterpret_cast<std::uintptr_t>(type);
  for (size_t i = (bits >> 3) % kSlots, probes = 0; probes < kSlots; i = (i + 1) % kSlots, ++probes) {
    Slot& slot = slots[i];
    if (slot.type == type) return slot.kinds;
    if (!slot.type) {
      slot = {type, kindOfClass(c)};
      return slot.kinds;
    }
  }
  return kindOfClass(c);
}

bool drawn(const eng::GameObject& o) {
  for (const auto& c : o.components())
    if (kindOf(c.get()) & kSprite) {
      auto* sprite = static_cast<const eng::SpriteRenderer*>(c.get());
      if (sprite->visible() && sprite->color.a > 0.05f) return true;
    }
  return false;
}

// A box from its four world corners, as discs along its long side, each covering its own square.
void addBox(std::vector<eng::Vec2>& centres, std::vector<float>& radii, const eng::Vec2 (&corner)[4]) {
  const eng::Vec2 centre = (corner[0] + corner[2]) * 0.5f;
  eng::Vec2 u = (corner[1] - corner[0]) * 0.5f, w = (corner[3] - corner[0]) * 0.5f;
  if (u.length() < w.length()) std::swap(u, w);
  const float along = u.length(), across = std::max(w.length(), 0.01f);
  const int n = std::clamp(static_cast<int>(std::ceil(along / across)), 1, 12);
  const float radius = std::sqrt(across * across + (along / n) * (along / n));
  const eng::Vec2 dir = u.normalized();
  for (int i = 0; i < n; ++i) {
    centres.push_back(centre + dir * (along * ((2 * i + 1) / static_cast<float>(n) - 1)));
    radii.push_back(radius);
  }
}

// The outline of an object's colliders in world space, solid ones when it has any; whether it is
// all circles about the object's position.
bool outlineOf(const eng::GameObject& o, std::span<const Eyes::Piece> colliders, std::vector<eng::Vec2>& centres,
               std::vector<float>& radii) {
  bool round = true;
  bool anySolid = false;
  for (const Eyes::Piece& p : colliders)
    if (p.collider->enabled() && !p.collider->isTrigger()) anySolid = true;
  const eng::Transform& t = o.transform();
  const eng::Vec3 scale = t.lossyScale();
  for (const Eyes::Piece& piece : colliders) {
    eng::Collider2D* c = piece.collider;
    if (!c->enabled() || (anySolid && c->isTrigger())) continue;
    auto world = [&](eng::Vec2 local) { return t.transformPoint(eng::Vec3(local + c->offset())).xy(); };
    if (auto* circle = piece.circle) {
      centres.push_back(world({0, 0}));
      if (distance(centres.back(), t.position().xy()) > 0.05f) round = false;
      radii.push_back(circle->radius() * std::max(std::fabs(scale.x), std::fabs(scale.y)));
      continue;
    }
    eng::Vec2 lo{0, 0}, hi{0, 0};
    if (auto* box = piece.box) {
      hi = box->size() * 0.5f;
      lo = -hi;
    } else if (auto* poly = piece.polygon; poly && !poly->points().empty()) {
      lo = hi = poly->points().front();
      for (eng::Vec2 p : poly->points()) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      }
    } else {
      continue;
    }
    const eng::Vec2 corner[4] = {world(lo), world({hi.x, lo.y}), world(hi), world({lo.x, hi.y})};
    addBox(centres, radii, corner);
    round = false;
  }
  return round;
}

// A tag compared in place: the look asks every object it passes for two or three of them.
bool tagged(const eng::GameObject& o, std::string_view tag) {
  const std::string& t = o.tag();
  return t.size() == tag.size() && std::memcmp(t.data(), tag.data(), tag.size()) == 0;
}

struct Looker {
  Glimpse& g;
  std::vector<std::uint32_t>& firstDiscs;
  eng::Vec2 viewLo, viewHi;
  const Eyes::Piece* allColliders;         // the index's
  std::span<const Eyes::Piece> colliders;  // of the entry being looked at closer

  void lookCloser(const Eyes::Entry& e) { colliders = {allColliders + e.firstCollider, e.colliderCount}; }

  bool onScreen(const SeenThing& t) const {
    for (const SeenDisc& d : t.shape) {
      eng::Vec2 p = t.discAt(d, t.position, t.rotation);
      if (p.x + d.radius >= viewLo.x && p.x - d.radius <= viewHi.x && p.y + d.radius >= viewLo.y &&
          p.y - d.radius <= viewHi.y)
        return true;
    }
    return false;
  }

  // Most things on the course lie far off the view: those whose outline is clear of it by more than
  // the rounding of the turn into the thing's own frame and back are passed over before the seen
  // thing is built. `onScreen` decides the rest, so what is seen is the same.
  bool clearlyOffScreen(const std::vector<eng::Vec2>& centres, const std::vector<float>& radii, eng::Vec2 at) const {
    const float margin = 0.01f + 1e-5f * (std::fabs(at.x) + std::fabs(at.y));
    for (size_t i = 0; i < centres.size(); ++i) {
      const eng::Vec2 p = centres[i];
      const float r = radii[i] + margin;
      if (p.x + r >= viewLo.x && p.x - r <= viewHi.x && p.y + r >= viewLo.y && p.y - r <= viewHi.y) return false;
    }
    return true;
  }

  // Whether the whole outline lies clear of the view, judged from the object's position and a bound
  // on how far its colliders reach from it (a turn keeps lengths, a scale stretches them by its
  // larger factor at most), before the outline is worked out.
  bool farOffScreen(const eng::GameObject& o) const {
    float extent = 0;
    for (const Eyes::Piece& piece : colliders) {
      const eng::Collider2D* c = piece.collider;
      // How far a piece's discs reach from its centre: a box's discs lie in it, each no wider than
      // its half diagonal.
      float e = 0;
      if (auto* circle = piece.circle) {
        e = std::fabs(circle->radius());
      } else if (auto* box = piece.box) {
        e = 2 * (box->size() * 0.5f).length();
      } else if (auto* poly = piece.polygon) {
        for (eng::Vec2 p : poly->points()) e = std::max(e, 2 * std::hypot(p.x, p.y));
        e *= std::sqrt(2.0f);  // the corners of the points' bounding box
      }
      extent = std::max(extent, c->offset().length() + e);
    }
    float stretch = 1;
    for (const eng::GameObject* p = &o; p; p = p->parent()) {
      const eng::Vec3 s = p->transform().localScale();
      stretch *= std::max(std::fabs(s.x), std::fabs(s.y));
    }
    const eng::Vec2 at = o.transform().position().xy();
    const float reach = extent * stretch + 0.1f + 1e-4f * (std::fabs(at.x) + std::fabs(at.y));
    return at.x + reach < viewLo.x || at.x - reach > viewHi.x || at.y + reach < viewLo.y || at.y - reach > viewHi.y;
  }

  bool drawnHere(const eng::GameObject& o) const {
    if (drawn(o)) return true;
    for (size_t i = 0; i < o.childCount(); ++i)
      if (o.child(i)->activeSelf() && drawn(*o.child(i))) return true;
    return false;
  }

  void addZone(eng::Vec2 lo, eng::Vec2 hi) {
    if (hi.x < viewLo.x || lo.x > viewHi.x || hi.y < viewLo.y || lo.y > viewHi.y) return;
    g.zones.push_back({lo, hi});
  }

  // Things known by their look to wake at the shield's touch, and the reach of that touch.
  [[gnu::noinline]] void seeZones(const eng::GameObject& o, unsigned kinds) {
    if (!(kinds & (kWaker | kJet)) || o.pendingDestroy() || !drawnHere(o)) return;
    if (kinds & kWaker) {
      const eng::Transform& t = o.transform();
      for (const Eyes::Piece& piece : colliders) {
        const eng::Collider2D* c = piece.collider;
        if (!c->enabled() || !c->isTrigger()) continue;
        eng::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        auto grow = [&](eng::Vec2 p, float r) {
          lo = {std::min(lo.x, p.x - r), std::min(lo.y, p.y - r)};
          hi = {std::max(hi.x, p.x + r), std::max(hi.y, p.y + r)};
        };
        const eng::Vec3 scale = t.lossyScale();
        if (auto* circle = piece.circle) {
          grow(t.transformPoint(eng::Vec3(c->offset())).xy(),
               circle->radius() * std::max(std::fabs(scale.x), std::fabs(scale.y)));
        } else if (auto* box = piece.box) {
          const eng::Vec2 h = box->size() * 0.5f;
          for (eng::Vec2 corner : {eng::Vec2{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}})
            grow(t.transformPoint(eng::Vec3(corner + c->offset())).xy(), 0);
        }
        if (lo.x <= hi.x) addZone(lo, hi);
      }
    }
    if (kinds & kJet) {
      // The jet's column: its balls rise about five units.
      const eng::Vec2 p = o.transform().position().xy();
      addZone({p.x - 0.3f, p.y - 0.3f}, {p.x + 0.3f, p.y + 5.5f});
    }
  }

  // Most objects are none of what the eyes look for: they are passed over here, at the cost of a
  // tag or two, before anything of their pose is read.
  void see(const Eyes::Entry& e) {
    eng::GameObject& o = *e.object;
    const unsigned kinds = e.kinds;
    if (kinds & (kWaker | kJet)) {
      lookCloser(e);
      seeZones(o, kinds);
    }
    const bool turret = kinds & kTurret;
    // A hunter goes for the cookie whatever it is tagged.
    const bool threat = tagged(o, "Obstacle") || (kinds & kHunter);
    const bool gem = tagged(o, "Gem");
    const bool tappable = kinds & kTappable;
    if (!threat && !gem && !tappable && !turret) return;
    seeThing(e, threat, gem, tappable, turret);
  }

  [[gnu::noinline]] void seeThing(const Eyes::Entry& e, bool threat, bool gem, bool tappable, bool turret) {
    eng::GameObject& o = *e.object;
    lookCloser(e);
    if (o.pendingDestroy() || farOffScreen(o)) return;
    // A collider child of a drawn thing takes its parent's look.
    if (!drawn(o) && !(o.parent() && drawn(*o.parent()))) return;
    // Kept from one thing to the next, so an outline costs no allocation.
    thread_local std::vector<eng::Vec2> centres;
    thread_local std::vector<float> radii;
    centres.clear();
    radii.clear();
    const bool round = outlineOf(o, colliders, centres, radii);
    if (centres.empty() || clearlyOffScreen(centres, radii, o.transform().position().xy())) return;
    SeenThing t;
    t.round = round;
    t.id = o.serial();
    t.threat = threat;
    t.gem = gem;
    t.tappable = tappable;
    t.turret = turret;
    t.position = o.transform().position().xy();
    t.rotation = o.transform().rotation();
    const size_t first = g.discs.size();
    for (size_t i = 0; i < centres.size(); ++i)
      g.discs.push_back({rotated(centres[i] - t.position, -t.rotation), radii[i]});
    t.shape = {g.discs.data() + first, centres.size()};
    if (eng::Rigidbody2D* body = e.body; body && body->bodyType() == eng::BodyType::Dynamic) {
      t.ownMotion = true;
      t.velocity = body->velocity();
      t.spin = body->angularVelocity();
    }
    if (!onScreen(t)) {
      g.discs.resize(first);
      return;
    }
    firstDiscs.push_back(static_cast<std::uint32_t>(first));
    g.things.push_back(t);
  }
};

}  // namespace

eng::Vec2 SeenThing::discAt(const SeenDisc& d, eng::Vec2 pos, float degrees) const {
  return pos + rotated(d.at, degrees);
}

float SeenThing::reach() const {
  float r = 0;
  for (const SeenDisc& d : shape) r = std::max(r, d.at.length() + d.radius);
  return r;
}

void Glimpse::clear() {
  std::vector<SeenThing> keptThings = std::move(things);
  std::vector<SeenDisc> keptDiscs = std::move(discs);
  std::vector<SeenZone> keptZones = std::move(zones);
  *this = Glimpse();
  things = std::move(keptThings);
  discs = std::move(keptDiscs);
  zones = std::move(keptZones);
  things.clear();
  discs.clear();
  zones.clear();
}

const SeenThing* Glimpse::find(std::uint64_t id, size_t near) const {
  if (near < things.size() && things[near].id == id) return &things[near];
  for (const SeenThing& t : things)
    if (t.id == id) return &t;
  return nullptr;
}

Glimpse& Glimpses::push() {
  if (size_ == slots_.size()) {
    // Full: one slot more, with the oldest glimpse put first again.
    std::rotate(slots_.begin(), slots_.begin() + static_cast<std::ptrdiff_t>(head_), slots_.end());
    head_ = 0;
    slots_.emplace_back();
  }
  ++size_;
  return slots_[slot(size_ - 1)];
}

void Glimpses::pop_front() {
  head_ = head_ + 1 < slots_.size() ? head_ + 1 : 0;
  --size_;
}

eng::Vec2 Glimpse::toScreen(eng::Vec2 world) const {
  const float ppu = pixelsPerUnit();
  return {screenWidth * 0.5f + (world.x - camera.x) * ppu, screenHeight * 0.5f - (world.y - camera.y) * ppu};
}

eng::Vec2 Glimpse::toWorld(eng::Vec2 screen) const {
  const float ppu = pixelsPerUnit();
  return {camera.x + (screen.x - screenWidth * 0.5f) / ppu, camera.y - (screen.y - screenHeight * 0.5f) / ppu};
}

void Eyes::reindex() {
  index_.clear();
  colliders_.clear();
  auto add = [&](auto& self, eng::GameObject& o) -> void {
    const size_t at = index_.size();
    Entry e{&o, 0, 0, static_cast<std::uint32_t>(colliders_.size()), 0, nullptr};
    for (const auto& component : o.components()) {
      eng::Component* c = component.get();
      const unsigned k = kindOf(c);
      e.kinds |= k;
      if (k & kCollider) {
        eng::Collider2D* collider = eng::fastCast<eng::Collider2D>(c);
        colliders_.push_back({collider, eng::fastCast<eng::CircleCollider2D>(collider),
                              eng::fastCast<eng::BoxCollider2D>(collider),
                              eng::fastCast<eng::PolygonCollider2D>(collider)});
      }
      if ((k & kBody) && !e.body) e.body = eng::fastCast<eng::Rigidbody2D>(c);
    }
    e.colliderCount = static_cast<std::uint32_t>(colliders_.size()) - e.firstCollider;
    index_.push_back(e);
    for (size_t i = 0; i < o.childCount(); ++i) self(self, *o.child(i));
    index_[at].end = static_cast<std::uint32_t>(index_.size());
  };
  for (auto& root : eng::scene().roots()) add(add, *root);
  sceneSerial_ = eng::scene().serial();
  structure_ = eng::scene().structureVersion();
  indexed_ = true;
}

void Eyes::look(Glimpse& g, double now, int level) {
  g.clear();
  g.time = now;
  g.clock = eng::time().time();
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return;
  g.camera = cam->transform().position().xy();
  g.halfWidth = cam->halfWidth();
  g.halfHeight = cam->halfHeight();
  g.screenWidth = std::max(1, eng::engine().screen().width);
  g.screenHeight = std::max(1, eng::engine().screen().height);
  g.level = level;
  if (!indexed_ || sceneSerial_ != eng::scene().serial() || structure_ != eng::scene().structureVersion()) reindex();
  // The walk down the index passes the objects active in the hierarchy, in its order: the first
  // cookie and shield among them are the ones a search by tag finds.
  eng::GameObject* cookie = nullptr;
  eng::GameObject* shield = nullptr;
  firstDiscs_.clear();
  Looker looker{g,
                firstDiscs_,
                g.camera - eng::Vec2{g.halfWidth, g.halfHeight},
                g.camera + eng::Vec2{g.halfWidth, g.halfHeight},
                colliders_.data(),
                {}};
  for (size_t i = 0; i < index_.size();) {
    const Entry& e = index_[i];
    eng::GameObject& o = *e.object;
    if (!o.activeSelf()) {
      i = e.end;
      continue;
    }
    if (!o.pendingDestroy()) {
      if (!cookie && tagged(o, "Cookie")) cookie = &o;
      if (!shield && tagged(o, "handle")) shield = &o;
    }
    looker.see(e);
    ++i;
  }
  // The discs stand where they will stay only now that every thing is in.
  for (size_t i = 0; i < g.things.size(); ++i)
    g.things[i].shape = {g.discs.data() + firstDiscs_[i], g.things[i].shape.size()};
  if (cookie) {
    g.cookieSeen = true;
    g.cookie = cookie->transform().position().xy();
    if (auto* ring = cookie->getComponent<eng::CircleCollider2D>()) {
      const eng::Vec3 s = cookie->transform().lossyScale();
      g.cookieRadius = ring->radius() * std::max(std::fabs(s.x), std::fabs(s.y));
    }
  }
  if (shield) {
    g.shieldSeen = true;
    g.shield = shield->transform().position().xy();
    if (auto* box = shield->getComponent<eng::BoxCollider2D>()) {
      const eng::Vec3 s = shield->transform().lossyScale();
      g.shieldHalf = {box->size().x * 0.5f * std::fabs(s.x), box->size().y * 0.5f * std::fabs(s.y)};
    }
  }
}

}  // namespace game
