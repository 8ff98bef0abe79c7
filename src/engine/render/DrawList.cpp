#include "engine/render/DrawList.h"

namespace engine {

void DrawList::AddMesh(const Texture* tex, const DrawVertex* v, int nv, const int* idx, int ni) {
  int base = int(vertices.size());
  vertices.insert(vertices.end(), v, v + nv);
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

void DrawList::AddQuad(const Texture* tex, const Vec2 c[4], Rect uv, Color col) {
  DrawVertex v[4] = {
      {c[0].x, c[0].y, uv.x, uv.y + uv.h, col},
      {c[1].x, c[1].y, uv.x + uv.w, uv.y + uv.h, col},
      {c[2].x, c[2].y, uv.x + uv.w, uv.y, col},
      {c[3].x, c[3].y, uv.x, uv.y, col},
  };
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  AddMesh(tex, v, 4, idx, 6);
}

}  // namespace engine
