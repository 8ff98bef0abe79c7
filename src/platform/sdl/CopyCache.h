#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Assets.h"

namespace platform {

// For SDL's software renderer: pictures copied stretched, tinted or flipped, made once at
// their size on screen and kept. SDL stretches and tints a copy on every frame through
// temporary surfaces and its slowest blending loop; a ready copy goes out as a plain
// one-to-one blit (a plain copy when it has no transparent pixel). Copies unused for a
// while are dropped, and the least recently used go first once their pixels pass the byte
// budget, so a picture that animates its size costs a bounded amount of memory.
class CopyCache {
 public:
  explicit CopyCache(SDL_Renderer* r, size_t maxBytes = 64u << 20, int keepFrames = 30);
  ~CopyCache();
  CopyCache(const CopyCache&) = delete;
  CopyCache& operator=(const CopyCache&) = delete;

  // `src` of the engine texture (its uploaded `source`, which changes with its version or
  // size), linearly stretched to w x h, multiplied by `color` and flipped: the texture to
  // blit one to one. Null when it cannot be made.
  SDL_Texture* Get(const engine::Texture& t, uint64_t source, const SDL_Rect& src, int w, int h, SDL_Color color,
                   SDL_RendererFlip flip);
  // A w x h rectangle of one colour, blended like a texture copy: SDL's blended rectangle
  // fill works pixel by pixel through its slowest path.
  SDL_Texture* GetSolid(int w, int h, SDL_Color color);
  // Once per frame drawn: ages the copies and drops old and over-budget ones.
  void EndFrame();
  void Forget(uint64_t source);  // the upload is gone
  // Drops the copies not used in the last `frames` frames; returns how many.
  size_t DropNotUsedFor(uint64_t frames);
  void Clear();
  // While holding, the copies used are held: they do not age until the hold is released or
  // another begins (they are on screen inside a composed still part).
  void BeginHold() { _hold = ++_holds, _holding = true; }
  void EndHoldDrawing() { _holding = false; }
  void ReleaseHold() { _hold = 0, _holding = false; }
  void SetLimits(size_t maxBytes, int keepFrames);

  size_t size() const { return _map.size(); }
  size_t bytes() const { return _bytes; }
  uint64_t bakes() const { return _bakes; }  // copies made (misses)

 private:
  struct Key {
    uint64_t source, version;
    int x, y, sw, sh, w, h;
    uint32_t color;
    int flip;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Entry {
    SDL_Texture* tex = nullptr;
    size_t bytes = 0;
    uint64_t lastUsed = 0;
    uint64_t hold = 0;  // the hold it was last used under
  };
  bool Held(const Entry& e) const { return _hold != 0 && e.hold == _hold; }
  SDL_Texture* Find(const Key& k);
  SDL_Texture* Keep(const Key& k, SDL_Texture* tex);
  SDL_Texture* Upload(int w, int h, bool opaque, uint32_t format);  // from _out
  SDL_Texture* Bake(const engine::Texture& t, const SDL_Rect& src, int w, int h, SDL_Color color,
                    SDL_RendererFlip flip);
  void Drop(std::unordered_map<Key, Entry, KeyHash>::iterator it);

  SDL_Renderer* _r;
  size_t _maxBytes;
  int _keepFrames;
  size_t _bytes = 0;
  uint64_t _bakes = 0;
  uint64_t _frame = 1;
  uint64_t _hold = 0, _holds = 0;
  bool _holding = false;
  std::unordered_map<Key, Entry, KeyHash> _map;
  std::vector<uint32_t> _stretched, _out;  // scratch of the last copy made
};

}  // namespace platform
