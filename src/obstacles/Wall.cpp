// Destroys whatever tagged "Obstacle" leaves its trigger area; everything else passes.
#include "obstacles/Wall.h"

#include "obstacles/Tags.h"
#include "platform/Engine.h"

namespace game {

void Wall::OnTriggerExit2D(const eng::Contact2D& c) {
  if (touchedBy(c, kObstacleTag)) eng::scene().destroy(c.other);
}

}  // namespace game
