#pragma once
#include <memory>
#include <vector>

#include "engine/Assets.h"
#include "engine/Component.h"

namespace engine {
class Image;
}

namespace game {

// The settings panel: sound, music and vibration toggles. It stores 1 for "off" under
// "Sound", "Music" and "Vibration" and applies each to the effects sound manager and the
// settings holder.
class MusicONOFF : public engine::Component {
  SP_COMPONENT(MusicONOFF)
 public:
  std::vector<std::shared_ptr<engine::Sprite>> SoundButton;       // 0 on, 1 off
  std::vector<std::shared_ptr<engine::Sprite>> MusicButton;
  std::vector<std::shared_ptr<engine::Sprite>> VibrationsButton;
  engine::Ref<engine::Image> Sound;
  engine::Ref<engine::Image> Music;
  engine::Ref<engine::Image> Vibrations;

  void Start() override;
  void Sounds();
  void Mussic();
  void VibrationOff();
  void buttonclicksound();

  // True when the next press switches the setting off.
  bool _val = true, _val2 = true, _val3 = true;
};

}  // namespace game
