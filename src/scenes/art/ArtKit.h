#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"

namespace scenes {

// The game's pictures, drawn in code and registered in engine::Assets by name. Sizes are
// texture pixels for the 1080x1920 reference screen; every sprite has pixelsPerUnit 1, so
// at native size it covers that many canvas units.
//
// A picture at its standard size is registered under its bare name ("button_green");
// asked for at another size it is drawn once more and registered as "name@WxH". Panels,
// buttons, pills, bars, shelves, boxes and racks carry 9-slice borders; their soft shadow
// lies inside the texture, in the margin ShadowMargin() reports.
class ArtKit {
 public:
  // Draws and registers every picture of the list at its standard size; pictures already
  // registered are kept. Safe to call again after Assets::Clear().
  static void MakeAll();

  // Every picture name MakeAll registers, grouped as the art sheet shows them.
  static const std::vector<std::string>& Names();
  // The bottle kinds of the rack mode, each unlike the others in outline and colour.
  static const std::vector<std::string>& BottleKinds();
  static bool Known(const std::string& name);
  // Standard size of a picture in texture pixels (0, 0 when unknown).
  static engine::Vec2 StandardSize(const std::string& name);

  // The picture at w x h pixels (0 for the standard size), made on first use and cached in
  // Assets. Null for an unknown name.
  static std::shared_ptr<engine::Sprite> Get(const std::string& name, int w = 0, int h = 0);

  // How far the visible shape sits inside the texture (left, bottom, right, top pixels), for
  // laying out pictures whose soft shadow pads the texture.
  struct Margin {
    float left = 0, bottom = 0, right = 0, top = 0;
  };
  static Margin ShadowMargin(const std::string& name, int w = 0, int h = 0);

  // Shorthands for the families the scenes ask for most.
  enum class ButtonColor { Green, Orange, Blue, Pink, Grey, Purple, Red };
  static std::shared_ptr<engine::Sprite> Button(ButtonColor c, int w, int h);
  static std::shared_ptr<engine::Sprite> RoundButton(ButtonColor c, int size);
  static std::shared_ptr<engine::Sprite> Panel(int w, int h);
  static std::shared_ptr<engine::Sprite> Icon(const std::string& icon, int size);  // "clock" -> "icon_clock"
  static std::shared_ptr<engine::Sprite> Bottle(const std::string& kind, int w, int h);
  static const char* ColorName(ButtonColor c);
};

}  // namespace scenes
