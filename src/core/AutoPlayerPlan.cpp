// The autoplay player's judgement, from the glimpses it has had: motion fitted to what was seen,
// the moment each thing would reach the cookie, and the earliest place the shield can meet it.
#include "core/AutoPlayerPlan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "shield/HandleMovement.h"

namespace game {

namespace {

constexpr float kRadians = 3.14159265f / 180;
// How far ahead the player looks, and how finely.
constexpr float kHorizon = 2.5f;
constexpr float kStep = 1.0f / 30;
// How much of the past a motion is judged from.
constexpr double kWindow = 0.3;
// Rates are measured over stretches this long; a change of rate between two of them is an
// acceleration, believed when the stretch before agrees (or, with no stretch before, when it is
// no stronger than a fall).
constexpr double kRate = 0.1;
constexpr float kSteadyAcceleration = 12;
constexpr float kSteadySpinAcceleration = 600;
// Accelerations beyond these are knocks and bounces, not motion to extrapolate.
constexpr float kMaxAcceleration = 30;
constexpr float kMaxSpinAcceleration = 1000;
// A turn counts as round a fixed point when the point lies this close.
constexpr float kMaxPivotDistance = 2.5f;
constexpr float kMinTurn = 20;  // degrees per second
// A gem is fetched only when the shield gets to it this soon, and nothing moving could reach the
// cookie within the other limit.
constexpr float kGemTrip = 0.5f;
constexpr float kSafeSeconds = 1.5f;
// How far ahead of the shield a place to keep out of matters (the climb brings it down), and the
// room kept round it.
constexpr float kZoneAhead = 3.5f;
constexpr float kZoneRoom = 0.35f;

eng::Vec2 rotated(eng::Vec2 v, float degrees) {
  const float c = std::cos(degrees * kRadians), s = std::sin(degrees * kRadians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

float clampLength(float v, float most) { return std::clamp(v, -most, most); }
eng::Vec2 clampLength(eng::Vec2 v, float most) {
  const float l = v.length();
  return l > most ? v * (most / l) : v;
}

// Running sums for a least-squares slope, fed sample by sample (no buffers: the player fits many
// of these every frame).
struct SlopeSums {
  size_t n = 0;
  double st = 0, sy = 0, stt = 0, sty = 0;
  void add(double t, double y) {
    ++n;
    st += t;
    sy += y;
    stt += t * t;
    sty += t * y;
  }
  // The slope of y over t; none without two samples some way apart.
  std::optional<double> slope() const {
    if (n < 2) return std::nullopt;
    const double d = n * stt - st * st;
    if (d < 0.03 * 0.03 * n * n / 4) return std::nullopt;
    return (n * sty - st * sy) / d;
  }
};

float unwrapped(float angle, float near) {
  while (angle - near > 180) angle -= 360;
  while (angle - near < -180) angle += 360;
  return angle;
}

// The cookie's own motion: it rides with the camera.
eng::Vec2 cookieVelocity(const Glimpses& seen, size_t at) {
  SlopeSums x, y;
  for (size_t i = at + 1; i-- > 0;) {
    if (seen[at].clock - seen[i].clock > kWindow) break;
    if (!seen[i].cookieSeen) continue;
    const double t = seen[i].clock - seen[at].clock;
    x.add(t, seen[i].cookie.x);
    y.add(t, seen[i].cookie.y);
  }
  return {static_cast<float>(x.slope().value_or(0)), static_cast<float>(y.slope().value_or(0))};
}

struct Danger {
  const SeenThing* thing;
  const Foresight* course;
  float when;   // seconds after the glimpse when it would touch the cookie
  size_t disc;  // the part that touches first
};

struct Meeting {
  bool found = false;
  eng::Vec2 at{};
  float shortfall = 1e9f;  // seconds the finger would be late, when not found
};

// Whether a thing lies against the shield, which moves it.
bool onShield(const Glimpse& g, const SeenThing& th) {
  for (const SeenDisc& d : th.shape) {
    const eng::Vec2 p = th.discAt(d, th.position, th.rotation) - g.shield;
    const float dx = std::max(0.0f, std::fabs(p.x) - g.shieldHalf.x);
    const float dy = std::max(0.0f, std::fabs(p.y) - g.shieldHalf.y);
    if (dx * dx + dy * dy < (d.radius + 0.08f) * (d.radius + 0.08f)) return true;
  }
  return false;
}

}  // namespace

Foresight::Foresight(const Glimpses& seen, size_t at, const SeenThing& thing) : thing_(&thing) {
  // The thing as seen over the window, newest first, with game time relative to now.
  // Scratch kept from thing to thing: the player judges dozens of things every frame.
  thread_local std::vector<std::pair<double, const SeenThing*>> past;
  thread_local std::vector<double> angle;
  past.clear();
  angle.clear();
  // A thing keeps its place among the things from one glimpse to the next, mostly: each glimpse is
  // searched first where the one after it had it.
  size_t where = 0;
  bool ordered = true;  // each glimpse no newer than the one before it in `past`
  for (size_t i = at + 1; i-- > 0;) {
    const Glimpse& g = seen[i];
    const double age = g.clock - seen[at].clock;
    if (age < -kWindow) break;
    if (const SeenThing* th = g.find(thing.id, where)) {
      if (!past.empty() && age > past.back().first) ordered = false;
      past.emplace_back(age, th);
      where = static_cast<size_t>(th - g.things.data());
    }
  }
  // Turns are read only for a thing whose turning shows.
  if (!thing.round) {
    float near = thing.rotation;
    for (auto& [age, th] : past) angle.push_back(near = unwrapped(th->rotation, near));
  }

  // The glimpses of the stretch of `kRate` seconds ending at `end`, the k-th stretch back from now.
  // Within a stretch's span every glimpse belongs to it when the ages run back.
  auto inStretch = [&](size_t i, double end) {
    return past[i].first <= end + 1e-6 && past[i].first >= end - kRate - 1e-6;
  };
  auto inSpan = [&](size_t i, double end) { return ordered || inStretch(i, end); };
  // Where in `past` each stretch lies: from its first glimpse to its last, so that a rate reads a few
  // glimpses instead of the whole window. Game time runs forwards, so `past` runs back in time and a
  // stretch is one run of it, found by walking on from the stretch before; should the ages ever not
  // run back, every glimpse is asked.
  struct Span {
    size_t from = 0, to = 0;
  };
  Span spans[3];
  const size_t n = past.size();
  size_t walked = 0;
  for (int k = 0; k < 3; ++k) {
    const double end = -kRate * k;
    Span& span = spans[k];
    if (ordered) {
      // Past the glimpses newer than the stretch, then through those not older than it.
      size_t i = walked;
      while (i < n && !(past[i].first <= end + 1e-6)) ++i;
      span.from = i;
      while (i < n && past[i].first >= end - kRate - 1e-6) ++i;
      span.to = i;
      walked = span.from;
      continue;
    }
    for (size_t i = 0; i < n; ++i)
      if (inStretch(i, end)) {
        if (span.to == 0) span.from = i;
        span.to = i + 1;
      }
  }
  auto spanOf = [&](double end) {
    for (int k = 0; k < 3; ++k)
      if (end == -kRate * k) return spans[k];
    return Span{0, past.size()};
  };

  // The rate of change of a quantity over the stretch of `kRate` seconds ending at `end`.
  auto rate = [&](auto get, double end) -> std::optional<double> {
    SlopeSums sums;
    const Span span = spanOf(end);
    for (size_t i = span.from; i < span.to; ++i)
      if (inSpan(i, end)) sums.add(past[i].first, get(i));
    return sums.slope();
  };
  // A quantity the thing shows directly, as seen at about `end`.
  auto value = [&](auto get, double end) -> std::optional<double> {
    for (size_t i = 0; i < past.size(); ++i)
      if (past[i].first <= end + 0.02)
        return past[i].first >= end - 0.04 ? std::optional<double>(get(i)) : std::nullopt;
    return std::nullopt;
  };
  // The change of a rate, trusted only while it is steady (a knock or a bounce is not).
  auto change = [](std::optional<double> v0, std::optional<double> v1, std::optional<double> v2, float steadyMost) {
    if (!v0 || !v1) return 0.0;
    const double a1 = (*v0 - *v1) / kRate;
    if (!v2) return std::fabs(a1) <= steadyMost ? a1 : 0.0;
    const double a2 = (*v1 - *v2) / kRate;
    return std::fabs(a1 - a2) <= 0.25 * steadyMost + 0.25 * std::fabs(a1) ? a1 : 0.0;
  };
  auto motion = [&](auto get, bool shown, float steadyMost, float& speed) {
    std::optional<double> v[3];
    for (int k = 0; k < 3; ++k) v[k] = shown ? value(get, -kRate * k) : rate(get, -kRate * k);
    speed = static_cast<float>(v[0].value_or(0));
    return static_cast<float>(change(v[0], v[1], v[2], steadyMost));
  };
  // A free body shows its motion directly, but a body that something carries (a path, a parent, a
  // chase) shows a velocity the eyes contradict: where the two disagree, what was seen wins. A knock
  // makes them disagree for a moment too, but it changes the velocity shown; so a disagreement counts
  // while the velocity shown holds still, or when it lasts over two stretches running.
  auto believed = [&](auto shown, auto seenAt, float slack, float share) {
    if (!thing.ownMotion) return false;
    for (int k = 0; k < 2; ++k) {
      const double end = -kRate * k;
      const std::optional<double> seenRate = rate(seenAt, end);
      if (!seenRate) return k == 0;
      double sum = 0, lo = 1e9, hi = -1e9;
      int n = 0;
      const Span span = spanOf(end);
      for (size_t i = span.from; i < span.to; ++i)
        if (inSpan(i, end)) {
          const double v = shown(i);
          sum += v;
          lo = std::min(lo, v);
          hi = std::max(hi, v);
          ++n;
        }
      const double mean = sum / std::max(n, 1);
      if (std::fabs(*seenRate - mean) <= slack + share * std::fabs(mean)) return true;
      if (hi - lo <= slack) return false;
    }
    return false;
  };
  constexpr float kSpeedSlack = 0.4f, kSpinSlack = 40, kShare = 0.25f;
  const bool own = believed([&](size_t i) { return past[i].second->velocity.x; },
                            [&](size_t i) { return past[i].second->position.x; }, kSpeedSlack, kShare) &&
                   believed([&](size_t i) { return past[i].second->velocity.y; },
                            [&](size_t i) { return past[i].second->position.y; }, kSpeedSlack, kShare);
  if (own) {
    acceleration.x =
        motion([&](size_t i) { return past[i].second->velocity.x; }, true, kSteadyAcceleration, velocity.x);
    acceleration.y =
        motion([&](size_t i) { return past[i].second->velocity.y; }, true, kSteadyAcceleration, velocity.y);
    velocity = thing.velocity;
  } else {
    acceleration.x =
        motion([&](size_t i) { return past[i].second->position.x; }, false, kSteadyAcceleration, velocity.x);
    acceleration.y =
        motion([&](size_t i) { return past[i].second->position.y; }, false, kSteadyAcceleration, velocity.y);
  }
  if (!thing.round) {
    if (believed([&](size_t i) { return past[i].second->spin; }, [&](size_t i) { return angle[i]; }, kSpinSlack,
                 kShare))
      spinAcceleration = motion([&](size_t i) { return past[i].second->spin; }, true, kSteadySpinAcceleration, spin);
    else
      spinAcceleration = motion([&](size_t i) { return angle[i]; }, false, kSteadySpinAcceleration, spin);
  }
  acceleration = clampLength(acceleration, kMaxAcceleration);
  spinAcceleration = clampLength(spinAcceleration, kMaxSpinAcceleration);
  if (std::fabs(spin) > kMinTurn) {
    const float w = spin * kRadians;
    const eng::Vec2 arm{velocity.y / w, -velocity.x / w};
    if (arm.length() < kMaxPivotDistance) {
      turning = true;
      pivot = thing.position - arm;
      swing(arm);
    }
  }
}

void Foresight::swing(eng::Vec2 arm) {
  // Hanging from the pivot, a thing swings like a pendulum: its turn speeds up towards the bottom
  // and slows beyond it, at a rate read off what it does now. Near the bottom that rate cannot be
  // read, and a steady turn is as good a guess for the moments ahead.
  const float fromBottom = (std::atan2(arm.y, arm.x) / kRadians + 90) * kRadians;
  float pull = 0;
  if (arm.length() > 0.1f && std::fabs(std::sin(fromBottom)) > 0.3f) {
    pull = -spinAcceleration / std::sin(fromBottom);
    if (pull < 0) pull = 0;  // not a swing under gravity
  }
  float angle = fromBottom / kRadians, w = spin, turned = 0;
  constexpr int kSub = 4;
  const float dt = kStep / kSub;
  turns_.assign(1, 0);
  for (float t = 0; t < kHorizon + kStep; t += kStep) {
    for (int i = 0; i < kSub; ++i) {
      const float a = pull > 0 ? -pull * std::sin(angle * kRadians) : spinAcceleration;
      w += a * dt;
      angle += w * dt;
      turned += w * dt;
    }
    turns_.push_back(std::clamp(turned, -360.f, 360.f));
  }
}

float Foresight::turnAt(float t) const {
  if (turns_.empty()) return 0;
  const float at = std::clamp(t / kStep, 0.0f, static_cast<float>(turns_.size() - 1));
  const size_t i = std::min(static_cast<size_t>(at), turns_.size() - 2);
  return turns_[i] + (turns_[i + 1] - turns_[i]) * (at - i);
}

eng::Vec2 Foresight::positionAt(float t) const {
  if (turning) return pivot + rotated(thing_->position - pivot, turnAt(t));
  return thing_->position + velocity * t + acceleration * (0.5f * t * t);
}

float Foresight::rotationAt(float t) const {
  return thing_->rotation + (turning ? turnAt(t) : std::clamp(spin * t, -720.f, 720.f));
}

eng::Vec2 Foresight::discAt(size_t disc, float t) const {
  return thing_->discAt(thing_->shape[disc], positionAt(t), rotationAt(t));
}

Goal choose(const Situation& s) {
  const Glimpse& g = s.seen[s.at];
  const HandleMovement::Band band = HandleMovement::bandFor(g.level);
  const eng::Vec2 half = g.shieldHalf;
  const float xmin = g.camera.x - g.halfWidth + HandleMovement::kEdgeMargin - g.cookie.x;
  const float xmax = g.camera.x + g.halfWidth - HandleMovement::kEdgeMargin - g.cookie.x;
  const eng::Vec2 cookieV = cookieVelocity(s.seen, s.at);
  auto cookieAt = [&](float t) { return g.cookie + cookieV * t; };

  // Each thing's course is judged once and asked about as often as needed.
  std::vector<std::optional<Foresight>> courses(g.things.size());
  auto courseOf = [&](const SeenThing& th) -> const Foresight& {
    std::optional<Foresight>& c = courses[&th - g.things.data()];
    if (!c) c.emplace(s.seen, s.at, th);
    return *c;
  };

  // Which things would touch the cookie, and when.
  std::vector<Danger> dangers;
  for (const SeenThing& th : g.things) {
    if (!th.threat) continue;
    const Foresight& course = courseOf(th);
    if (!course.turning) {
      const float gap = distance(th.position, g.cookie) - th.reach() - g.cookieRadius;
      const float closing = (course.velocity - cookieV).length() + 0.5f * course.acceleration.length() * kHorizon;
      if (gap > closing * kHorizon + 0.1f) continue;
    } else {
      // A turn keeps every part at its distance from the pivot: one whose circle stays clear of
      // the cookie's path (by more than rounding) cannot touch it.
      const float circle = distance(th.position, course.pivot) + th.reach();
      const float gap = distance(course.pivot, g.cookie) - cookieV.length() * kHorizon - circle - g.cookieRadius;
      if (gap > 0.02f + 0.01f) continue;
    }
    // A moment when the thing's centre is further from the cookie than its outline reaches (by more
    // than the rounding of the turn of its parts) cannot be the touch: its parts are not looked at.
    const float touch = th.reach() + g.cookieRadius + 0.02f;
    // A thing on a flight closes on the cookie no faster than `closing`, and the coordinates (and so
    // the rounding allowed for) grow no faster than `spread`: a moment well clear of the touch
    // vouches for the moments after it until that room could be used up, and those are passed over.
    const float closing = (course.velocity - cookieV).length() + course.acceleration.length() * (kHorizon + kStep);
    const float spread =
        4 * (course.velocity.length() + cookieV.length() + course.acceleration.length() * (kHorizon + kStep));
    const float use = closing + 1e-5f * spread;
    float clearUntil = -1;
    bool hit = false;
    for (float t = 0; t <= kHorizon && !hit; t += kStep) {
      if (t < clearUntil) continue;
      const eng::Vec2 c = cookieAt(t);
      const eng::Vec2 position = course.positionAt(t);
      const float rounding =
          0.01f + 1e-5f * (std::fabs(c.x) + std::fabs(c.y) + std::fabs(position.x) + std::fabs(position.y));
      if (const float gap = distance(position, c); gap > touch + rounding) {
        const float room = gap - touch - 2 * rounding - 0.02f;
        // (Beyond some speed the float sums would not bear this out; no course comes near it.)
        if (!course.turning && room > 0 && use >= 0 && use < 1e4f) clearUntil = t + 0.99f * room / use;
        continue;
      }
      const float rotation = course.rotationAt(t);
      for (size_t d = 0; d < th.shape.size(); ++d) {
        if (distance(th.discAt(th.shape[d], position, rotation), c) < th.shape[d].radius + g.cookieRadius + 0.02f) {
          dangers.push_back({&th, &course, t, d});
          hit = true;
          break;
        }
      }
    }
  }
  std::sort(dangers.begin(), dangers.end(), [](const Danger& a, const Danger& b) { return a.when < b.when; });

  // Whether the shield at `at` (relative to the cookie) brushes a place to keep out of.
  auto brushes = [&](eng::Vec2 at) {
    const eng::Vec2 p = g.cookie + cookieV * s.lead + at;
    for (const SeenZone& z : g.zones)
      if (p.x + half.x + kZoneRoom > z.lo.x && p.x - half.x - kZoneRoom < z.hi.x && p.y + half.y + kZoneRoom > z.lo.y &&
          p.y - half.y - kZoneRoom < z.hi.y)
        return true;
    return false;
  };

  // Seconds the finger needs to put the shield at `at` (relative to the cookie).
  auto travel = [&](eng::Vec2 at) {
    if (s.held) return distance({at.x - s.grabOffset, at.y}, s.finger) / s.speed;
    return (distance(s.shield, s.finger) + distance(at, s.shield)) / s.speed + kStep;
  };

  // The earliest place where the shield, between the thing and the cookie, meets the thing.
  auto meet = [&](const Danger& d) {
    Meeting m;
    std::optional<eng::Vec2> wakeful;
    const float r = d.thing->shape[d.disc].radius;
    // What the shield already holds moves as the shield does: following it down would only carry
    // it onto the cookie.
    const float lowest = onShield(g, *d.thing) ? std::max(band.low, s.shield.y) : band.low;
    for (float t = s.lead; t < d.when; t += kStep) {
      const eng::Vec2 q = d.course->discAt(d.disc, t) - cookieAt(t);
      const eng::Vec2 n = (-q).normalized();
      const eng::Vec2 want{q.x + n.x * 0.4f * half.x, q.y + n.y * (half.y + r)};
      const eng::Vec2 at{std::clamp(want.x, xmin, xmax), std::clamp(want.y, lowest, band.high)};
      if (std::fabs(at.y - want.y) > half.y + r || std::fabs(at.x - want.x) > half.x + r - 0.05f) continue;
      const float late = travel(at) - (t - s.lead);
      if (late <= 0) {
        // Meeting it where the shield would wake something else is the last resort.
        if (brushes(at)) {
          if (!wakeful) wakeful = at;
          continue;
        }
        m.found = true;
        m.at = at;
        return m;
      }
      if (late < m.shortfall) {
        m.shortfall = late;
        m.at = at;
      }
    }
    if (wakeful) {
      m.found = true;
      m.at = *wakeful;
    }
    return m;
  };

  const Danger* first = nullptr;
  for (const Danger& d : dangers)
    if (d.when >= s.lead) {
      first = &d;
      break;
    }
  if (first && first->thing->tappable && !s.tapped.count(first->thing->id)) {
    // Burst it: tap where it will be when the finger gets there.
    eng::Vec2 at = first->course->positionAt(s.lead) - cookieAt(s.lead);
    for (int i = 0; i < 2; ++i) {
      const float t = s.lead + distance(at, s.finger) / s.speed;
      at = first->course->positionAt(t) - cookieAt(t);
    }
    return {Goal::Kind::Tap, at, first->thing->id};
  }

  // The most urgent thing that can still be met; the one being dealt with keeps its turn while
  // it is about as urgent.
  std::optional<Goal> best, fallback;
  float bestWhen = 0, fallbackShort = 1e9f;
  for (const Danger& d : dangers) {
    if (d.when < s.lead) continue;
    // What the shield cannot push it cannot stop either.
    if (!d.thing->ownMotion) continue;
    if (best && !(d.thing->id == s.previous && d.when < bestWhen + 0.3f)) continue;
    const Meeting m = meet(d);
    if (m.found) {
      if (!best || d.thing->id == s.previous) {
        best = Goal{Goal::Kind::Block, m.at, d.thing->id};
        bestWhen = d.when;
      }
    } else if (m.shortfall < fallbackShort) {
      fallbackShort = m.shortfall;
      fallback = Goal{Goal::Kind::Block, m.at, d.thing->id};
    }
  }
  if (best) return *best;
  if (fallback) return *fallback;

  // Places to keep out of, as ranges of x (relative to the cookie) the shield must not take while
  // it climbs past them. Those at the shield's height now also bound where it can go without
  // brushing them; those further up are avoided as far ahead as leaves the shield a place, so that
  // places one above the other are passed one at a time.
  using Ranges = std::vector<std::pair<float, float>>;
  // The shield as it is now: the glimpse is old, and the climb has gone on since.
  const float shieldY = g.cookie.y + cookieV.y * s.lead + s.shield.y;
  auto rangesWithin = [&](float below, float above) {
    Ranges out;
    for (const SeenZone& z : g.zones) {
      if (z.hi.y < shieldY - half.y - below || z.lo.y > shieldY + half.y + above) continue;
      out.emplace_back(z.lo.x - g.cookie.x - half.x - kZoneRoom, z.hi.x - g.cookie.x + half.x + kZoneRoom);
    }
    return out;
  };
  auto inside = [](const Ranges& r, float x) {
    for (auto& [lo, hi] : r)
      if (x > lo && x < hi) return true;
    return false;
  };
  float reachLo = xmin, reachHi = xmax;
  const Ranges now = rangesWithin(kZoneRoom, 0.8f);
  // A shield already within one's reach (at its edge, mostly) leaves it by the nearer side rather
  // than crossing it.
  for (auto& [lo, hi] : now) {
    const float x = s.shield.x;
    if (hi <= x || (x > lo && x - lo >= hi - x))
      reachLo = std::max(reachLo, hi);
    else
      reachHi = std::min(reachHi, lo);
  }
  if (reachLo > reachHi) {
    reachLo = xmin;
    reachHi = xmax;
  }
  Ranges keepOut;
  auto allowed = [&](float x) { return x >= reachLo && x <= reachHi && !inside(keepOut, x); };
  auto candidates = [&] {
    std::vector<float> out{reachLo, reachHi};
    for (auto& [lo, hi] : keepOut)
      for (float edge : {lo - 0.01f, hi + 0.01f}) out.push_back(std::clamp(edge, reachLo, reachHi));
    return out;
  };
  auto anyAllowed = [&] {
    for (float x : candidates())
      if (allowed(x)) return true;
    return false;
  };
  for (float ahead : {kZoneAhead, 2.5f, 1.5f, 0.8f}) {
    keepOut = rangesWithin(kZoneRoom, ahead);
    if (anyAllowed()) break;
  }
  // The allowed x nearest to `x`, or the nearest reachable one when every place is taken.
  auto nearestAllowed = [&](float x) {
    if (allowed(x)) return x;
    float best = std::clamp(x, reachLo, reachHi), bestGap = 1e9f;
    for (float e : candidates())
      if (allowed(e) && std::fabs(e - x) < bestGap) {
        best = e;
        bestGap = std::fabs(e - x);
      }
    return best;
  };

  // Whether the shield, moved straight from where it is to `to`, brushes a place to keep out of.
  auto pathClear = [&](eng::Vec2 to) {
    const eng::Vec2 from = s.shield;
    const int steps = std::max(1, static_cast<int>(distance(from, to) / 0.2f));
    for (int i = 0; i <= steps; ++i)
      if (brushes(from + (to - from) * (static_cast<float>(i) / steps))) return false;
    return true;
  };

  // A turret within reach: touch it before it fires again.
  std::optional<Goal> silence;
  float silenceGap = 1e9f;
  for (const SeenThing& th : g.things) {
    if (!th.turret) continue;
    const eng::Vec2 q = th.position - g.cookie;
    const float r = th.reach();
    if (q.y < band.low - r || q.y > band.high + half.y + r + 0.5f) continue;
    const eng::Vec2 at{std::clamp(q.x, xmin, xmax), std::clamp(q.y - half.y - r * 0.5f, band.low, band.high)};
    if (!allowed(at.x) || !pathClear(at)) continue;
    const float gap = std::fabs(at.x - s.shield.x);
    if (gap < silenceGap) {
      silenceGap = gap;
      silence = Goal{Goal::Kind::Block, at, th.id};
    }
  }
  if (silence) return *silence;

  // Safe for now: the gem the shield can reach first, on a short trip, while nothing moving is
  // near enough to reach the cookie before the shield is back.
  auto calm = [&] {
    for (const SeenThing& th : g.things) {
      if (!th.threat || onShield(g, th)) continue;
      const Foresight& course = courseOf(th);
      const float gap = distance(th.position, g.cookie) - th.reach() - g.cookieRadius;
      const float speed =
          (course.velocity - cookieV).length() + (course.turning ? std::fabs(course.spin) * kRadians * th.reach() : 0);
      if (gap < speed * kSafeSeconds + 0.3f) return false;
    }
    return true;
  };
  if (dangers.empty() && calm()) {
    std::optional<Goal> gem;
    float gemWhen = 1e9f;
    for (const SeenThing& th : g.things) {
      if (!th.gem) continue;
      const Foresight& course = courseOf(th);
      const float r = th.reach();
      for (float t = s.lead; t <= s.lead + kGemTrip && t < gemWhen; t += kStep) {
        const eng::Vec2 q = course.positionAt(t) - cookieAt(t);
        const eng::Vec2 at{std::clamp(q.x, xmin, xmax), std::clamp(q.y, band.low, band.high)};
        if (std::fabs(at.y - q.y) > half.y + r * 0.8f || std::fabs(at.x - q.x) > half.x) continue;
        if (!allowed(at.x) || !pathClear(at)) continue;
        if (travel(at) <= t - s.lead) {
          gem = Goal{Goal::Kind::Gem, at, th.id};
          gemWhen = t;
          break;
        }
      }
    }
    if (gem) return *gem;
  }
  // Wait at the usual height, or where the shield is when getting there would brush a place to keep
  // out of.
  eng::Vec2 wait{nearestAllowed(std::clamp(s.hoverX, xmin, xmax)), std::clamp(2.5f, band.low, band.high)};
  if (!pathClear(wait) && pathClear({wait.x, s.shield.y})) wait.y = s.shield.y;
  return {Goal::Kind::Hover, wait, 0};
}

}  // namespace game
