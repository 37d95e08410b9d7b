// raw-floor: the bench scene on bare SDL2 and Box2D, the least a frame of it can cost on this machine.
//
//   raw-floor FRAMES N
//
// A closed box (inner 5.6 x 10 units, walls 1 unit thick), N bodies in rows of 17 (even ones circles of
// radius 0.15, odd ones 0.3 x 0.3 boxes), gravity 9.81 down, sleeping off, one 1/50 s step per frame;
// each frame clears, draws every body with one SDL_RenderGeometry call at 96 px per unit in a 540x960
// window with no vsync, and presents. At the end one line of figures over frames 120..FRAMES, first
// frame counted from BENCH_T0_NS (CLOCK_REALTIME nanoseconds) when set, else from the start of main.
#include <SDL.h>
#include <box2d/box2d.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numeric>
#include <vector>

namespace {

// Fills a Box2D world with walls and bodies, runs the frame loop and reduces its timings to one
// printed line. Body index ties set-up to drawing: the parity that picks a shape at creation picks
// the same shape again when its vertices are built. Physics, submission and present are timed
// apart, and the early frames run unrecorded so that start-up costs stay out of the means and
// medians.
constexpr int kWidth = 540, kHeight = 960;
constexpr float kPixelsPerUnit = 96;
constexpr float kHalfWidth = 2.8f, kHeightUnits = 10;
constexpr int kSegments = 16;
// Frames 0 to 119 are run but not kept, so FRAMES of 121 yields a single sample.
constexpr int kFirstMeasured = 120;

int64_t realtimeNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

double msSince(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

double mean(const std::vector<double>& v) {
  return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// Takes its own copy because sorting reorders it; four values give the average of v[1] and v[2],
// five give v[2].
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Takes full sizes, halved because SetAsBox wants half extents. A default b2BodyDef is static, so
// zero density does no harm, and CreateFixture clones the shape, so the local one may go.
void addWall(b2World& world, float cx, float cy, float w, float h) {
  b2BodyDef def;
  def.position.Set(cx, cy);
  b2PolygonShape shape;
  shape.SetAsBox(w / 2, h / 2);
  world.CreateBody(&def)->CreateFixture(&shape, 0);
}

}  // namespace

int main(int argc, char** argv) {
  int64_t t0 = realtimeNs();
  // Must come from the same clock as realtimeNs, since the first-frame figure is the difference of
  // the two.
  if (const char* env = std::getenv("BENCH_T0_NS")) t0 = std::strtoll(env, nullptr, 10);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FRAMES N\n", argv[0]);
    return 2;
  }
  const int frames = std::atoi(argv[1]);
  const int n = std::atoi(argv[2]);
  if (frames <= kFirstMeasured || n < 0) {
    std::fprintf(stderr, "%s: FRAMES must be over %d and N at least 0\n", argv[0], kFirstMeasured);
    return 2;
  }

  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "no video: %s\n", SDL_GetError());
    return 1;
  }
  // Set before the renderer is made, because SDL reads this hint at creation.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
  SDL_Window* window =
      SDL_CreateWindow("raw-floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "no renderer: %s\n", SDL_GetError());
    return 1;
  }

  b2World world(b2Vec2(0, -9.81f));
  // Otherwise bodies at rest would drop out of the solver and later frames would cost less.
  world.SetAllowSleeping(false);
  // The centre lies half a unit below the inner space, which puts the top face at y = 0. The extra
  // 2 units of width reach over the side walls and close the corners.
  addWall(world, 0, -0.5f, 2 * kHalfWidth + 2, 1);                        // floor
  addWall(world, 0, kHeightUnits + 0.5f, 2 * kHalfWidth + 2, 1);          // ceiling
  addWall(world, -kHalfWidth - 0.5f, kHeightUnits / 2, 1, kHeightUnits);  // left
  addWall(world, kHalfWidth + 0.5f, kHeightUnits / 2, 1, kHeightUnits);   // right
  std::vector<b2Body*> bodies;
  for (int i = 0; i < n; ++i) {
    int row = i / 17, column = i % 17;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    // A pitch of 0.31 leaves 0.01 between bodies 0.3 wide. Odd rows shift by half a pitch and
    // still fit: the last centre is -2.6 + 16 x 0.31 + 0.155 = 2.515, its edge 2.665, inside 2.8.
    def.position.Set(-2.6f + 0.31f * static_cast<float>(column) + (row % 2 ? 0.155f : 0.0f),
                     0.2f + 0.31f * static_cast<float>(row));
    def.linearDamping = 0;
    def.angularDamping = 0;
    b2CircleShape circle;
    circle.m_radius = 0.15f;
    b2PolygonShape box;
    box.SetAsBox(0.15f, 0.15f);
    b2FixtureDef fixture;
    fixture.shape = i % 2 == 0 ? static_cast<const b2Shape*>(&circle) : &box;
    fixture.density = 1;
    fixture.friction = 0.2f;
    fixture.restitution = 0;
    b2Body* body = world.CreateBody(&def);
    body->CreateFixture(&fixture);
    bodies.push_back(body);
  }

  // World (x right, y up, origin at the floor's middle) to window pixels.
  const float viewLeft = -static_cast<float>(kWidth) / kPixelsPerUnit / 2;
  // The window spans 5.625 units, so viewLeft is -2.8125 and the wall face at -2.8 lands on pixel
  // 1.2. Subtracting y flips the axis: y = 10 is row 0, y = 0 is row 960.
  auto toScreen = [&](b2Vec2 p) {
    return SDL_FPoint{(p.x - viewLeft) * kPixelsPerUnit, (kHeightUnits - p.y) * kPixelsPerUnit};
  };
  const SDL_Color circleColour{240, 190, 70, 255}, boxColour{90, 170, 230, 255};
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  float cosines[kSegments], sines[kSegments];
  for (int s = 0; s < kSegments; ++s) {
    float a = 2 * 3.14159265f * static_cast<float>(s) / kSegments;
    cosines[s] = std::cos(a);
    sines[s] = std::sin(a);
  }

  std::vector<double> frameMs, physMs, submitMs, presentMs;
  double firstFrameMs = 0;
  using clock = std::chrono::steady_clock;
  for (int frame = 0; frame < frames; ++frame) {
    auto start = clock::now();
    SDL_Event event;
    // Events are drained and dropped, a quit included; this time counts in the frame total but in
    // none of the three parts.
    while (SDL_PollEvent(&event)) {
    }

    auto t = clock::now();
    // The step is the same however long the frame took, so a run simulates FRAMES / 50 seconds at
    // any speed.
    world.Step(1.0f / 50, 8, 3);
    double phys = msSince(t);

    t = clock::now();
    SDL_SetRenderDrawColor(renderer, 20, 24, 32, 255);
    SDL_RenderClear(renderer);
    // clear keeps the capacity, so frames after the first reuse the memory it grew.
    vertices.clear();
    indices.clear();
    for (size_t i = 0; i < bodies.size(); ++i) {
      const b2Transform& xf = bodies[i]->GetTransform();
      int base = static_cast<int>(vertices.size());
      if (i % 2 == 0) {
        // A circle is a fan about its centre, 17 vertices and 48 indices, drawn without the body's
        // rotation.
        vertices.push_back({toScreen(xf.p), circleColour, {0, 0}});
        for (int s = 0; s < kSegments; ++s) {
          b2Vec2 rim(xf.p.x + 0.15f * cosines[s], xf.p.y + 0.15f * sines[s]);
          vertices.push_back({toScreen(rim), circleColour, {0, 0}});
          // The modulo closes the fan: at s = 15 the last index wraps round to base + 1.
          indices.insert(indices.end(), {base, base + 1 + s, base + 1 + (s + 1) % kSegments});
        }
      } else {
        const b2Vec2 corners[4] = {{-0.15f, -0.15f}, {0.15f, -0.15f}, {0.15f, 0.15f}, {-0.15f, 0.15f}};
        // b2Mul turns and moves each corner, so boxes show their angle; the two triangles share
        // the diagonal from corner 0 to corner 2.
        for (const b2Vec2& c : corners) vertices.push_back({toScreen(b2Mul(xf, c)), boxColour, {0, 0}});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
      }
    }
    if (!vertices.empty())
      SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                         static_cast<int>(indices.size()));
    // Covers the clear and the building of the vertex lists as well as the SDL calls.
    double submit = msSince(t);

    t = clock::now();
    SDL_RenderPresent(renderer);
    double present = msSince(t);
    if (frame == 0) firstFrameMs = static_cast<double>(realtimeNs() - t0) / 1e6;

    if (frame >= kFirstMeasured) {
      frameMs.push_back(msSince(start));
      physMs.push_back(phys);
      submitMs.push_back(submit);
      presentMs.push_back(present);
    }
  }

  int escaped = 0;
  double ySum = 0;
  for (b2Body* b : bodies) {
    b2Vec2 p = b->GetPosition();
    // Tests the body's centre, not its edge, against the inner box.
    if (std::abs(p.x) > kHalfWidth || p.y < 0 || p.y > kHeightUnits) ++escaped;
    ySum += p.y;
  }
  // On Linux ru_maxrss is the peak resident size in kilobytes, hence the division by 1024 below.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf(
      "engine=floor n=%d measured=%zu frame_ms_mean=%.3f frame_ms_median=%.3f phys_ms_mean=%.3f "
      "phys_ms_median=%.3f submit_ms_median=%.3f present_ms_median=%.3f first_frame_ms=%.1f rss_mb=%.1f "
      "escaped=%d ymean=%.3f\n",
      n, frameMs.size(), mean(frameMs), median(frameMs), mean(physMs), median(physMs), median(submitMs),
      median(presentMs), firstFrameMs, static_cast<double>(usage.ru_maxrss) / 1024, escaped,
      bodies.empty() ? 0.0 : ySum / static_cast<double>(bodies.size()));
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
