// The window's benchmark mode: unthrottled frames of one fixed step each, summed up in one line.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/Engine.h"

namespace game::bench {

// The launch moment the first frame is counted from: $BENCH_T0_NS (CLOCK_REALTIME nanoseconds) when
// set, else `fallbackNs`.
int64_t launchNs(int64_t fallbackNs);
int64_t realtimeNs();

// Places the bench scene's `count` bodies: rows of 17, circles and boxes in turn, odd rows shifted by
// half a place. Returns them in order.
std::vector<eng::GameObject*> placeBodies(eng::Engine& engine, int count);
// Loads the bodies' templates ahead of placeBodies.
void prepareBodies(eng::Engine& engine);

// Runs `frames` frames (each one fixed step), then prints the figures of frames 120 on. `bodies` are
// the bench scene's (none for the start screen); `bodyCount` is the N printed.
void run(eng::Engine& engine, int frames, int bodyCount, const std::vector<eng::GameObject*>& bodies, int64_t launch);

}  // namespace game::bench
