// Taps on scene objects: a press on an object's collider, away from the interface, calls its OnTap.
#pragma once

namespace eng {

class Engine;

// Adds the system that turns pointer presses into OnTap calls. Every engine has it from the start,
// ahead of the drawing and interface systems, so a control that a tap hides still keeps that tap
// from the world behind it. Adding it again does nothing.
void installObjectTaps(Engine& engine);

}  // namespace eng
