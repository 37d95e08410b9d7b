// The burst of prepared fragments, and cutting a sprite into fragments at run time.
#include <functional>
#include <string>

#include "platform/fx/Fragments.h"
#include "platform/physics/Physics.h"
#include "platform/render/Sprite.h"
#include "platform/scene/Scene.h"
#include "platform/time/Random.h"

namespace eng {

void Fragmenter::explode() {
  bool any = false;
  for (auto& f : fragments)
    if (f && !f->pendingDestroy()) any = true;
  // Destroyed or dying fragments count as none, so a list of only those is cut anew. That call
  // leaves the pieces hidden, and a later explode() launches them.
  if (!any) {
    if (allowRuntimeFragmentation) prepare();
    return;
  }
  Vec2 up = transform().up();
  for (auto& ref : fragments) {
    GameObject* f = ref.get();
    if (!f || f->pendingDestroy()) continue;
    // Detached from this object, a piece no longer follows its transform or shares its
    // destruction.
    f->setParent(nullptr, true);
    f->setActive(true);
    if (auto* body = f->getComponent<Rigidbody2D>()) {
      body->addForce(up * kImpulse, ForceMode::Impulse);
      body->setGravityScale(kGravityFactor);
    }
  }
}

void Fragmenter::prepare() {
  Scene* scene = gameObject().scene();
  if (!scene) return;
  fragments.clear();
  const auto* sprite = gameObject().getComponent<SpriteRenderer>();
  Vec2 size = sprite ? sprite->drawnSize() : Vec2{1, 1};
  // Written as a negated test so that a NaN size also falls back to 1 by 1.
  if (!(size.x > 0 && size.y > 0)) size = {1, 1};
  float w = size.x / 2, h = size.y / 2;
  // Four pieces meeting at a point near the middle; the cut lines wander a little so pieces differ.
  Random cut(0x9e3779b9u ^ std::hash<std::string>{}(gameObject().path()));
  // The seed comes from the object's path, so the same path repeats its cuts within a build. Each
  // offset stays within 0.3 of the half size, which keeps cut points away from the corners.
  auto jitter = [&](float half) { return cut.range(-0.3f, 0.3f) * half; };
  Vec2 mid{jitter(w), jitter(h)};
  Vec2 top{jitter(w), h}, bottom{jitter(w), -h}, left{-w, jitter(h)}, right{w, jitter(h)};
  // Neighbours share their cut points, so the pieces meet without gaps; each lists its corners
  // counter-clockwise.
  const std::vector<std::vector<Vec2>> pieces{
      {left, mid, top, {-w, h}},
      {mid, right, {w, h}, top},
      {bottom, {w, -h}, right, mid},
      {{-w, -h}, bottom, mid, left},
  };
  for (size_t i = 0; i < pieces.size(); ++i) {
    Vec2 centre{};
    for (Vec2 p : pieces[i]) centre += p;
    // The mean of the corners becomes the piece's origin. For a 2 by 2 sprite with no jitter, the
    // first piece sums to (-2, 2), giving (-0.5, 0.5).
    centre = centre / static_cast<float>(pieces[i].size());
    GameObject& piece = scene->create(gameObject().name() + " fragment " + std::to_string(i + 1), &gameObject());
    piece.setActive(false);
    piece.setLayer(gameObject().layer());
    piece.transform().setLocalPosition({centre.x, centre.y, 0});
    if (sprite) {
      auto* r = piece.addComponent<SpriteRenderer>();
      r->sprite = sprite->sprite;
      r->color = sprite->color;
      r->sortingLayer = sprite->sortingLayer;
      r->orderInLayer = sprite->orderInLayer;
      r->flipX = sprite->flipX;
      r->size = size * 0.5f;  // the whole sprite, shrunk to the piece's scale
    }
    std::vector<Vec2> corners;
    // Corners are made relative to that origin, since the piece itself is already moved to the
    // centre.
    for (Vec2 p : pieces[i]) corners.push_back(p - centre);
    piece.addComponent<PolygonCollider2D>()->setPoints(std::move(corners));
    piece.addComponent<Rigidbody2D>();
    fragments.push_back(&piece);
  }
}

}  // namespace eng
