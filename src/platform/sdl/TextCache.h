#pragma once
#include <SDL.h>

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/DrawList.h"
#include "platform/sdl/Fonts.h"

namespace platform {

// A label laid out and drawn into one texture. Positions are layout pixels: the label's
// pixels at the size it was rendered, measured from the box's top-left corner, y down.
struct TextLabel {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // texture size
  float x = 0, y = 0;         // texture's top-left corner
  bool tinted = false;        // white glyphs: the label's colour is applied when drawing
  int px = 0;                 // pixels per em it was rendered at (smaller than asked after a best fit)
  int pad = 0;                // clear border around the glyphs' block, on every side
};

// Rendered labels, least recently used dropped first once there are more than `maxEntries`
// or their pixels pass `maxBytes`, so a label whose text changes every frame (a countdown)
// costs a bounded amount of memory.
class TextCache {
 public:
  TextCache(SDL_Renderer* renderer, FontRegistry& fonts, size_t maxEntries = 256, size_t maxBytes = 32u << 20);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The label of a text command rendered at `px` pixels per em; null when there is nothing
  // to draw. Valid until the next Get.
  const TextLabel* Get(const engine::DrawCmd& cmd, int px);
  void Clear();

  size_t size() const { return _lru.size(); }
  size_t bytes() const { return _bytes; }
  uint64_t renders() const { return _renders; }  // labels rendered (cache misses)
  void SetLimits(size_t maxEntries, size_t maxBytes);
  // Once per frame drawn; labels remember the last frame that drew them.
  void EndFrame() { ++_frame; }
  // While holding, the labels drawn are held: they count as drawn every frame until the hold
  // is released or another begins (they are on screen inside a composed still part).
  void BeginHold() { _hold = ++_holds, _holding = true; }
  void EndHoldDrawing() { _holding = false; }
  void ReleaseHold() { _hold = 0, _holding = false; }
  // Drops the labels not drawn in the last `frames` frames (those of a scene that was left, a
  // text that changed); returns how many.
  size_t DropNotDrawnFor(uint64_t frames);
  // Labels are normally rendered white and coloured when drawn, so a colour change costs
  // nothing. A software renderer blends coloured textures far slower than plain ones, so
  // there the colour goes into the label's pixels (and a new colour renders anew).
  void SetBakeColour(bool bake);
  bool bakeColour() const { return _bake; }

 private:
  struct Key {
    std::string font, text;
    int px = 0, boxW = 0, boxH = 0, outlinePx = 0;
    uint32_t color = 0, outlineColor = 0;
    uint32_t flags = 0;
  };
  struct KeyView {
    std::string_view font, text;
    int px, boxW, boxH, outlinePx;
    uint32_t color, outlineColor, flags;
  };
  struct Entry {
    Key key;
    uint64_t hash;
    TextLabel label;
    size_t bytes = 0;
    uint64_t lastUsed = 0;  // the frame that last drew it
    uint64_t hold = 0;      // the hold it was last drawn under
  };
  bool Held(const Entry& e) const { return _hold != 0 && e.hold == _hold; }
  static uint64_t Hash(const KeyView& k);
  static bool Same(const Key& a, const KeyView& b);
  bool Render(const engine::DrawCmd& cmd, const KeyView& k, TextLabel& out);
  void Trim();
  void DropOldest();
  std::list<Entry>::iterator Erase(std::list<Entry>::iterator e);

  SDL_Renderer* _renderer;
  FontRegistry& _fonts;
  size_t _maxEntries, _maxBytes;
  size_t _bytes = 0;
  uint64_t _renders = 0;
  uint64_t _frame = 0;
  uint64_t _hold = 0, _holds = 0;
  bool _holding = false;
  int _maxTexW = 0, _maxTexH = 0;
  bool _bake = false;
  std::list<Entry> _lru;  // most recently used first
  std::unordered_multimap<uint64_t, std::list<Entry>::iterator> _index;
};

}  // namespace platform
