/*
 * Keeps a single settings object across scene loads: the first Awake claims Instance, and a later
 * copy destroys its own object.
 */
#include "game/audio/GameManager.h"

#include "engine/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "game/progress/GlobalValues.h"

namespace game {

SP_DEFINE_COMPONENT(GameManager, engine::Component)
void GameManager::Reflect(engine::TypeBuilder<GameManager>& t) {
  t.Field("BGID", &GameManager::BGID)
      .Field("BGSprites", &GameManager::BGSprites)
      .Field("vibration", &GameManager::vibration)
      .Field("showadds", &GameManager::showadds);
}

void GameManager::Awake() {
  if (Instance && Instance.get() != this) {
    engine::Destroy(gameObject());
    return;
  }
  Instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void GameManager::Start() {
  // The stored value is inverted: 1 means off. A missing key reads as 0 and leaves vibration as
  // configured.
  if (engine::Prefs::GetInt(keys::Vibration, 0) == 1) vibration = false;
}

}  // namespace game
