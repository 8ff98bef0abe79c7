#pragma once
#include <string>

#include "engine/ui/EnumText.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A text label laid out inside its rectangle. The platform shapes and draws the glyphs; the
// label hands it the box, the font and the mapping to the screen.
class Text : public Graphic {
  SP_COMPONENT(Text)
 public:
  std::string text;
  std::string font = "Comfortaa-Bold";  // font family name the platform knows
  float fontSize = 48;                  // canvas units
  TextAlignH alignH = TextAlignH::Center;
  TextAlignV alignV = TextAlignV::Middle;
  bool wrap = true;
  bool bestFit = false;  // shrink to fit the box
  Color outlineColor = Color::clear();
  float outlineWidth = 0;  // canvas units; drawn when both it and the colour's alpha are > 0

  void Draw(DrawContext& ctx) override;
};

inline constexpr std::array<const char*, 3> kTextAlignHNames{"Left", "Center", "Right"};
inline constexpr std::array<const char*, 3> kTextAlignVNames{"Top", "Middle", "Bottom"};
template <>
struct FieldTraits<TextAlignH> : NamedEnumTraits<TextAlignH, 3, kTextAlignHNames> {};
template <>
struct FieldTraits<TextAlignV> : NamedEnumTraits<TextAlignV, 3, kTextAlignVNames> {};

}  // namespace engine
