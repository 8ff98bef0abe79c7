/*
 * Collects one frame's meshes, quads and texts into flat vertex, index and command arrays,
 * dropping or cutting what falls outside the current clip rectangle. Quads are turned into two
 * triangles and go through the mesh path, so they share its merging into the previous command.
 * Merging looks at the last command alone, which keeps the back-to-front order. A text ends such a
 * run, because it becomes a command of its own.
 */
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

namespace {
// Touching edges count as outside: with a clip spanning x 10..20, a shape that ends at x 10 is
// dropped.
bool Outside(const Rect& clip, float x0, float y0, float x1, float y1) {
  return x1 <= clip.x || y1 <= clip.y || x0 >= clip.x + clip.w || y0 >= clip.y + clip.h;
}
}  // namespace

void DrawList::AddMesh(const Texture* tex, const DrawVertex* v, int nv, const int* idx, int ni) {
  std::vector<int> kept;
  if (clip.w >= 0) {
    for (int i = 0; i + 2 < ni; i += 3) {
      float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
      for (int k = 0; k < 3; ++k) {
        const DrawVertex& p = v[idx[i + k]];
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      }
      if (!Outside(clip, x0, y0, x1, y1)) kept.insert(kept.end(), idx + i, idx + i + 3);
    }
    // Leaves before any vertex is appended, so a fully clipped mesh adds nothing to the list.
    if (kept.empty()) return;
    idx = kept.data();
    ni = int(kept.size());
  }
  // The caller's indices count from 0; base shifts them past the vertices already in the list.
  int base = int(vertices.size());
  vertices.insert(vertices.end(), v, v + nv);
  // A command covers one unbroken run of indices, so it can grow only while its run ends where the
  // index array ends.
  if (cmds.empty() || cmds.back().kind != DrawCmd::Kind::Mesh || cmds.back().texture != tex ||
      cmds.back().firstIndex + cmds.back().indexCount != int(indices.size())) {
    DrawCmd c;
    c.kind = DrawCmd::Kind::Mesh;
    c.texture = tex;
    c.firstIndex = int(indices.size());
    cmds.push_back(std::move(c));
  }
  for (int i = 0; i < ni; ++i) indices.push_back(base + idx[i]);
  cmds.back().indexCount += ni;
}

void DrawList::AddQuad(const Texture* tex, const Vec2 in[4], Rect uv, Color col) {
  Vec2 c[4] = {in[0], in[1], in[2], in[3]};
  // An upright quad (bottom-left, bottom-right, top-right, top-left) is cut along the mask's
  // edges; anything else is drawn whole unless it lies wholly outside.
  if (clip.w >= 0 && c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x &&
      c[0].x != c[1].x && c[0].y != c[3].y) {
    float left = std::min(c[0].x, c[1].x), right = std::max(c[0].x, c[1].x);
    float top = std::min(c[0].y, c[3].y), bottom = std::max(c[0].y, c[3].y);
    if (Outside(clip, left, top, right, bottom)) return;
    float nl = std::max(left, clip.x), nr = std::min(right, clip.x + clip.w);
    float nt = std::max(top, clip.y), nb = std::min(bottom, clip.y + clip.h);
    // Texture coordinates follow the corners: u from c[0] to c[1], v from c[0] (uv bottom) to c[3].
    auto u = [&](float x) { return uv.x + (x - c[0].x) / (c[1].x - c[0].x) * uv.w; };
    // Runs against u's pattern because uv.y is the top: at c[0].y this gives uv.y + uv.h, at
    // c[3].y it gives uv.y.
    auto vv = [&](float y) { return uv.y + uv.h - (y - c[0].y) / (c[3].y - c[0].y) * uv.h; };
    // A mirrored quad has c[0] on the right or on top, so the cut edges are handed back in the
    // corners' own order.
    float xa = c[0].x < c[1].x ? nl : nr, xb = c[0].x < c[1].x ? nr : nl;
    float ya = c[0].y > c[3].y ? nb : nt, yb = c[0].y > c[3].y ? nt : nb;
    Rect nuv{u(xa), vv(yb), u(xb) - u(xa), vv(ya) - vv(yb)};
    c[0] = {xa, ya}, c[1] = {xb, ya}, c[2] = {xb, yb}, c[3] = {xa, yb};
    uv = nuv;
  } else if (clip.w >= 0) {
    float x0 = std::min({c[0].x, c[1].x, c[2].x, c[3].x}), x1 = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float y0 = std::min({c[0].y, c[1].y, c[2].y, c[3].y}), y1 = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    if (Outside(clip, x0, y0, x1, y1)) return;
  }
  DrawVertex v[4] = {
      {c[0].x, c[0].y, uv.x, uv.y + uv.h, col},
      {c[1].x, c[1].y, uv.x + uv.w, uv.y + uv.h, col},
      {c[2].x, c[2].y, uv.x + uv.w, uv.y, col},
      {c[3].x, c[3].y, uv.x, uv.y, col},
  };
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  // AddMesh would test the triangles against the clip again, so it is switched off for the call
  // and put back afterwards.
  Rect keep = clip;
  clip = {0, 0, -1, -1};  // already cut
  AddMesh(tex, v, 4, idx, 6);
  clip = keep;
}

void DrawList::AddText(DrawCmd cmd) {
  cmd.kind = DrawCmd::Kind::Text;
  if (clip.w >= 0) {
    // The box is y up and the screen y down, so the mapped corners may swap order; min and max
    // sort them out.
    Vec3 a = cmd.toScreen.Apply(Vec3{cmd.box.x, cmd.box.y, 0});
    Vec3 b = cmd.toScreen.Apply(Vec3{cmd.box.x + cmd.box.w, cmd.box.y + cmd.box.h, 0});
    if (Outside(clip, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y))) return;
    cmd.clip = clip;
  }
  cmds.push_back(std::move(cmd));
}

}  // namespace engine
