#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/render/DrawList.h"
#include "platform/sdl/CopyCache.h"
#include "platform/sdl/Fonts.h"
#include "platform/sdl/TextCache.h"

namespace platform {

// Draws an engine DrawList with an SDL_Renderer: the window's accelerated one or the
// headless software one. Textures are uploaded on first use and again when their version
// changes; consecutive triangles of one texture go out in a single geometry call.
class Renderer {
 public:
  explicit Renderer(SDL_Renderer* r);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears with the list's clear colour and draws every command, back to front.
  void Draw(const engine::DrawList& list);
  // Draws commands [firstCmd, endCmd) over what the target holds, clearing it first if asked.
  // A frame drawn in parts passes `endsFrame` false to all but its last part, so caches age by
  // frames, not by parts.
  void Draw(const engine::DrawList& list, size_t firstCmd, size_t endCmd, bool clear, bool endsFrame = true);

  struct Stats {
    uint64_t batches = 0;          // runs of triangles of one texture, each sent as one call (or,
                                   // on the software renderer, as one copy per rectangle)
    uint64_t sdlCalls = 0;         // drawing calls made to SDL
    uint64_t textureUploads = 0;   // engine textures sent to the renderer (first time or new version)
    uint64_t labelsDrawn = 0;
  };
  const Stats& stats() const { return _stats; }
  FontRegistry& fonts() { return _fonts; }
  TextCache& text() { return _text; }
  CopyCache& copies() { return _copies; }  // software only: stretched and tinted copies made once
  SDL_Renderer* sdl() const { return _r; }

  // The texture of an engine texture on this renderer, uploading it when needed; null when
  // it has no pixels.
  SDL_Texture* Prepare(const engine::Texture& t);
  // Drops every upload of this renderer (the engine textures upload again on next use).
  void ForgetTextures();
  // Uploads not drawn in the last `idleFrames` frames are dropped (and upload again when
  // drawn), so a scene that was left gives back its pictures' copies on the renderer; every
  // kIdleUploadFrames frames Draw does this, and drops the labels not drawn as long. Returns
  // how many uploads were dropped.
  static constexpr uint64_t kIdleUploadFrames = 180;
  size_t DropIdleUploads(uint64_t idleFrames);
  // Uploads, labels and copies the last frame did not draw go: for a surface that draws only
  // now and then (headless screenshots), after the first frame of a new scene.
  void DropWhatTheLastFrameDidNotDraw();
  size_t uploads() const { return _backends.size(); }
  // What a composed still part shows is on screen every frame the composition is copied, though
  // not drawn: while holding, the uploads, labels and copies drawn are held, and count as drawn
  // until the hold is released or another begins.
  void BeginHold();
  void EndHoldDrawing();
  void ReleaseHold();

  // One drawing call this renderer made to SDL, kept for the benchmarks: their bare loop
  // sends a frame's calls again, with nothing of the engine in between.
  struct SdlCall {
    enum class Kind { Clear, Copy, CopyEx, Fill, Geometry } kind = Kind::Clear;
    SDL_Texture* texture = nullptr;  // Copy, CopyEx, Geometry (may be null: untextured)
    SDL_Rect src{};                  // CopyEx
    SDL_FRect dst{};                 // Copy, CopyEx, Fill
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_Color color{};               // Clear, Fill; CopyEx's colour and alpha modulation
    std::vector<SDL_Vertex> vertices;  // Geometry: the vertices its indices use, renumbered
    std::vector<int> indices;
  };
  // Where a text command's label lands on the output: the label, its four corners (top-left,
  // top-right, bottom-right, bottom-left) and those of the glyphs' block inside its clear
  // border; false when the command draws nothing.
  struct PlacedText {
    const TextLabel* label = nullptr;
    SDL_FPoint quad[4]{}, block[4]{};
  };
  bool PlaceText(const engine::DrawCmd& cmd, PlacedText& out);
  // While set, Draw leaves the texts out: what lies under them, for measuring their contrast.
  void SkipTexts(bool skip) { _skipTexts = skip; }

  // While set, Draw appends every drawing call it makes to SDL here (off by default).
  void RecordCallsInto(std::vector<SdlCall>* calls) { _record = calls; }

 private:
  struct Backend;
  static void ReleaseBackend(void* p);
  void Destroy(Backend* b);
  void Append(const engine::DrawList& list, int first, int count);
  bool AxisAlignedQuad(const int* sixIndices, int corners[4]) const;
  void Flush(const engine::DrawList& list);
  void Geometry(const int* idx, int count);
  void FlushSoftware(const int* idx, int count);
  bool CopyableQuad(const int* q, int tw, int th, SDL_FRect& dst, SDL_Rect& src, SDL_RendererFlip& flip,
                    SDL_Color& col) const;
  void DrawText(const engine::DrawCmd& cmd);
  void RecordGeometry(SDL_Texture* tex, const SDL_Vertex* verts, const int* idx, int count);

  SDL_Renderer* _r;
  FontRegistry _fonts;
  TextCache _text;
  CopyCache _copies;
  Stats _stats;
  std::unordered_set<Backend*> _backends;
  uint32_t _format = SDL_PIXELFORMAT_RGBA32;  // of uploaded engine textures
  bool _software = false;
  std::vector<uint32_t> _convert;
  // Scratch reused every frame, so that a steady frame allocates nothing.
  std::vector<SDL_Vertex> _verts;
  std::vector<int> _batch;
  SDL_Texture* _batchTex = nullptr;
  const engine::Texture* _batchSource = nullptr;  // the engine texture of _batchTex, and its upload
  uint64_t _batchSerial = 0;
  uint64_t _frame = 0, _lastSweep = 0;
  uint64_t _hold = 0, _holds = 0;  // the hold now (0: none), and how many there were
  bool _holding = false;  // frames drawn; the frame of the last idle sweep
  bool _unitScale = true;  // output pixels are list pixels (no renderer scale)
  int _batchFirst = -1, _batchCount = 0;  // a run of the list's own indices, while contiguous
  std::vector<SdlCall>* _record = nullptr;
  bool _skipTexts = false;
};

}  // namespace platform
