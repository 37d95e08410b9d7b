// Keyframed clips: tracks of an object's local position, rotation, scale and colour over time.
#pragma once
#include <array>
#include <string>
#include <vector>

namespace eng {

class GameObject;

// The curve between one key and the next, named on the later key.
enum class Ease { Linear, EaseIn, EaseOut, EaseInOut, Step };

// Maps 0..1 progress through a segment to 0..1 of the way between its values.
float applyEase(Ease ease, float t);

enum class AnimProperty { Position, Rotation, Scale, Color, Alpha };

struct Keyframe {
  float time = 0;
  std::array<float, 4> value{};
  Ease ease = Ease::Linear;  // how the track reaches this key from the previous one
};

struct AnimTrack {
  // Child path below the animated object ("Panel/Title"); empty: the object itself.
  std::string target;
  AnimProperty property = AnimProperty::Position;
  // Values per key that are written: position and scale keys may leave z alone by giving two.
  int components = 3;
  std::vector<Keyframe> keys;  // in time order

  std::array<float, 4> sample(float time) const;
  // Writes the track's value at `time` onto `root` (or its target child).
  void apply(GameObject& root, float time) const;
};

struct AnimClip {
  float duration = 0;
  bool loop = false;
  std::vector<AnimTrack> tracks;

  void apply(GameObject& root, float time) const {
    for (auto& t : tracks) t.apply(root, time);
  }
};

}  // namespace eng
