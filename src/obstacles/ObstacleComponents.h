// Registers the obstacle behaviours with the class registry.
#pragma once

namespace game {
void registerObstacleComponents();
}
