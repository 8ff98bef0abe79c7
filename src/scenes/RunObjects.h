#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/GameObject.h"

namespace game {
class GameManager;
}

namespace scenes {

// What the first frames need: the sounds start synthesising in the background; pictures are
// drawn on first use.
void LoadStartAssets();
// Everything a playing scene needs besides: the goods pictures and emoji icons.
void LoadGameAssets();
// The item pictures by id: entry 0 is never shown, entries 1..49 are distinct goods.
const std::vector<std::shared_ptr<engine::Sprite>>& GoodsPictures();
std::shared_ptr<engine::AudioClip> Clip(const std::string& name);

// The objects that live for the whole run: settings holder, both sound managers, the loading
// overlay and the tap effect. Every scene calls this; each is made only while none exists.
void CreateRunObjects();
// The settings holder's menu backgrounds, drawn when a menu first needs them rather than at
// start-up.
void FillMenuBackgrounds();
// The run's settings holder, also while the first scene is still being built.
game::GameManager* RunSettings();
engine::GameObject* CreateLoadingOverlay();
engine::GameObject* CreateTapEffect();

}  // namespace scenes
