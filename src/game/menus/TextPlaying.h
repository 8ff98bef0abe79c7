#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace engine {
class Text;
}

namespace game {

// A typewriter: appends fullText to its label one character at a time, then shows NextBT.
class TextPlaying : public engine::Component {
  SP_COMPONENT(TextPlaying)
 public:
  engine::Ref<engine::Text> textMeshPro;
  std::string fullText;
  float typingSpeed = 0.05f;  // seconds per character
  engine::Ref<engine::GameObject> NextBT;

  void Start() override;

 private:
  engine::Routine Type();
};

// Length of UTF-8 text in 16-bit text units (a character beyond the basic plane counts 2).
int Utf16Length(const std::string& utf8);

}  // namespace game
