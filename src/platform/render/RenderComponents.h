// Registers the drawing and interface classes: Camera, SpriteRenderer, Canvas, RectTransform, Text, Image, Button.
#pragma once

namespace eng {
void registerRenderComponents();
}
