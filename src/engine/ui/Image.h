#pragma once
#include <memory>

#include "engine/Assets.h"
#include "engine/ui/EnumText.h"
#include "engine/ui/Graphic.h"

namespace engine {

// A picture filling its rectangle: whole (Simple), nine-sliced by the sprite's border
// (Sliced), or partly shown by fillAmount (Filled: a horizontal or vertical cut, or a
// radial sweep). Without a sprite it is a plain colour block.
class Image : public Graphic {
  SP_COMPONENT(Image)
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
  // Radial360 0 bottom, 1 right, 2 top, 3 left.
  enum FillOrigin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;       // 0..1
  bool fillClockwise = true;  // radial sweep direction
  bool preserveAspect = false;

  void SetNativeSize();
  void Draw(DrawContext& ctx) override;

 private:
  void DrawSliced(DrawContext& ctx, Rect r, Color c);
  void DrawFilled(DrawContext& ctx, Rect r, Rect uv, Color c);
  void DrawRadial(DrawContext& ctx, Rect r, Rect uv, Color c);
};

inline constexpr std::array<const char*, 3> kImageTypeNames{"Simple", "Sliced", "Filled"};
inline constexpr std::array<const char*, 3> kFillMethodNames{"Horizontal", "Vertical", "Radial360"};
template <>
struct FieldTraits<Image::Type> : NamedEnumTraits<Image::Type, 3, kImageTypeNames> {};
template <>
struct FieldTraits<Image::FillMethod> : NamedEnumTraits<Image::FillMethod, 3, kFillMethodNames> {};

}  // namespace engine
