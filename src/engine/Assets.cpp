#include "engine/Assets.h"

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
}  // namespace

void Assets::AddSprite(std::shared_ptr<Sprite> s) { Sprites()[s->name] = std::move(s); }
std::shared_ptr<Sprite> Assets::GetSprite(const std::string& n) {
  auto it = Sprites().find(n);
  return it == Sprites().end() ? nullptr : it->second;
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
