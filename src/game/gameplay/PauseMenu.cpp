/*
 * Gates the pause panel and its exits on one flag, paused. Open sets it once CanOpen agrees and
 * the manager has been told to stop the countdown; Resume, Retry and Home do nothing until it is
 * set. Resume clears it and lets the countdown run on, while Retry and Home leave it set and hand
 * over to the manager.
 */
#include "game/gameplay/PauseMenu.h"

#include "engine/GameObject.h"
#include "engine/tween/TweenAnimation.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/NewGameManager.h"
#include "game/gameplay/Timer.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(PauseMenu, Component)
void PauseMenu::Reflect(TypeBuilder<PauseMenu>& t) {
  t.Field("panel", &PauseMenu::panel).Field("paused", &PauseMenu::paused);
  t.Op("Open", &PauseMenu::Open)
      .Op("Resume", &PauseMenu::Resume)
      .Op("Toggle", &PauseMenu::Toggle)
      .Op("Retry", &PauseMenu::Retry)
      .Op("Home", &PauseMenu::Home);
}

namespace {
void Click() {
  if (SoundManager::Instance) SoundManager::Instance->ButtonClickSounds();
}
}  // namespace

bool PauseMenu::CanOpen() const {
  NewGameManager* gm = NewGameManager::Instance.get();
  if (!gm || gm->levelCompleted || gm->WinUnderway()) return false;
  if (gm->levelFail && gm->levelFail->activeSelf()) return false;
  if (gm->StorePopup && gm->StorePopup->activeSelf()) return false;
  Timer* t = gm->CurrentTimer();
  // A stopped countdown belongs to whoever stopped it (time-up, the shop).
  return t && !t->timesUp;
}

void PauseMenu::Open() {
  if (paused || !CanOpen()) return;
  Click();
  // CanOpen has just found the manager non-null, so Instance is used here without a test.
  NewGameManager::Instance->timeStop();
  paused = true;
  if (panel) {
    panel->SetActive(true);
    tween::RestartById(panel.get(), "In");
  }
}

void PauseMenu::Resume() {
  if (!paused) return;
  Click();
  paused = false;
  if (panel) panel->SetActive(false);
  NewGameManager* gm = NewGameManager::Instance.get();
  // Timer::Update counts only with timesUp clear. Once the board is found empty the flag is left
  // alone, so resuming cannot restart the clock during the win.
  if (Timer* t = gm ? gm->CurrentTimer() : nullptr; t && !gm->WinUnderway()) t->timesUp = false;
}

void PauseMenu::Toggle() {
  if (paused)
    Resume();
  else
    Open();
}

void PauseMenu::Retry() {
  if (!paused) return;
  Click();
  if (NewGameManager* gm = NewGameManager::Instance.get()) gm->Retry();
}

void PauseMenu::Home() {
  if (!paused) return;
  Click();
  if (NewGameManager* gm = NewGameManager::Instance.get()) gm->MainMenu();
}

}  // namespace game
