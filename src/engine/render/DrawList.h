#pragma once
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Math.h"
#include "engine/Transform.h"

namespace engine {

class GameObject;

// What a frame draws, in screen pixels (origin top-left, y down), back to front. The engine
// builds it from the scene; the platform turns it into GPU calls or software pixels.
struct DrawVertex {
  float x, y;      // screen pixels
  float u, v;      // texture coordinates, 0..1, v down
  Color color;     // multiplied with the texture (or the colour itself when untextured)
};

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct DrawCmd {
  enum class Kind { Mesh, Text };
  Kind kind = Kind::Mesh;
  // Mesh: triangles indices[firstIndex .. firstIndex + indexCount) into the list's vertices.
  const Texture* texture = nullptr;  // null: solid colour
  int firstIndex = 0, indexCount = 0;
  // Text: laid out by the platform inside `box` (local units, origin at the box's minimum
  // corner, y up), then mapped to the screen by `toScreen` (local units -> pixels).
  std::string text;
  std::string font;       // font family name, e.g. "Comfortaa-Bold"
  float fontSize = 32;    // local units
  Color color;
  Rect box;
  Affine2 toScreen;
  TextAlignH alignH = TextAlignH::Center;
  TextAlignV alignV = TextAlignV::Middle;
  bool wrap = true;
  bool bestFit = false;   // shrink to fit the box
  Color outline = Color::clear();  // drawn under the text when alpha > 0
  float outlineWidth = 0;          // local units
  const GameObject* owner = nullptr;  // the label's object, for measuring; valid while the frame is
  Rect clip{0, 0, -1, -1};            // Text: screen pixels it is cut to (a mask above it); w < 0: none
};

struct DrawList {
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;
  std::vector<DrawCmd> cmds;
  Color clearColor = Color::RGB8(120, 190, 240);
  // While w >= 0, what is added is cut to this screen rectangle: quads along their edges (their
  // texture coordinates with them), other triangles wholly outside it left out, texts marked.
  Rect clip{0, 0, -1, -1};

  void Clear() {
    vertices.clear();
    indices.clear();
    cmds.clear();
    clip = {0, 0, -1, -1};
  }
  // Appends triangles, merging with the previous mesh command when it uses the same texture.
  void AddMesh(const Texture* tex, const DrawVertex* v, int nv, const int* idx, int ni);
  // A textured (or solid) quad given by its four corners in order: bottom-left,
  // bottom-right, top-right, top-left (in screen pixels).
  void AddQuad(const Texture* tex, const Vec2 corners[4], Rect uv, Color c);
  void AddText(DrawCmd cmd);
};

}  // namespace engine
