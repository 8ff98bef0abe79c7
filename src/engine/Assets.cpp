#include "engine/Assets.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {
namespace {
std::unordered_map<std::string, std::shared_ptr<Sprite>>& Sprites() {
  static std::unordered_map<std::string, std::shared_ptr<Sprite>> m;
  return m;
}
std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Clips() {
  static std::unordered_map<std::string, std::shared_ptr<AudioClip>> m;
  return m;
}
std::map<std::string, Resources::Builder>& Builders() {
  static std::map<std::string, Resources::Builder> m;
  return m;
}
std::map<std::string, Ref<GameObject>>& Cache() {
  static std::map<std::string, Ref<GameObject>> m;
  return m;
}
// Textures still to be drawn, in the order they were deferred.
std::deque<std::weak_ptr<Texture>>& Waiting() {
  static std::deque<std::weak_ptr<Texture>> q;
  return q;
}

// Whether `t` (as locked by its caller) belongs to a picture of the table that nothing else
// holds.
bool OnlyTheTableHolds(const std::shared_ptr<Texture>& t) {
  if (t.use_count() != 2) return false;  // the caller's and the sprite's, or someone else's too
  for (auto& [name, s] : Sprites())
    if (s->texture == t) return s.use_count() == 1;
  return false;
}
}  // namespace

// Once only: a scene load queues again what its scene shows and waits, at every load.
void Texture::Queue(const std::shared_ptr<Texture>& t) {
  if (t->_queued) return;
  t->_queued = true;
  Waiting().push_back(t);
}

void Texture::Defer(const std::shared_ptr<Texture>& t, Maker make) {
  if (!t || !make) return;
  t->_remake = make;
  t->_maker = std::move(make);
  Queue(t);
}

size_t Texture::Unrealize() {
  if (!_remake) return 0;
  size_t bytes = 0;
  if (_onlyUploaded) {
    // Its pixels went with the upload; what goes now is the upload's copy of them.
    if (!backend) return 0;
    bytes = size_t(width) * size_t(height) * 4;
    _onlyUploaded = false;
  } else {
    if (!Realized() || pixels.empty()) return 0;
    bytes = pixels.capacity() * sizeof(uint32_t);
  }
  if (backend && releaseBackend) releaseBackend(backend);
  backend = nullptr;
  backendVersion = 0;
  releaseBackend = nullptr;
  std::vector<uint32_t>().swap(pixels);
  _maker = _remake;
  return bytes;
}

size_t Texture::KeepOnlyUpload() const {
  if (!_remake || !Realized() || pixels.empty() || !backend || backendVersion != version) return 0;
  auto& self = const_cast<Texture&>(*this);  // as in RunMaker
  const size_t bytes = pixels.capacity() * sizeof(uint32_t);
  std::vector<uint32_t>().swap(self.pixels);
  _maker = _remake;
  _onlyUploaded = true;
  return bytes;
}

void Texture::RunMaker() const {
  Maker make = std::move(_maker);
  _maker = nullptr;
  _onlyUploaded = false;
  // Textures are only ever made as shared, changeable objects; const is the readers' view.
  auto& self = const_cast<Texture&>(*this);
  make(self);
  ++self.version;
}

size_t Texture::RealizeDeferred(double budgetSeconds) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  auto& q = Waiting();
  bool any = false;
  while (!q.empty()) {
    if (any && std::chrono::duration<double>(Clock::now() - start).count() >= budgetSeconds) break;
    std::shared_ptr<Texture> t = q.front().lock();
    q.pop_front();
    if (t) t->_queued = false;
    if (!t || t->Realized() || t->_onlyUploaded) continue;
    // A picture no scene holds (the one that asked for it was left) waits for one that shows
    // it: a scene load queues it again then.
    if (OnlyTheTableHolds(t)) continue;
    t->Realize();
    any = true;
  }
  return q.size();
}

void Assets::AddSprite(std::shared_ptr<Sprite> s) { Sprites()[s->name] = std::move(s); }
namespace {
std::function<std::shared_ptr<Sprite>(const std::string&)>& SpriteMaker() {
  static std::function<std::shared_ptr<Sprite>(const std::string&)> make;
  return make;
}
}  // namespace
std::shared_ptr<Sprite> Assets::FindSprite(const std::string& n) {
  auto it = Sprites().find(n);
  return it == Sprites().end() ? nullptr : it->second;
}
std::shared_ptr<Sprite> Assets::GetSprite(const std::string& n) {
  if (auto s = FindSprite(n)) return s;
  return SpriteMaker() ? SpriteMaker()(n) : nullptr;
}
void Assets::SetSpriteMaker(std::function<std::shared_ptr<Sprite>(const std::string&)> make) {
  SpriteMaker() = std::move(make);
}
std::vector<std::string> Assets::SpriteNames() {
  std::vector<std::string> out;
  for (auto& [k, v] : Sprites()) out.push_back(k);
  return out;
}
void Assets::AddClip(std::shared_ptr<AudioClip> c) { Clips()[c->name] = std::move(c); }
std::shared_ptr<AudioClip> Assets::GetClip(const std::string& n) {
  auto it = Clips().find(n);
  return it == Clips().end() ? nullptr : it->second;
}
void Assets::Clear() {
  Sprites().clear();
  Clips().clear();
}

size_t Assets::ReleaseUnusedPictures() {
  size_t bytes = 0;
  for (auto& [name, s] : Sprites()) {
    if (!s->texture) continue;
    if (s.use_count() == 1 && s->texture.use_count() == 1)
      bytes += s->texture->Unrealize();
    else if (!s->texture->Realized() && !s->texture->onlyUploaded())
      Texture::Queue(s->texture);  // shown by the new scene: drawn between its frames
  }
  return bytes;
}

void Resources::Register(const std::string& name, Builder b) { Builders()[name] = std::move(b); }
GameObject* Resources::Load(const std::string& name) {
  auto& cache = Cache();
  if (auto it = cache.find(name); it != cache.end() && it->second) return it->second.get();
  auto b = Builders().find(name);
  if (b == Builders().end()) return nullptr;
  GameObject* t = nullptr;
  // Made inactive before the build ends, so a template never wakes.
  World::Current().Build([&] {
    t = b->second();
    if (t) t->SetActive(false);
  });
  if (!t) return nullptr;
  DontDestroyOnLoad(t);
  cache[name] = t;
  return t;
}
void Resources::Forget() { Cache().clear(); }

}  // namespace engine
