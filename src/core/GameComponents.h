// Registers every behaviour class of the game with the engine's class registry.
#pragma once

namespace game {
void registerGameComponents();

// One per module, each in its own folder.
void registerCoreComponents();
void registerShieldComponents();
void registerMenuComponents();
void registerServiceComponents();
void registerObstacleComponents();
void registerCollectionComponents();
void registerFeedbackComponents();
}  // namespace game
