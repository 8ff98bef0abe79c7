/*
 * Shows the stored star total on a label, once at Start and then by checking it each frame.
 */
#include "game/racks/WinningPanle.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/progress/GlobalValues.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(WinningPanle, Component)
void WinningPanle::Reflect(TypeBuilder<WinningPanle>& t) { t.Field("_text", &WinningPanle::_text); }

void WinningPanle::Start() {
  if (_text) _text->text = std::to_string(GlobalValues::TotalStars());
}

void WinningPanle::Update() {
  if (!_text) return;
  std::string shown = std::to_string(GlobalValues::TotalStars());
  // The label is written only when the text differs, so an unchanged total leaves it alone.
  if (_text->text != shown) _text->text = std::move(shown);
}

}  // namespace game
