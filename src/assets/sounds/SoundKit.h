#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"

namespace scenes {

// The game's sounds, synthesised at start-up into mono 44.1 kHz clips and registered in
// engine::Assets by name. Effects peak well below full scale so that several can play at
// once; the music and the two loops join end to start without a click.
//
// Roles: click (buttons), pick / drop (an item lifted / set down), pop (three of a kind
// clear), star, combo_finish, level_complete, lose, whoosh (panels, page turns), tick (last
// seconds), freeze / shuffle / hammer (boosters), unlock, coin, win_sting (a step of the win
// sequence), rack_clear, rack_step (a step of a rack's clearing), bottle_place, and the
// loops star_loop (stars being spawned), win_loop (the win's closing flourish) and music.
class SoundKit {
 public:
  // Synthesises and registers every clip; clips already registered are kept. Waits for a
  // background synthesis when one is under way.
  static void MakeAll();
  // Registers every clip at once, silent, and synthesises them on a worker thread; the main
  // thread moves the finished sounds in (ApplyBackground) so nothing waits at start-up.
  static void StartInBackground();
  // Main thread: fills the clips once the worker is done; true once they are all filled.
  static bool ApplyBackground();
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
