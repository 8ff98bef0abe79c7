#include "game/menus/TextPlaying.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(TextPlaying, Component)
void TextPlaying::Reflect(TypeBuilder<TextPlaying>& t) {
  t.Field("textMeshPro", &TextPlaying::textMeshPro)
      .Field("fullText", &TextPlaying::fullText)
      .Field("typingSpeed", &TextPlaying::typingSpeed)
      .Field("NextBT", &TextPlaying::NextBT);
}

namespace {
// Bytes of the UTF-8 sequence that starts with lead byte c (1 for a stray byte).
size_t SeqLength(unsigned char c) {
  if (c >= 0xF0 && c < 0xF8) return 4;
  if (c >= 0xE0 && c < 0xF0) return 3;
  if (c >= 0xC0 && c < 0xE0) return 2;
  return 1;
}
}  // namespace

int Utf16Length(const std::string& s) {
  int n = 0;
  for (size_t i = 0; i < s.size();) {
    size_t len = SeqLength(static_cast<unsigned char>(s[i]));
    n += len == 4 ? 2 : 1;
    i += len;
  }
  return n;
}

void TextPlaying::Start() { StartCoroutine(Type()); }

Routine TextPlaying::Type() {
  const std::string text = fullText;  // later edits do not reach a running typewriter
  for (size_t i = 0; i < text.size();) {
    size_t len = std::min(SeqLength(static_cast<unsigned char>(text[i])), text.size() - i);
    std::string ch = text.substr(i, len);
    i += len;
    if (textMeshPro) textMeshPro->text += ch;
    // A character outside the basic plane is two text units and takes two steps.
    for (int k = Utf16Length(ch); k > 0; --k) co_await Wait(typingSpeed);
  }
  if (NextBT) NextBT->SetActive(true);
}

}  // namespace game
