// The page's sound output: SDL's Web Audio device, opened at launch so the first tap can start it.
#pragma once

namespace eng::web {

class PageSound {
 public:
  PageSound() = default;
  ~PageSound();
  PageSound(const PageSound&) = delete;
  PageSound& operator=(const PageSound&) = delete;

  // Opens the device, playing silence until the game's sound plays through it. False, with a
  // warning, when the browser has no Web Audio.
  bool open();

 private:
  unsigned device_ = 0;
};

}  // namespace eng::web
