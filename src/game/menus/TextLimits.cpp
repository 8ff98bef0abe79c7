/*
 * Start finds the Text on the same object and empties it; UpdateText then replaces its content
 * whenever the new text fits.
 */
#include "game/menus/TextLimits.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "game/menus/TextPlaying.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(TextLimits, Component)
void TextLimits::Reflect(TypeBuilder<TextLimits>& t) {
  t.Field("characterLimit", &TextLimits::characterLimit).Field("textMeshProText", &TextLimits::textMeshProText);
  t.Op("UpdateText", &TextLimits::UpdateText);
}

void TextLimits::Start() {
  textMeshProText = GetComponent<Text>();
  if (textMeshProText) textMeshProText->text.clear();
}

void TextLimits::UpdateText(std::string newText) {
  // The limit itself still fits: at 17, a text of 18 units leaves the old one standing.
  if (Utf16Length(newText) > characterLimit) return;
  if (textMeshProText) textMeshProText->text = std::move(newText);
}

}  // namespace game
