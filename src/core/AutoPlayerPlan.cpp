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
// Accelerations beyond these are knocks and bounces, not motion to extrapolate.
constexpr float kMaxAcceleration = 30;
constexpr float kMaxSpinAcceleration = 1000;
// A turn counts as round a fixed point when the point lies this close.
constexpr float kMaxPivotDistance = 2.5f;
constexpr float kMinTurn = 20;  // degrees per second

eng::Vec2 rotated(eng::Vec2 v, float degrees) {
  const float c = std::cos(degrees * kRadians), s = std::sin(degrees * kRadians);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

float clampLength(float v, float most) { return std::clamp(v, -most, most); }
eng::Vec2 clampLength(eng::Vec2 v, float most) {
  const float l = v.length();
  return l > most ? v * (most / l) : v;
}

// Least squares of y = c0 + c1 t + c2 t^2 (or a line, with too few samples for a curve).
struct Fit {
  double c1 = 0, c2 = 0;
  bool ok = false;
};

Fit fit(const std::vector<double>& t, const std::vector<double>& y) {
  Fit f;
  const size_t n = t.size();
  if (n < 2) return f;
  const double span = *std::max_element(t.begin(), t.end()) - *std::min_element(t.begin(), t.end());
  if (span < 0.03) return f;
  double s[5] = {0, 0, 0, 0, 0}, r[3] = {0, 0, 0};
  for (size_t i = 0; i < n; ++i) {
    double p = 1;
    for (int k = 0; k < 5; ++k, p *= t[i]) s[k] += p;
    r[0] += y[i];
    r[1] += y[i] * t[i];
    r[2] += y[i] * t[i] * t[i];
  }
  f.ok = true;
  if (n >= 4 && span >= 0.1) {
    // Normal equations of the curve, by Cramer's rule.
    const double m[3][3] = {{s[0], s[1], s[2]}, {s[1], s[2], s[3]}, {s[2], s[3], s[4]}};
    auto det = [](const double a[3][3]) {
      return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
             a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    };
    const double d = det(m);
    if (std::fabs(d) > 1e-12) {
      double m1[3][3], m2[3][3];
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m1[i][j] = m2[i][j] = m[i][j];
      for (int i = 0; i < 3; ++i) {
        m1[i][1] = r[i];
        m2[i][2] = r[i];
      }
      f.c1 = det(m1) / d;
      f.c2 = det(m2) / d;
      return f;
    }
  }
  const double d = s[0] * s[2] - s[1] * s[1];
  if (std::fabs(d) > 1e-12) f.c1 = (s[0] * r[1] - s[1] * r[0]) / d;
  return f;
}

// Samples of one quantity of a thing over the window before glimpse `at`, in game time from it.
template <class Get>
void samples(const std::deque<Glimpse>& seen, size_t at, const void* id, Get get, std::vector<double>& t,
             std::vector<double>& y) {
  const double now = seen[at].clock;
  for (size_t i = at + 1; i-- > 0;) {
    if (now - seen[i].clock > kWindow) break;
    if (const SeenThing* th = seen[i].find(id)) {
      t.push_back(seen[i].clock - now);
      y.push_back(get(*th));
    }
  }
}

float unwrapped(float angle, float near) {
  while (angle - near > 180) angle -= 360;
  while (angle - near < -180) angle += 360;
  return angle;
}

// The cookie's own motion: it rides with the camera.
eng::Vec2 cookieVelocity(const std::deque<Glimpse>& seen, size_t at) {
  std::vector<double> t, x, y;
  for (size_t i = at + 1; i-- > 0;) {
    if (seen[at].clock - seen[i].clock > kWindow) break;
    if (!seen[i].cookieSeen) continue;
    t.push_back(seen[i].clock - seen[at].clock);
    x.push_back(seen[i].cookie.x);
    y.push_back(seen[i].cookie.y);
  }
  std::vector<double> tl(t), xl(x), yl(y);
  // A line is enough: the climb is steady.
  auto line = [](const std::vector<double>& tt, const std::vector<double>& vv) {
    const size_t n = tt.size();
    if (n < 2) return 0.0;
    double st = 0, sv = 0, stt = 0, stv = 0;
    for (size_t i = 0; i < n; ++i) {
      st += tt[i];
      sv += vv[i];
      stt += tt[i] * tt[i];
      stv += tt[i] * vv[i];
    }
    const double d = n * stt - st * st;
    return std::fabs(d) < 1e-12 ? 0.0 : (n * stv - st * sv) / d;
  };
  return {static_cast<float>(line(tl, xl)), static_cast<float>(line(tl, yl))};
}

struct Danger {
  const SeenThing* thing;
  Foresight course;
  float when;   // seconds after the glimpse when it would touch the cookie
  size_t disc;  // the part that touches first
};

struct Meeting {
  bool found = false;
  eng::Vec2 at{};
  float shortfall = 1e9f;  // seconds the finger would be late, when not found
};

}  // namespace

Foresight::Foresight(const std::deque<Glimpse>& seen, size_t at, const SeenThing& thing) : thing_(&thing) {
  std::vector<double> t, y;
  auto slopes = [&](auto get) {
    t.clear();
    y.clear();
    samples(seen, at, thing.id, get, t, y);
    return fit(t, y);
  };
  if (thing.ownMotion) {
    velocity = thing.velocity;
    spin = thing.spin;
    const Fit vx = slopes([](const SeenThing& s) { return s.velocity.x; });
    const Fit vy = slopes([](const SeenThing& s) { return s.velocity.y; });
    const Fit w = slopes([](const SeenThing& s) { return s.spin; });
    acceleration = {static_cast<float>(vx.c1), static_cast<float>(vy.c1)};
    spinAcceleration = static_cast<float>(w.c1);
  } else {
    const Fit px = slopes([](const SeenThing& s) { return s.position.x; });
    const Fit py = slopes([](const SeenThing& s) { return s.position.y; });
    velocity = {static_cast<float>(px.c1), static_cast<float>(py.c1)};
    acceleration = {static_cast<float>(2 * px.c2), static_cast<float>(2 * py.c2)};
    float near = thing.rotation;
    const Fit w = slopes([&near](const SeenThing& s) {
      near = unwrapped(s.rotation, near);
      return near;
    });
    spin = static_cast<float>(w.c1);
    spinAcceleration = static_cast<float>(2 * w.c2);
  }
  acceleration = clampLength(acceleration, kMaxAcceleration);
  spinAcceleration = clampLength(spinAcceleration, kMaxSpinAcceleration);
  if (std::fabs(spin) > kMinTurn) {
    const float w = spin * kRadians;
    const eng::Vec2 arm{velocity.y / w, -velocity.x / w};
    if (arm.length() < kMaxPivotDistance) {
      turning = true;
      pivot = thing.position - arm;
    }
  }
}

float Foresight::turnAt(float t) const { return std::clamp(spin * t + 0.5f * spinAcceleration * t * t, -200.f, 200.f); }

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

  // Which things would touch the cookie, and when.
  std::vector<Danger> dangers;
  for (const SeenThing& th : g.things) {
    if (!th.threat) continue;
    Foresight course(s.seen, s.at, th);
    if (!course.turning) {
      const float gap = distance(th.position, g.cookie) - th.reach() - g.cookieRadius;
      const float closing = (course.velocity - cookieV).length() + 0.5f * course.acceleration.length() * kHorizon;
      if (gap > closing * kHorizon + 0.1f) continue;
    }
    bool hit = false;
    for (float t = 0; t <= kHorizon && !hit; t += kStep) {
      const eng::Vec2 c = cookieAt(t);
      for (size_t d = 0; d < th.shape.size(); ++d) {
        if (distance(course.discAt(d, t), c) < th.shape[d].radius + g.cookieRadius + 0.02f) {
          dangers.push_back({&th, course, t, d});
          hit = true;
          break;
        }
      }
    }
  }
  std::sort(dangers.begin(), dangers.end(), [](const Danger& a, const Danger& b) { return a.when < b.when; });

  // Seconds the finger needs to put the shield at `at` (relative to the cookie).
  auto travel = [&](eng::Vec2 at) {
    if (s.held) return distance({at.x - s.grabOffset, at.y}, s.finger) / s.speed;
    return (distance(s.shield, s.finger) + distance(at, s.shield)) / s.speed + kStep;
  };

  // The earliest place where the shield, between the thing and the cookie, meets the thing.
  auto meet = [&](const Danger& d) {
    Meeting m;
    const float r = d.thing->shape[d.disc].radius;
    for (float t = s.lead; t < d.when; t += kStep) {
      const eng::Vec2 q = d.course.discAt(d.disc, t) - cookieAt(t);
      const eng::Vec2 n = (-q).normalized();
      const eng::Vec2 want{q.x + n.x * 0.4f * half.x, q.y + n.y * (half.y + r)};
      const eng::Vec2 at{std::clamp(want.x, xmin, xmax), std::clamp(want.y, band.low, band.high)};
      if (std::fabs(at.y - want.y) > half.y + r || std::fabs(at.x - want.x) > half.x + r - 0.05f) continue;
      const float late = travel(at) - (t - s.lead);
      if (late <= 0) {
        m.found = true;
        m.at = at;
        return m;
      }
      if (late < m.shortfall) {
        m.shortfall = late;
        m.at = at;
      }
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
    eng::Vec2 at = first->course.positionAt(s.lead) - cookieAt(s.lead);
    for (int i = 0; i < 2; ++i) {
      const float t = s.lead + distance(at, s.finger) / s.speed;
      at = first->course.positionAt(t) - cookieAt(t);
    }
    return {Goal::Kind::Tap, at, first->thing->id};
  }

  // The most urgent thing that can still be met; the one being dealt with keeps its turn while
  // it is about as urgent.
  std::optional<Goal> best, fallback;
  float bestWhen = 0, fallbackShort = 1e9f;
  for (const Danger& d : dangers) {
    if (d.when < s.lead) continue;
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

  // Safe for now: the gem the shield can reach first.
  if (dangers.empty()) {
    std::optional<Goal> gem;
    float gemWhen = 1e9f;
    for (const SeenThing& th : g.things) {
      if (!th.gem) continue;
      Foresight course(s.seen, s.at, th);
      const float r = th.reach();
      for (float t = s.lead; t <= 2.0f && t < gemWhen; t += kStep) {
        const eng::Vec2 q = course.positionAt(t) - cookieAt(t);
        const eng::Vec2 at{std::clamp(q.x, xmin, xmax), std::clamp(q.y, band.low, band.high)};
        if (std::fabs(at.y - q.y) > half.y + r * 0.8f || std::fabs(at.x - q.x) > half.x) continue;
        if (travel(at) <= t - s.lead) {
          gem = Goal{Goal::Kind::Gem, at, th.id};
          gemWhen = t;
          break;
        }
      }
    }
    if (gem) return *gem;
  }
  return {Goal::Kind::Hover, {std::clamp(s.hoverX, xmin, xmax), std::clamp(2.5f, band.low, band.high)}, nullptr};
}

}  // namespace game
