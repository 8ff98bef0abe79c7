/*
 * Shows a hand that repeats a matching move while the player is idle on the teaching level. Start
 * decides whether the lesson applies; Update then watches for the first clear, hides the hand
 * under a touch, and after idleDelay starts one stroke after another. Once done is set, Update
 * returns at once.
 */
#include "game/gameplay/DragHint.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/tween/Tween.h"
#include "game/board/LevelHolder.h"
#include "game/board/MoveFinder.h"
#include "game/gameplay/NewGameManager.h"
#include "game/progress/GlobalValues.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(DragHint, Component)
void DragHint::Reflect(TypeBuilder<DragHint>& t) {
  t.Field("hand", &DragHint::hand)
      .Field("caption", &DragHint::caption)
      .Field("forLevel", &DragHint::forLevel)
      .Field("idleDelay", &DragHint::idleDelay)
      .Field("strokeTime", &DragHint::strokeTime)
      .Field("done", &DragHint::done)
      .Field("strokes", &DragHint::strokes);
}

void DragHint::Start() {
  Hide();
  if (GlobalValues::CurrentLevel() != forLevel) done = true;
  if (caption) caption->SetActive(!done);
}

void DragHint::Hide() {
  if (hand) {
    tween::KillTweensOf(hand.get(), false);
    hand->SetActive(false);
  }
  // -1 stands for no stroke, which lets Update start one as soon as the idle time is up.
  _stroke = -1;
}

bool DragHint::StartStroke() {
  LevelHolder* board = LevelHolder::Instance.get();
  auto m = board ? FindBoardMove(*board, 0) : std::nullopt;
  // Without a move to show, _stroke keeps its value, so Update tries again on the next idle frame.
  if (!m || !hand) return false;
  ++strokes;
  Vec3 from = Camera::ScreenToWorld(m->fromScreen), to = Camera::ScreenToWorld(m->toScreen);
  // The fingertip sits at the top of the picture: the hand hangs just below the point.
  Vec3 below{0.15f, -0.35f, 0};
  hand->transform().SetPosition(from + below);
  hand->transform().SetLocalScale({1, 1, 1});
  hand->SetActive(true);
  GameObject* h = hand.get();
  tween::ScaleTo(h, 0.85f, 0.2f);
  // The drag ends 0.25 + 0.9 = 1.15 s into the stroke; with strokeTime at 1.8 the hand then rests
  // for 0.65 s.
  tween::MoveTo(h, to + below, 0.9f).SetDelay(0.25f).SetEase(Ease::OutCubic);
  _stroke = 0;
  return true;
}

void DragHint::Update() {
  if (done) return;
  LevelHolder* board = LevelHolder::Instance.get();
  if (!board) return;
  // Taken once, on the first update that finds a board; a later count below it means a clear.
  if (_startItems < 0) _startItems = board->ItemsLeft();
  NewGameManager* gm = NewGameManager::Instance.get();
  // The lesson is learnt with the first clear; a level that ends otherwise ends it too.
  if (board->ItemsLeft() < _startItems || (gm && (gm->levelCompleted || gm->WinUnderway()))) {
    done = true;
    Hide();
    if (caption) caption->SetActive(false);
    return;
  }
  if (Input::pointerHeld) {
    Hide();
    _idle = 0;
    return;
  }
  _idle += Time::deltaTime;
  if (_idle < idleDelay) return;
  if (_stroke < 0) {
    StartStroke();
    return;
  }
  _stroke += Time::deltaTime;
  if (_stroke >= strokeTime) StartStroke();
}

}  // namespace game
