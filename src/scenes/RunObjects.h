#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/GameObject.h"

namespace scenes {

// Pictures and sounds of the whole game, made once per process: procedural art, synthesised
// sounds and the goods pictures.
void LoadGameAssets();
// The item pictures by id: entry 0 is never shown, entries 1..49 are distinct goods.
const std::vector<std::shared_ptr<engine::Sprite>>& GoodsPictures();
std::shared_ptr<engine::AudioClip> Clip(const std::string& name);

// The objects that live for the whole run: settings holder, both sound managers, the loading
// overlay and the tap effect. Every scene calls this; each is made only while none exists.
void CreateRunObjects();
engine::GameObject* CreateLoadingOverlay();
engine::GameObject* CreateTapEffect();

}  // namespace scenes
