#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class GameObject;

// Pixels in memory, RGBA8 premultiplied-free, row-major, top row first. The platform uploads
// it to the GPU on first draw and again whenever `version` changes.
//
// A texture may be made before its pixels (Defer): its size is known, its drawing waits until
// someone needs the pixels. Readers of `pixels` call Realize() first (the renderer does), and
// the frame loop realizes the waiting ones a few at a time once the first frame is up, so a
// start does not pay for pictures that are not on its screen.
struct Texture {
  // Tells textures apart for as long as the program runs, also one made where a freed one was
  // (the frame-change check compares pictures by this and `version`). A copy is a new texture.
  struct Id {
    uint64_t value = Next();
    Id() = default;
    Id(const Id&) : value(Next()) {}
    Id& operator=(const Id&) { return *this; }
    // Web pictures are made on the request worker, hence atomic. Inline, so every reader of
    // pictures (the fuzz targets' small links too) has it without the asset table.
    static uint64_t Next() {
      static std::atomic<uint64_t> next{1};
      return next.fetch_add(1, std::memory_order_relaxed);
    }
  };

  std::string name;
  Id id;
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xAABBGGRR in memory order R,G,B,A
  uint32_t version = 1;
  mutable void* backend = nullptr;          // the platform's texture, owned by the platform
  mutable uint32_t backendVersion = 0;
  mutable std::function<void(void*)> releaseBackend;
  ~Texture() {
    if (backend && releaseBackend) releaseBackend(backend);
  }

  using Maker = std::function<void(Texture&)>;
  // Leaves the pixels to `make` (which fills `pixels`, and may correct the size), run on the
  // first Realize. Main thread only, like the rest of the pictures.
  static void Defer(const std::shared_ptr<Texture>& t, Maker make);
  // Runs the pending maker, if any; afterwards `pixels` holds the picture.
  void Realize() const {
    if (_maker) RunMaker();
  }
  bool Realized() const { return !_maker; }
  // Realizes waiting textures, oldest first, until `budgetSeconds` have gone (at least one
  // when any waits). Returns how many still wait.
  static size_t RealizeDeferred(double budgetSeconds);
  // Lets go of the pixels, and of the platform's upload, of a picture made through Defer: the
  // next Realize draws it again. Returns the bytes let go (0 when there is nothing to let go,
  // or the picture could not be drawn again).
  size_t Unrealize();
  // Where the platform's upload is all that is drawn from (a GPU keeps its own copy), the
  // pixels of a picture made through Defer are let go once uploaded: the next Realize draws
  // them again, which only a new upload needs. Returns the bytes let go.
  size_t KeepOnlyUpload() const;
  bool onlyUploaded() const { return _onlyUploaded; }

 private:
  void RunMaker() const;
  mutable Maker _maker;
  Maker _remake;  // Defer's maker, kept to draw the picture again after Unrealize
  mutable bool _queued = false;  // in the queue of pictures drawn between frames
  mutable bool _onlyUploaded = false;  // pixels let go while the upload holds the picture
  static void Queue(const std::shared_ptr<Texture>& t);  // once, however often asked
  friend class Assets;
};

// A picture: a texture or a part of it. Its name is the item's identity in the game.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect uv{0, 0, 1, 1};              // normalised sub-rectangle of the texture (y down)
  float border[4] = {0, 0, 0, 0};   // 9-slice insets in texture pixels: left, bottom, right, top
  float pixelsPerUnit = 1;           // texture pixels per canvas unit at native size
  Vec2 NativeSize() const {
    return texture ? Vec2{texture->width * uv.w / pixelsPerUnit, texture->height * uv.h / pixelsPerUnit} : Vec2{};
  }
};

// Sampled sound, mono floats at `sampleRate`.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;
  float length() const { return sampleRate > 0 ? float(samples.size()) / sampleRate : 0.f; }
};

// Named pictures, sounds and object templates of the running game.
class Assets {
 public:
  static void AddSprite(std::shared_ptr<Sprite> s);
  // Null when unknown and the sprite maker (if any) cannot make it either.
  static std::shared_ptr<Sprite> GetSprite(const std::string& name);
  static std::shared_ptr<Sprite> FindSprite(const std::string& name);  // only what is registered
  // Makes a picture that is asked for by a name not yet registered (a scene file or the runner
  // naming "panel@800x1000"): the art registers it, and the engine knows nothing of the art.
  static void SetSpriteMaker(std::function<std::shared_ptr<Sprite>(const std::string&)> make);
  static std::vector<std::string> SpriteNames();
  static void AddClip(std::shared_ptr<AudioClip> c);
  static std::shared_ptr<AudioClip> GetClip(const std::string& name);
  static void Clear();
  // Lets go of the pixels of drawn pictures that nothing but this table holds (Texture::
  // Unrealize): a scene load calls it once the new scene is built, so the pictures only the
  // scene that was left showed give their memory back. Returns the bytes let go.
  static size_t ReleaseUnusedPictures();
};

// Templates loaded by name from the packaged resources. A builder makes the template once,
// inactive and kept across scene loads; Load returns it for Instantiate.
class Resources {
 public:
  using Builder = std::function<GameObject*()>;
  static void Register(const std::string& name, Builder b);
  static GameObject* Load(const std::string& name);  // null when unknown
  static void Forget();  // drops the cached templates (a new world)
};

}  // namespace engine
