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
//
// Families (Names() lists them all): panel*, tile, button_<colour>, button_round_<colour>
// (green orange blue pink grey purple red), pill*, badge*, progress_*/combo_* (frame and
// fill), banner_ribbon, banner_flag, title_plate, sunburst, tab_bar, tab_highlight,
// map_node*, arrow_pointer, multiplier_bar (quarters 2X..5X), background* (sky, mint, peach,
// berry), freeze_overlay, star, star_empty, star_small, coin, particle_soft, sparkle, ring,
// confetti*, praise_* (word pictures), icon_* (white glyphs, tintable; clock, snowflake,
// hammer and lock in colour), gift, tab_* (in colour), shelf, box_* (white cream blue lilac
// mint, and box_back for a layer behind), slot, slot_highlight, carton, mascot, rack.
// Bottle kinds, each its own outline and colour: bottle_tall_red, bottle_flask_blue,
// bottle_jar_green, bottle_cone_yellow, bottle_tube_purple, bottle_can_orange,
// bottle_jug_teal, bottle_pump_pink, bottle_potion_lime, bottle_carton_white,
// bottle_cola_brown, bottle_spray_navy; bottle_locked is the cover of a locked bottle.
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

  // The picture a registered name stands for ("panel", "panel@800x1000"), made on first use;
  // null for a name the art would not register.
  static std::shared_ptr<engine::Sprite> ByName(const std::string& key);
  // Lets engine::Assets make art pictures asked for by name (scene files, the runner's `set`).
  static void ServeByName();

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
