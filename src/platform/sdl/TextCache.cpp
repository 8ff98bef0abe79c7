/*
 * Turns text draw commands into textures and keeps them for reuse. A lookup builds a key from the
 * command, finds a match through a hash index and moves it to the front of a list ordered by last
 * use. On a miss the markup is parsed into runs, laid out in lines, drawn on a surface with
 * outlines below fills, and uploaded. Limits on entries and bytes then drop labels from the back
 * of the list. The index holds iterators into the list, so the two must change together.
 */
#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "engine/Log.h"
#include "platform/sdl/RichText.h"

namespace platform {
namespace {

// These start at bit 4 because the lower four bits of the key's flags hold the two alignments, two
// bits each.
constexpr uint32_t kWrap = 1u << 4, kBestFit = 1u << 5, kTinted = 1u << 6;
constexpr int kMinFitPx = 4;  // best fit never shrinks text below this

uint8_t To8(float v) { return uint8_t(std::lround(engine::Clamp01(v) * 255.f)); }
uint32_t Pack(engine::Color c) { return uint32_t(To8(c.r)) << 24 | uint32_t(To8(c.g)) << 16 | uint32_t(To8(c.b)) << 8 | To8(c.a); }

// Matches just the start of a tag, so "<colorful>" counts as well. Such a false hit only costs the
// label its shared, tintable texture; missing a real colour tag would let the tint spoil its
// colour.
bool HasColorTag(std::string_view s) {
  static constexpr std::string_view tag = "<color";
  for (size_t i = 0; i + tag.size() <= s.size(); ++i) {
    size_t k = 0;
    while (k < tag.size() && std::tolower(static_cast<unsigned char>(s[i + k])) == tag[k]) ++k;
    if (k == tag.size()) return true;
  }
  return false;
}

// A stretch of one line drawn from a single run; x counts from the start of the line.
struct Piece {
  int run;
  std::string text;
  int x = 0, w = 0, ascent = 0;
};
struct Line {
  std::vector<Piece> pieces;
  int width = 0, ascent = 0, height = 0;
};
struct Layout {
  std::vector<Line> lines;
  int width = 0, height = 0;
};

// The font of each run: "<b>" takes the family's own bold face when there is one, else the
// synthetic bold of the regular face.
struct RunFace {
  std::string family;
  int style = 0;
};

// Breaks runs into lines at a given scale, and can be asked again at other scales, which best fit
// relies on. It keeps references to the fonts and runs and a view of the family name, so all three
// must outlive it.
class Layouter {
 public:
  Layouter(FontRegistry& fonts, const std::vector<TextRun>& runs, std::string_view family, float fontSize)
      : _fonts(fonts), _runs(runs), _family(family), _fontSize(fontSize) {
    for (const TextRun& r : runs) _faces.push_back(FaceOf(r));
  }

  // Sizes are rounded to whole pixels and kept at 1 or more: a run of size 30 at 1.5 pixels per
  // unit asks for a 45 pixel font.
  TTF_Font* Font(int run, float pxPerUnit, int outline = 0) {
    const TextRun& r = _runs[size_t(run)];
    return _fonts.Get(_faces[size_t(run)].family, std::max(1, int(std::lround(r.size * pxPerUnit))),
                      _faces[size_t(run)].style, outline);
  }

  int Measure(int run, float pxPerUnit, const std::string& s) {
    TTF_Font* f = Font(run, pxPerUnit);
    int w = 0, h = 0;
    if (f && !s.empty()) TTF_SizeUTF8(f, s.c_str(), &w, &h);
    return w;
  }

  // Greedy word wrap at spaces and explicit newlines; a word wider than the line stays whole.
  Layout Run(float pxPerUnit, int wrapWidth) {
    struct Seg {
      enum Type { Word, Space, Newline } type;
      int run;
      size_t b, e;
    };
    // The text is first cut into words, stretches of blanks and single newlines. A segment never
    // crosses runs, so a word with a tag inside it becomes several Word segments in a row.
    std::vector<Seg> segs;
    for (int r = 0; r < int(_runs.size()); ++r) {
      const std::string& t = _runs[size_t(r)].text;
      for (size_t i = 0; i < t.size();) {
        char c = t[i];
        Seg::Type type = c == '\n' ? Seg::Newline : (c == ' ' || c == '\t') ? Seg::Space : Seg::Word;
        size_t j = i + 1;
        if (type != Seg::Newline)
          while (j < t.size() && t[j] != '\n' && ((t[j] == ' ' || t[j] == '\t') == (type == Seg::Space))) ++j;
        segs.push_back({type, r, i, j});
        i = j;
      }
    }

    Layout out;
    std::vector<Seg> line, pending;
    int lineW = 0, pendingW = 0;
    bool wrapped = false;
    auto finish = [&](int emptyRun) {
      Line l;
      for (const Seg& s : line) {
        const std::string& t = _runs[size_t(s.run)].text;
        // Neighbouring segments of one run are joined and drawn as one piece. The width is then
        // measured on the joined text, as the sum of its parts may differ through kerning or
        // rounding.
        if (l.pieces.empty() || l.pieces.back().run != s.run) l.pieces.push_back({s.run, {}});
        l.pieces.back().text.append(t, s.b, s.e - s.b);
      }
      for (Piece& p : l.pieces) {
        p.x = l.width;
        p.w = Measure(p.run, pxPerUnit, p.text);
        l.width += p.w;
        if (TTF_Font* f = Font(p.run, pxPerUnit)) {
          p.ascent = TTF_FontAscent(f);
          l.ascent = std::max(l.ascent, p.ascent);
          l.height = std::max(l.height, TTF_FontLineSkip(f));
        }
      }
      // An empty line still takes up the height of a font, here that of the run that ended it.
      if (l.pieces.empty())
        if (TTF_Font* f = Font(emptyRun, pxPerUnit)) l.height = TTF_FontLineSkip(f), l.ascent = TTF_FontAscent(f);
      out.width = std::max(out.width, l.width);
      out.height += l.height;
      out.lines.push_back(std::move(l));
      line.clear();
      pending.clear();
      lineW = pendingW = 0;
    };

    for (size_t i = 0; i < segs.size();) {
      const Seg& s = segs[i];
      if (s.type == Seg::Newline) {
        finish(s.run);
        wrapped = false;
        ++i;
      } else if (s.type == Seg::Space) {
        if (!(line.empty() && wrapped)) {
          // Blanks wait here until a word follows. Those before a wrap or a newline are dropped
          // and do not widen the line, while blanks that open a paragraph are kept.
          pending.push_back(s);
          pendingW += Measure(s.run, pxPerUnit, _runs[size_t(s.run)].text.substr(s.b, s.e - s.b));
        }
        ++i;
      } else {
        // All Word segments in a row are measured and placed as one word, so "he<b>llo</b>" cannot
        // break at the tag.
        size_t j = i;
        int wordW = 0;
        for (; j < segs.size() && segs[j].type == Seg::Word; ++j)
          wordW += Measure(segs[j].run, pxPerUnit, _runs[size_t(segs[j].run)].text.substr(segs[j].b, segs[j].e - segs[j].b));
        // The test for an empty line lets an overlong word stand on a line of its own; without it,
        // such a word would leave an empty line above it.
        if (wrapWidth > 0 && !line.empty() && lineW + pendingW + wordW > wrapWidth) {
          finish(s.run);
          wrapped = true;
        }
        line.insert(line.end(), pending.begin(), pending.end());
        lineW += pendingW + wordW;
        pending.clear();
        pendingW = 0;
        line.insert(line.end(), segs.begin() + long(i), segs.begin() + long(j));
        i = j;
      }
    }
    // Closes the last line. A trailing newline counts as opening one more, so "a\n" has two lines.
    if (!line.empty() || out.lines.empty() || !pending.empty() || (!segs.empty() && segs.back().type == Seg::Newline))
      finish(_runs.empty() ? 0 : int(_runs.size()) - 1);
    return out;
  }

 private:
  RunFace FaceOf(const TextRun& r) {
    RunFace f{std::string(_family), r.italic ? TTF_STYLE_ITALIC : 0};
    if (!r.bold) return f;
    std::string_view fam = _family;
    if (fam.ends_with("-Bold")) return f;
    // For "Foo-Regular" this tries "Foo-Regular-Bold" and then "Foo-Bold". Italic stays a
    // synthetic style, also on a real bold face.
    std::string candidates[2] = {std::string(fam) + "-Bold", {}};
    if (auto dash = fam.rfind('-'); dash != std::string_view::npos)
      candidates[1] = std::string(fam.substr(0, dash)) + "-Bold";
    for (auto& c : candidates)
      if (!c.empty() && _fonts.Knows(c)) {
        f.family = c;
        return f;
      }
    f.style |= TTF_STYLE_BOLD;
    return f;
  }

  FontRegistry& _fonts;
  const std::vector<TextRun>& _runs;
  std::string_view _family;
  float _fontSize;
  std::vector<RunFace> _faces;
};

// Straight-alpha "over" of a glyph surface (ARGB8888) into the label's pixels, with the
// surface's alpha scaled by `alpha` (0..255).
void Over(SDL_Surface* dst, SDL_Surface* src, int dx, int dy, uint32_t alpha) {
  for (int y = 0; y < src->h; ++y) {
    int ty = dy + y;
    if (ty < 0 || ty >= dst->h) continue;
    auto* s = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) + y * src->pitch);
    auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + ty * dst->pitch);
    for (int x = 0; x < src->w; ++x) {
      int tx = dx + x;
      if (tx < 0 || tx >= dst->w) continue;
      uint32_t sp = s[x];
      // Rounded to the nearest step. Skipping zero also keeps `oa` above zero for the division
      // below.
      uint32_t sa = ((sp >> 24) * alpha + 127) / 255;
      if (!sa) continue;
      uint32_t dp = d[tx];
      uint32_t da = dp >> 24;
      // A source alpha of 128 over an opaque pixel leaves the old one a weight of 127, and `oa` is
      // 255. Over an empty pixel the weight is 0, so the source colour is stored unchanged.
      uint32_t dw = da * (255 - sa) / 255;  // what shows of the old pixel
      uint32_t oa = sa + dw;
      auto ch = [&](int shift) {
        return ((((sp >> shift) & 255) * sa + ((dp >> shift) & 255) * dw + oa / 2) / oa) & 255;
      };
      d[tx] = oa << 24 | ch(16) << 16 | ch(8) << 8 | ch(0);
    }
  }
}

// The result is negative when the text is larger than its box: 140 in a room of 100 gives -20
// centred, an equal overhang on both sides, and -40 at the end.
int AlignOffset(int room, int used, int mode) {  // 0 start, 1 centre, 2 end
  return mode == 0 ? 0 : mode == 1 ? (room - used) / 2 : room - used;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontRegistry& fonts, size_t maxEntries, size_t maxBytes)
    : _renderer(renderer), _fonts(fonts), _maxEntries(std::max<size_t>(1, maxEntries)), _maxBytes(maxBytes) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) _maxTexW = info.max_texture_width, _maxTexH = info.max_texture_height;
}

TextCache::~TextCache() { Clear(); }

void TextCache::Clear() {
  for (Entry& e : _lru)
    if (e.label.texture) SDL_DestroyTexture(e.label.texture);
  _lru.clear();
  _index.clear();
  _bytes = 0;
}

void TextCache::SetBakeColour(bool bake) {
  // Changing the mode destroys every texture, so label pointers obtained earlier are dead
  // afterwards.
  if (bake != _bake) Clear();
  _bake = bake;
}

void TextCache::SetLimits(size_t maxEntries, size_t maxBytes) {
  _maxEntries = std::max<size_t>(1, maxEntries);
  _maxBytes = maxBytes;
  Trim();
}

void TextCache::Trim() {
  // The newest entry stays even when it alone is over the byte cap: it is being drawn.
  while (_lru.size() > 1 && (_lru.size() > _maxEntries || _bytes > _maxBytes)) DropOldest();
}

void TextCache::DropOldest() { Erase(std::prev(_lru.end())); }

// Different keys can share a hash, so the index entry is found by comparing iterators. It has to
// go before the list node, while that iterator is still valid. Returns the entry after the erased
// one, so a caller can walk on.
std::list<TextCache::Entry>::iterator TextCache::Erase(std::list<Entry>::iterator e) {
  auto [b, end] = _index.equal_range(e->hash);
  for (auto it = b; it != end; ++it)
    if (it->second == e) {
      _index.erase(it);
      break;
    }
  if (e->label.texture) SDL_DestroyTexture(e->label.texture);
  _bytes -= e->bytes;
  return _lru.erase(e);
}

size_t TextCache::DropNotDrawnFor(uint64_t frames) {
  // Most recently used first: the ones not drawn lately are all at the back (held ones among
  // them stay).
  size_t dropped = 0;
  for (auto it = _lru.end(); it != _lru.begin();) {
    --it;
    // Get stamps a label whenever it moves it to the front, so all entries further forward are at
    // least as recent and the walk can stop. With `frames` 60 at frame 100, a label last used at
    // 40 stays and one from 39 goes.
    if (_frame - it->lastUsed <= frames) break;
    if (Held(*it)) continue;
    it = Erase(it);
    ++dropped;
  }
  return dropped;
}

uint64_t TextCache::Hash(const KeyView& k) {
  uint64_t h = std::hash<std::string_view>{}(k.text);
  auto mix = [&](uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::hash<std::string_view>{}(k.font));
  // Going through uint32_t stops a negative int from spreading its sign over the upper half.
  mix(uint64_t(uint32_t(k.px)) << 32 | uint32_t(k.outlinePx));
  mix(uint64_t(uint32_t(k.boxW)) << 32 | uint32_t(k.boxH));
  mix(uint64_t(k.color) << 32 | k.outlineColor);
  mix(k.flags);
  return h;
}

// A hash match is only a hint; this full comparison decides. The numbers come first, as they are
// cheaper to compare than the strings.
bool TextCache::Same(const Key& a, const KeyView& b) {
  return a.px == b.px && a.boxW == b.boxW && a.boxH == b.boxH && a.outlinePx == b.outlinePx && a.color == b.color &&
         a.outlineColor == b.outlineColor && a.flags == b.flags && a.text == b.text && a.font == b.font;
}

// Returns the label for a command at `px` pixels, rendering it on a miss, or null when there is
// nothing to draw. The pointer leads into a list node and lasts until that entry is dropped, which
// a later miss can do through Trim.
const TextLabel* TextCache::Get(const engine::DrawCmd& cmd, int px) {
  if (cmd.text.empty() || px <= 0 || cmd.fontSize <= 0) return nullptr;
  float f = float(px) / cmd.fontSize;  // layout pixels per local unit
  // A visible outline is at least one pixel wide, so that rounding at small sizes does not make it
  // vanish.
  int outlinePx = cmd.outline.a > 0 && cmd.outlineWidth > 0 ? std::max(1, int(std::lround(cmd.outlineWidth * f))) : 0;
  // One white texture can serve a label in any colour, but only when every pixel takes that one
  // colour. An outline or a colour tag rules that out, and the colours are then drawn into the
  // texture.
  bool tinted = !_bake && outlinePx == 0 && !HasColorTag(cmd.text);
  engine::Color baked = cmd.color;
  // The command's alpha is left out of the texture, so a label that fades keeps matching the same
  // entry.
  baked.a = 1;
  KeyView k{cmd.font,
            cmd.text,
            px,
            std::max(0, int(std::lround(cmd.box.w * f))),
            std::max(0, int(std::lround(cmd.box.h * f))),
            outlinePx,
            tinted ? 0u : Pack(baked),
            outlinePx ? Pack(cmd.outline) : 0u,
            uint32_t(cmd.alignH) | uint32_t(cmd.alignV) << 2 | (cmd.wrap ? kWrap : 0) | (cmd.bestFit ? kBestFit : 0) |
                (tinted ? kTinted : 0)};
  uint64_t h = Hash(k);
  auto [b, end] = _index.equal_range(h);
  for (auto it = b; it != end; ++it) {
    if (Same(it->second->key, k)) {
      // Splicing relinks the node without moving it in memory, so the iterator in the index stays
      // valid.
      if (it->second != _lru.begin()) _lru.splice(_lru.begin(), _lru, it->second);
      _lru.front().lastUsed = _frame;
      if (_holding) _lru.front().hold = _hold;
      return _lru.front().label.texture ? &_lru.front().label : nullptr;
    }
  }

  Entry e;
  e.key = Key{std::string(k.font), std::string(k.text), k.px, k.boxW, k.boxH, k.outlinePx, k.color, k.outlineColor, k.flags};
  e.hash = h;
  e.lastUsed = _frame;
  if (_holding) e.hold = _hold;
  ++_renders;
  // A failed render is stored too, with no texture and zero bytes. The same label then returns
  // null from the cache instead of being tried, and perhaps logged, again each frame.
  if (Render(cmd, k, e.label)) e.bytes = size_t(e.label.width) * size_t(e.label.height) * 4;
  _bytes += e.bytes;
  _lru.push_front(std::move(e));
  _index.emplace(h, _lru.begin());
  Trim();
  return _lru.front().label.texture ? &_lru.front().label : nullptr;
}

bool TextCache::Render(const engine::DrawCmd& cmd, const KeyView& k, TextLabel& out) {
  bool tinted = (k.flags & kTinted) != 0;
  engine::Color base = tinted ? engine::Color::white() : cmd.color;
  base.a = 1;
  std::vector<TextRun> runs = ParseRichText(cmd.text, base, cmd.fontSize);
  // Text made of tags alone has no runs, and the layout below needs at least one.
  if (runs.empty()) return false;
  Layouter lay(_fonts, runs, cmd.font, cmd.fontSize);

  auto layoutAt = [&](int px) { return lay.Run(float(px) / cmd.fontSize, cmd.wrap ? k.boxW : 0); };
  auto fits = [&](const Layout& l) {
    // One pixel of slack, as box and text sizes are rounded separately. A side of 0 sets no limit.
    return (k.boxW <= 0 || l.width <= k.boxW + 1) && (k.boxH <= 0 || l.height <= k.boxH + 1);
  };
  int px = k.px;
  Layout layout = layoutAt(px);
  if (cmd.bestFit && !fits(layout) && px > kMinFitPx) {
    // Largest size that fits, by halving the range of sizes below the asked one.
    int lo = kMinFitPx, hi = px - 1;
    // The smallest size is taken without a test, as the fallback when nothing fits. For an asked
    // size of 20 the search covers 5 to 19 and tries 12 first; if that fits it goes on with 13 to
    // 19, otherwise with 5 to 11.
    Layout best = layoutAt(lo);
    int bestPx = lo;
    ++lo;
    while (lo <= hi) {
      int mid = (lo + hi) / 2;
      Layout l = layoutAt(mid);
      if (fits(l)) {
        best = std::move(l), bestPx = mid;
        lo = mid + 1;
      } else {
        hi = mid - 1;
      }
    }
    layout = std::move(best);
    px = bestPx;
  }
  // Text of nothing but blanks or newlines has height but no width, and ends here.
  if (layout.width <= 0 || layout.height <= 0) return false;
  float pxPerUnit = float(px) / cmd.fontSize;

  int pad = 1 + k.outlinePx;  // a clear border keeps linear filtering from smearing the edge
  int w = layout.width + 2 * pad, h = layout.height + 2 * pad;
  if ((_maxTexW > 0 && w > _maxTexW) || (_maxTexH > 0 && h > _maxTexH)) {
    engine::Log::Error("text: label of " + std::to_string(w) + "x" + std::to_string(h) +
                       " pixels is larger than the renderer allows; not drawn");
    return false;
  }
  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surf) return false;
  // Starts fully transparent, so the first glyph over a pixel keeps its exact colour.
  std::memset(surf->pixels, 0, size_t(surf->pitch) * size_t(h));

  int blockX = AlignOffset(k.boxW, layout.width, int(cmd.alignH));
  int blockY = AlignOffset(k.boxH, layout.height, int(cmd.alignV));
  // Outlines of every piece first, so that no outline covers a neighbour's fill.
  for (int pass = k.outlinePx ? 0 : 1; pass < 2; ++pass) {
    int lineTop = 0;
    for (const Line& line : layout.lines) {
      // Each line is aligned within the text block here; the block's own place in the box goes
      // into the label's x and y at the end.
      int lineX = AlignOffset(layout.width, line.width, int(cmd.alignH));
      for (const Piece& p : line.pieces) {
        TTF_Font* font = lay.Font(p.run, pxPerUnit, pass == 0 ? k.outlinePx : 0);
        if (!font || p.text.empty()) continue;
        const TextRun& run = runs[size_t(p.run)];
        engine::Color c = pass == 0 ? cmd.outline : run.color;
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, p.text.c_str(), SDL_Color{To8(c.r), To8(c.g), To8(c.b), 255});
        if (!glyphs) continue;
        // Over reads 32-bit ARGB pixels, so other formats are converted. When no conversion was
        // needed, `conv` is `glyphs` itself and must be freed only once.
        SDL_Surface* conv = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? glyphs
                                : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
        if (conv) {
          // Pieces of a line share a baseline: beside an ascent of 30, a piece with an ascent of
          // 18 is placed 12 pixels lower.
          int x = pad + lineX + p.x, y = pad + lineTop + line.ascent - p.ascent;
          if (pass == 0) {
            // The outlined face grows by the outline on every side; centre it on the fill.
            int fw = 0, fh = 0;
            if (TTF_Font* fill = lay.Font(p.run, pxPerUnit)) TTF_SizeUTF8(fill, p.text.c_str(), &fw, &fh);
            // With an outline of 2 the surface is 4 wider than the fill, so it moves left by 2,
            // which the border of 3 has room for.
            x -= (conv->w - fw) / 2;
            y -= (conv->h - fh) / 2;
          }
          // Colour goes in through the glyph rendering and alpha here, so a tag's or outline's
          // transparency ends up in the texture.
          Over(surf, conv, x, y, To8(c.a));
          if (conv != glyphs) SDL_FreeSurface(conv);
        }
        SDL_FreeSurface(glyphs);
      }
      lineTop += line.height;
    }
  }

  out.texture = SDL_CreateTextureFromSurface(_renderer, surf);
  SDL_FreeSurface(surf);
  if (!out.texture) {
    engine::Log::Error(std::string("text: cannot make a texture: ") + SDL_GetError());
    return false;
  }
  SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
  out.width = w;
  out.height = h;
  // The border is taken off the position, so the text itself and not its clear edge lines up with
  // the box.
  out.x = float(blockX - pad);
  out.y = float(blockY - pad);
  // The size really used, which best fit may have made smaller than the one asked for.
  out.px = px;
  out.pad = pad;
  out.tinted = tinted;
  return true;
}

}  // namespace platform
