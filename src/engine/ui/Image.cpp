/*
 * Draws a sprite, or a plain block without one, into its object's rectangle. Draw settles the
 * rectangle, colour and texture coordinates, then hands over to a single quad, the nine-slice mesh
 * or the partial fill, whose radial form builds a triangle fan. Rectangles stay in local units
 * with y up until the context's matrix maps them to the screen, while texture v runs downwards, so
 * the sliced and radial meshes flip v themselves.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/GameObject.h"

namespace engine {

SP_DEFINE_COMPONENT(Image, Graphic)
void Image::Reflect(TypeBuilder<Image>& t) {
  t.Field("sprite", &Image::sprite)
      .Field("type", &Image::type)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect);
  t.Op("SetNativeSize", &Image::SetNativeSize);
}
namespace {
const bool kRegistered = (Image::StaticType(), true);

// The largest rectangle of the picture's aspect that fits r, centred in it.
Rect FitAspect(Rect r, Vec2 native) {
  // An empty picture or rectangle has no usable aspect, and returning r as it is avoids dividing
  // by zero. Otherwise a 50x50 picture in a 200x100 rectangle comes out 100 wide, moved 50 to the
  // right.
  if (native.x <= 0 || native.y <= 0 || r.w <= 0 || r.h <= 0) return r;
  float aspect = native.x / native.y;
  if (r.w / r.h > aspect) {
    float w = r.h * aspect;
    return {r.x + (r.w - w) / 2, r.y, w, r.h};
  }
  float h = r.w / aspect;
  return {r.x, r.y + (r.h - h) / 2, r.w, h};
}
}  // namespace

void Image::SetNativeSize() {
  if (sprite && transform().isRect) transform().sizeDelta = sprite->NativeSize();
}

void Image::Draw(DrawContext& ctx) {
  Rect r = LocalRectOf(transform());
  if (r.w == 0 || r.h == 0) return;
  Color c = DrawColor(ctx);
  if (c.a <= 0) return;
  const Texture* tex = sprite ? sprite->texture.get() : nullptr;
  Rect uv = sprite ? sprite->uv : Rect{0, 0, 1, 1};
  // Sliced keeps the whole rectangle even with preserveAspect set, since its borders hold their
  // size while the middle stretches.
  if (preserveAspect && sprite && type != Type::Sliced) r = FitAspect(r, sprite->NativeSize());
  switch (type) {
    case Type::Simple:
      EmitQuad(ctx, tex, r, uv, c);
      break;
    case Type::Sliced:
      DrawSliced(ctx, r, c);
      break;
    case Type::Filled:
      DrawFilled(ctx, r, uv, c);
      break;
  }
}

void Image::DrawSliced(DrawContext& ctx, Rect r, Color c) {
  const Texture* tex = sprite ? sprite->texture.get() : nullptr;
  const float* bd = sprite ? sprite->border : nullptr;
  // The texture test must come first: without a sprite bd is null, and the short circuit keeps it
  // from being read. A sprite with no border needs no mesh and goes out as one quad.
  if (!tex || tex->width <= 0 || tex->height <= 0 || (bd[0] + bd[1] + bd[2] + bd[3]) <= 0) {
    EmitQuad(ctx, tex, r, sprite ? sprite->uv : Rect{0, 0, 1, 1}, c);
    return;
  }
  Rect uv = sprite->uv;
  float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1;
  // The border is stored in texture pixels as left, bottom, right, top. Dividing by ppu gives
  // local units for the positions, while the texture coordinates below use the raw pixels.
  float L = bd[0] / ppu, B = bd[1] / ppu, R = bd[2] / ppu, T = bd[3] / ppu;
  // A rectangle smaller than its borders squeezes them rather than folding over.
  if (L + R > r.w && L + R > 0) {
    // With r.w = 30 and both borders 20 wide, s is 0.75, each becomes 15 and the middle column has
    // no width.
    float s = r.w / (L + R);
    L *= s;
    R *= s;
  }
  if (B + T > r.h && B + T > 0) {
    float s = r.h / (B + T);
    B *= s;
    T *= s;
  }
  float tw = float(tex->width), th = float(tex->height);
  const float xs[4] = {r.x, r.x + L, r.x + r.w - R, r.x + r.w};
  const float ys[4] = {r.y, r.y + B, r.y + r.h - T, r.y + r.h};
  const float us[4] = {uv.x, uv.x + bd[0] / tw, uv.x + uv.w - bd[2] / tw, uv.x + uv.w};
  // Row 0 is the bottom of the rectangle, so v starts at its high end and falls as y rises.
  const float vs[4] = {uv.y + uv.h, uv.y + uv.h - bd[1] / th, uv.y + bd[3] / th, uv.y};
  DrawVertex v[16];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      Vec3 p = ctx.toScreen.Apply({xs[i], ys[j], 0});
      v[j * 4 + i] = {p.x, p.y, us[i], vs[j], c};
    }
  // Nine cells of two triangles each take 9 * 6 = 54 indices.
  int idx[54];
  int n = 0;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      int a = j * 4 + i, b = a + 1, d = a + 4, e = a + 5;
      for (int k : {a, b, e, a, e, d}) idx[n++] = k;
    }
  ctx.list.AddMesh(tex, v, 16, idx, 54);
}

void Image::DrawFilled(DrawContext& ctx, Rect r, Rect uv, Color c) {
  float f = Clamp01(fillAmount);
  if (f <= 0) return;
  const Texture* tex = sprite ? sprite->texture.get() : nullptr;
  switch (fillMethod) {
    case FillMethod::Horizontal: {
      bool fromRight = fillOrigin == Right;
      // The texture is cut by the same fraction as the rectangle, so the picture is revealed and
      // not squeezed. At 0.25 of a 200 wide rectangle filled from the right, the part is 50 wide
      // and starts at r.x + 150.
      float w = r.w * f, uw = uv.w * f;
      Rect part{fromRight ? r.x + r.w - w : r.x, r.y, w, r.h};
      Rect puv{fromRight ? uv.x + uv.w - uw : uv.x, uv.y, uw, uv.h};
      EmitQuad(ctx, tex, part, puv, c);
      break;
    }
    case FillMethod::Vertical: {
      bool fromTop = fillOrigin == Top;
      float h = r.h * f, uh = uv.h * f;
      Rect part{r.x, fromTop ? r.y + r.h - h : r.y, r.w, h};
      // Texture rows run top-down: the bottom of the picture is at the high v.
      Rect puv{uv.x, fromTop ? uv.y : uv.y + uv.h - uh, uv.w, uh};
      EmitQuad(ctx, tex, part, puv, c);
      break;
    }
    case FillMethod::Radial360:
      DrawRadial(ctx, r, uv, c);
      break;
  }
}

void Image::DrawRadial(DrawContext& ctx, Rect r, Rect uv, Color c) {
  // A fan from the centre in the unit square [-1,1]^2 (y up): the sweep starts at the origin
  // side's midpoint and follows the square's edge, so a full fill is the whole rectangle.
  static const Vec2 kStart[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  const Texture* tex = sprite ? sprite->texture.get() : nullptr;
  // The double modulo keeps the index within 0..3 for negative origins too: -1 gives 3, the left
  // side.
  Vec2 s = kStart[((fillOrigin % 4) + 4) % 4];
  float total = Clamp01(fillAmount) * 2 * kPi;
  float sign = fillClockwise ? -1.f : 1.f;
  auto edgePoint = [&](float a) {
    float cs = std::cos(sign * a), sn = std::sin(sign * a);
    Vec2 d{s.x * cs - s.y * sn, s.x * sn + s.y * cs};
    // Dividing by the larger component pushes the direction out from the circle to the square's
    // edge, so 45 degrees lands exactly on a corner.
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return d / m;
  };
  // At most seven points: the centre, the start, four corners and the end.
  Vec2 pts[7];
  int n = 0;
  pts[n++] = {0, 0};
  pts[n++] = edgePoint(0);
  for (int k = 0; k < 4; ++k) {
    float a = (45.f + 90.f * k) * kDeg2Rad;
    // Corners the sweep has passed need their own points, or the fan would cut straight across
    // them. Half a fill sweeps 180 degrees and takes the corners at 45 and 135, giving five points
    // and three triangles.
    if (a < total) pts[n++] = edgePoint(a);
  }
  pts[n++] = edgePoint(total);
  DrawVertex v[7];
  for (int i = 0; i < n; ++i) {
    float fx = (pts[i].x + 1) / 2, fy = (pts[i].y + 1) / 2;
    Vec3 p = ctx.toScreen.Apply({r.x + fx * r.w, r.y + fy * r.h, 0});
    v[i] = {p.x, p.y, uv.x + fx * uv.w, uv.y + (1 - fy) * uv.h, c};
  }
  int idx[15];
  int ni = 0;
  for (int i = 1; i + 1 < n; ++i) {
    idx[ni++] = 0;
    idx[ni++] = i;
    idx[ni++] = i + 1;
  }
  ctx.list.AddMesh(tex, v, n, idx, ni);
}

}  // namespace engine
