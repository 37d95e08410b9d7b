// Box2D times every step, and every island within it, for a profile that nothing here reads: each
// island's solve reads the wall clock several times, a tenth of a headless run's time. The runner
// gives those clocks bodies that do nothing. The library calls them through its procedure linkage
// table, so the definitions here take their place; the simulation itself never reads them.
#include <box2d/b2_timer.h>

__attribute__((used)) b2Timer::b2Timer() {}

__attribute__((used)) void b2Timer::Reset() {}

__attribute__((used)) float b2Timer::GetMilliseconds() const { return 0; }
