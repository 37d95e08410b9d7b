// Sound sources: play, pause and loop a sound of the content, mixed by the audio system.
#pragma once
#include <string>

#include "platform/scene/Component.h"

namespace eng {

class AudioSource : public Component {
 public:
  std::string clip;  // a sound of content/sounds, by name
  bool loop = false;
  bool playOnAwake = false;
  float volume = 1;

  void play();
  void pause();
  void stop();
  bool isPlaying() const;
};

}  // namespace eng
