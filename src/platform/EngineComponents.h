// Registers the engine's built-in component classes (bodies, colliders, renderers, controls...).
#pragma once

namespace eng {
void registerEngineComponents();
}
