/*
 * Compares a new draw list with the one remembered from the last present, either as a whole or
 * command by command from the front. Remember copies the list and stamps each command's texture
 * with its id and version; Differs and CommonPrefix check against those stamps. Until the first
 * Remember, and after a Forget, nothing counts as equal.
 */
#include "engine/render/PresentedFrame.h"

#include <algorithm>
#include <cstring>

namespace engine {

namespace {

// Padding inside the struct would hold arbitrary bytes and make equal vertices compare as
// different.
static_assert(sizeof(DrawVertex) == 8 * sizeof(float), "vertices are compared as plain bytes");

// Every field the platform reads to draw a command, except the picture (stamped separately).
bool SameCommand(const DrawCmd& a, const DrawCmd& b) {
  if (a.kind != b.kind || a.texture != b.texture) return false;
  if (a.kind == DrawCmd::Kind::Mesh) return a.firstIndex == b.firstIndex && a.indexCount == b.indexCount;
  const Affine2 &m = a.toScreen, &n = b.toScreen;
  return a.text == b.text && a.font == b.font && a.fontSize == b.fontSize && a.color == b.color && a.box == b.box &&
         m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty &&
         a.alignH == b.alignH && a.alignV == b.alignV && a.wrap == b.wrap && a.bestFit == b.bestFit &&
         a.outline == b.outline && a.outlineWidth == b.outlineWidth && a.clip == b.clip;
}

}  // namespace

// The pointer alone would miss a texture whose contents changed in place, or a new one at a reused
// address. Untextured commands share the zero stamp.
PresentedFrame::Stamp PresentedFrame::StampOf(const DrawCmd& c) {
  return c.texture ? Stamp{c.texture->id.value, c.texture->version} : Stamp{};
}

bool PresentedFrame::Differs(const DrawList& list) const {
  if (!_valid) return true;
  if (!(list.clearColor == _list.clearColor)) return true;
  if (list.vertices.size() != _list.vertices.size() || list.indices.size() != _list.indices.size() ||
      list.cmds.size() != _list.cmds.size())
    return true;
  // Bytes, not floats: a -0 that became 0 draws once more, which is harmless.
  if (!list.vertices.empty() &&
      std::memcmp(list.vertices.data(), _list.vertices.data(), list.vertices.size() * sizeof(DrawVertex)) != 0)
    return true;
  if (list.indices != _list.indices) return true;
  // The remembered texture pointers are compared but not followed, as the texture may be gone; its
  // old state comes from _stamps.
  for (size_t i = 0; i < list.cmds.size(); ++i)
    if (!SameCommand(list.cmds[i], _list.cmds[i]) || !(StampOf(list.cmds[i]) == _stamps[i])) return true;
  return false;
}

size_t PresentedFrame::CommonPrefix(const DrawList& list) const {
  if (!_valid || !(list.clearColor == _list.clearColor)) return 0;
  const size_t n = std::min(list.cmds.size(), _list.cmds.size());
  for (size_t i = 0; i < n; ++i) {
    const DrawCmd &a = list.cmds[i], &b = _list.cmds[i];
    if (!SameCommand(a, b) || !(StampOf(a) == _stamps[i])) return i;
    if (a.kind != DrawCmd::Kind::Mesh) continue;
    // A negative start or count is taken as 0, so the conversion to size_t cannot wrap to a huge
    // number.
    const size_t first = size_t(std::max(a.firstIndex, 0)), end = first + size_t(std::max(a.indexCount, 0));
    if (end > list.indices.size() || end > _list.indices.size()) return i;
    for (size_t k = first; k < end; ++k) {
      // Vertices are compared by content through each list's own index, so a triangle still
      // matches when its vertices moved to other positions in the array.
      const int x = list.indices[k], y = _list.indices[k];
      if (x < 0 || y < 0 || size_t(x) >= list.vertices.size() || size_t(y) >= _list.vertices.size() ||
          std::memcmp(&list.vertices[size_t(x)], &_list.vertices[size_t(y)], sizeof(DrawVertex)) != 0)
        return i;
    }
  }
  // One list may be longer: with 5 commands against 3 and all 3 equal, the result is 3.
  return n;
}

void PresentedFrame::Remember(const DrawList& list) {
  // Assignment reuses the kept vectors' storage, so a steady stream of frames allocates
  // nothing but the texts.
  _list.clearColor = list.clearColor;
  _list.vertices = list.vertices;
  _list.indices = list.indices;
  _list.cmds = list.cmds;
  _stamps.resize(list.cmds.size());
  for (size_t i = 0; i < list.cmds.size(); ++i) _stamps[i] = StampOf(list.cmds[i]);
  _valid = true;
}

}  // namespace engine
