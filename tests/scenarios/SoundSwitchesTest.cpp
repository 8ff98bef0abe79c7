// The sound and music switches as the player hears them: from the first frame of a launch,
// with the settings panel closed or open, through both sound managers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

#include "../support/TestReset.h"
#include "assets/sounds/SoundKit.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "game/audio/New_SoundManager.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/NewGameManager.h"
#include "game/progress/GlobalValues.h"

using namespace engine;
using namespace game;

namespace {
constexpr float kDt = 1.f / 60;

// A start of the application on the main menu with the switches an earlier run stored.
struct Launch {
  // Declared before the constructor body runs, so the world exists by the time the switches are
  // stored and the scene is loaded into it.
  World world;
  Launch(std::optional<int> sound, std::optional<int> music) {
    testsupport::ResetForTests();
    Log::SetEcho(false);
    // An empty optional writes nothing, which is not the same as storing 0: it stands for a player
    // who has never touched the switch. Both keys must be in place before the scene loads, since
    // the launch has to find them there.
    if (sound) Prefs::SetInt("Sound", *sound);
    if (music) Prefs::SetInt("Music", *music);
    NewGameManager::levelRetry = false;
    Random::InitState(5);
    scenes::SoundKit::MakeAll();
    // EXPECT rather than ASSERT, because a fatal assertion returns from its function and cannot be
    // used in a constructor.
    EXPECT_TRUE(world.LoadSceneNow("Scenes/MainMenu"));
    Wait(0.5f);
  }
  ~Launch() { Log::SetEcho(true); }
  void Wait(float s) {
    // Rounds to the nearest whole frame: 0.5 s is 30 steps and 0.1 s is 6.
    for (int i = 0, n = int(s / kDt + 0.5f); i < n; ++i) world.Step(kDt);
  }
  void Click(const std::string& path) {
    GameObject* g = world.FindPath(path);
    // A failure here leaves only Click, so the test carries on with the panel unchanged and later
    // checks fail too.
    ASSERT_TRUE(g && g->GetComponent<Button>()) << path;
    g->GetComponent<Button>()->Click();
    Wait(0.1f);
  }
  // Whether the sound that `play` starts reaches the speakers: everything else is stopped
  // first, then a tenth of a second is mixed.
  bool Heard(const std::function<void()>& play) {
    AudioMixer& mixer = world.Get<AudioSystem>().mixer();
    for (AudioSource* s : FindObjectsOfType<AudioSource>()) s->Stop();
    // The result is dropped on purpose, so that samples mixed earlier are not taken for the sound
    // under test.
    mixer.TakeSamples();
    play();
    mixer.Render(AudioMixer::kSampleRate / 10);
    // Samples swing both ways around zero, hence the absolute value; the small threshold lets
    // near-silence count as silence.
    for (float x : mixer.TakeSamples())
      if (std::fabs(x) > 1e-4f) return true;
    return false;
  }
  void ExpectHeard(bool effects, bool music, const char* when) {
    SCOPED_TRACE(when);
    SoundManager* sm = SoundManager::Instance.get();
    New_SoundManager* nsm = New_SoundManager::Instance.get();
    ASSERT_TRUE(sm && nsm);
    // Compared with the expected value rather than just required to be true, so a switched-off
    // sound that still plays fails as well.
    EXPECT_EQ(Heard([&] { nsm->PlayOneShotTool(New_SoundManager::ToolsSound::ComboFinish); }), effects)
        << "end of a combo";
    EXPECT_EQ(Heard([&] { nsm->Click(); }), effects) << "newer manager's click";
    EXPECT_EQ(Heard([&] { sm->PlayToolSounds(ToolSound::TripleClear); }), effects) << "a triple clearing";
    EXPECT_EQ(Heard([&] { sm->ButtonClickSounds(); }), effects) << "a button";
    EXPECT_EQ(Heard([&] { sm->PlayRandomSound(0); }), effects) << "a random sound";
    EXPECT_EQ(Heard([&] { sm->winLoop->Play(); }), effects) << "the win's loop";
    EXPECT_EQ(Heard([&] { sm->starLoop->Play(); }), effects) << "the stars' loop";
    // Heard has just stopped the two loops, so they cannot pass for music here.
    EXPECT_EQ(Heard([&] { sm->PlayBGSounds(); }), music) << "the music";
  }
};
}  // namespace

TEST(SoundSwitches, WhatThePlayerSwitchedIsWhatPlaysFromTheStartAndAfterThePanel) {
  struct Case {
    std::optional<int> sound, music;  // stored by an earlier run's panel: 1 off, 0 on
    // The opposite sense to the stored numbers: true means audible, so a stored 1 pairs with
    // false.
    bool effects, musicOn;
  };
  const Case cases[] = {{std::nullopt, std::nullopt, true, true},
                        {0, 0, true, true},
                        {1, 0, false, true},
                        {0, 1, true, false},
                        {1, 1, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("Sound " + (c.sound ? std::to_string(*c.sound) : "absent") + ", Music " +
                 (c.music ? std::to_string(*c.music) : "absent"));
    Launch run(c.sound, c.music);
    run.ExpectHeard(c.effects, c.musicOn, "at launch, panel never opened");
    run.Click("MenuCanvas/Home/SettingsButton");
    run.ExpectHeard(c.effects, c.musicOn, "panel open");
    // The -1 default matches neither 0 nor 1, so the key must exist by now, even in the case that
    // launched without it.
    EXPECT_EQ(Prefs::GetInt("Sound", -1), c.effects ? 0 : 1) << "the stored key keeps the panel's sense";
    EXPECT_EQ(Prefs::GetInt("Music", -1), c.musicOn ? 0 : 1);
    run.Click("MenuCanvas/SettingsPanel/Card/Sound");
    run.ExpectHeard(!c.effects, c.musicOn, "effects toggled");
    run.Click("MenuCanvas/SettingsPanel/Card/Music");
    run.ExpectHeard(!c.effects, !c.musicOn, "music toggled");
    // Both keys have flipped: the case {1, 0} ends with Sound 0 and Music 1, effects heard and
    // music silent.
    EXPECT_EQ(Prefs::GetInt("Sound", -1), c.effects ? 1 : 0);
    EXPECT_EQ(Prefs::GetInt("Music", -1), c.musicOn ? 1 : 0);
  }
}
