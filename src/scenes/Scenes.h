#pragma once

namespace scenes {

// Registers every scene builder, the start scene, the game data check, the simulated ad
// networks and the platform's glyphs for the art. Called once from main (and from the tests' main) before any world is made; a
// second call does nothing. Nothing here runs before main, so no file is read then.
void RegisterAll();

// The parts RegisterAll calls, one per scene file.
void RegisterSplashScene();
void RegisterLoadingScene();
void RegisterMainMenuScene();
void RegisterLevelSelectionScene();
void RegisterLevelsScene();
void RegisterGameplayScene();
void RegisterRackLevelScenes();  // reads the level names from rack-levels.json
void RegisterFixtureScene();
void AddGameDataCheck();
void AddSoundArrival();

}  // namespace scenes
