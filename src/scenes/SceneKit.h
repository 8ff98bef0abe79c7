#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/tween/TweenAnimation.h"

namespace engine {
class Image;
class Text;
class Button;
class Canvas;
class TweenAnimation;
}  // namespace engine

// Small helpers that scene builders use to lay out UI in code, in canvas units of the
// 1080x1920 reference screen.
namespace scenes::kit {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The palette of the game's look.
inline constexpr Color kInk = Color::RGB8(44, 48, 90);        // dark text
inline constexpr Color kWhite = Color::RGB8(255, 255, 255);
inline constexpr Color kCoral = Color::RGB8(255, 112, 90);
inline constexpr Color kGold = Color::RGB8(255, 196, 40);
inline constexpr Color kShade = Color::RGB8(30, 30, 60, 150);  // dim behind panels
// White letters on the bright buttons and pills read only with a dark edge round them;
// white titles get a deep coral one (the light coral is too close to white to carry them).
inline constexpr Color kTextEdge = Color::RGB8(58, 64, 110);
inline constexpr Color kTitleEdge = Color::RGB8(201, 65, 79);
inline constexpr Color kShuffleGreen = Color::RGB8(52, 160, 80);  // the shuffle glyph away from its button
inline constexpr Color kOfferGreyed = Color::RGB8(150, 150, 165);  // tint of an offer the player cannot pay
// The smallest text size, in reference units: smaller is not readable on a phone.
inline constexpr float kMinTextSize = 28;

// How far from the top and from the bottom edge nothing a player touches or plays on may
// sit: the small banners take full-width strips there (a standard banner and its margin come
// to about 140 units, a little more on a tall phone against a width-matched canvas).
inline constexpr float kBannerStrip = 160;

// A rectangle object: `anchor` is both anchors and the pivot unless `pivot` is given.
GameObject* Rect(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos = {0, 0},
                 Vec2 anchor = {0.5f, 0.5f});
GameObject* Stretched(GameObject* parent, const std::string& name);
engine::Image* Img(GameObject* parent, const std::string& name, std::shared_ptr<engine::Sprite> sprite, Vec2 size,
                   Vec2 pos = {0, 0}, Vec2 anchor = {0.5f, 0.5f});
engine::Text* Label(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                    Color color, Vec2 size, Vec2 pos = {0, 0}, Vec2 anchor = {0.5f, 0.5f},
                    const std::string& font = "Comfortaa-Bold");
// An image with a button; `target.op(args)` is bound to its click when target is given.
engine::Button* Btn(GameObject* parent, const std::string& name, std::shared_ptr<engine::Sprite> sprite, Vec2 size,
                    Vec2 pos, engine::Component* target = nullptr, const std::string& op = "",
                    std::vector<std::string> args = {});
// A root canvas covering the screen, with a scaler.
GameObject* RootCanvas(const std::string& name, float match, int sortingOrder = 0);
// A nested canvas drawn at its own order.
engine::Canvas* Layer(GameObject* go, int sortingOrder);
// A prepared animation, written with the fields it sets:
//   Anim(panel, {.id = "In", .type = TweenAnimationType::Scale, .end = {0.6f, 0.6f, 1}, .duration = 0.35f,
//                .ease = Ease::OutBack, .autoPlay = true, .isFrom = true});
struct AnimDef {
  std::string id;
  engine::TweenAnimationType type = engine::TweenAnimationType::Scale;
  engine::Vec3 end;
  float duration = 0.3f;  // seconds
  engine::Ease ease = engine::Ease::Linear;
  bool autoPlay = false;  // plays when its object first starts
  bool isFrom = false;    // runs from `end` to where the object stands
  float delay = 0;        // seconds
};
engine::TweenAnimation* Anim(GameObject* go, const AnimDef& def);
GameObject* Camera();

}  // namespace scenes::kit
