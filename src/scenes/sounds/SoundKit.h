#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"

namespace scenes {

// The game's sounds, synthesised at start-up into mono 44.1 kHz clips and registered in
// engine::Assets by name. Effects peak well below full scale so that several can play at
// once; the music and the two loops join end to start without a click.
class SoundKit {
 public:
  // Synthesises and registers every clip; clips already registered are kept.
  static void MakeAll();
  static const std::vector<std::string>& Names();
  // The clip, synthesised on first use. Null for an unknown name.
  static std::shared_ptr<engine::AudioClip> Get(const std::string& name);
  // Clips meant to play with looping on ("music", "win_loop", "star_loop").
  static bool Loops(const std::string& name);

  struct Stats {
    std::string name;
    float seconds = 0, peak = 0, rms = 0;
  };
  static Stats Measure(const engine::AudioClip& clip);
  // One line per clip: name, length, peak and RMS level.
  static std::string Report();
};

}  // namespace scenes
