/*
 * Prepares the assets and objects that outlast a single scene. Sound synthesis is started first
 * and SoundArrival polls for its result after each frame, while LoadGameAssets fills the shared
 * list of goods pictures. CreateRunObjects then builds the settings holder, the sound managers,
 * the loading overlay and the tap effect, testing for an existing instance before each. The sound
 * managers get their clips through Clip, which logs a name it cannot find.
 */
#include "scenes/RunObjects.h"

#include <fstream>
#include <sstream>

#include "assets/art/ArtKit.h"
#include "assets/sounds/SoundKit.h"
#include "engine/DataFiles.h"
#include "engine/GameObject.h"
#include "engine/Glyphs.h"
#include "engine/Log.h"
#include "engine/StartTrace.h"
#include "engine/World.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Image.h"
#include "game/audio/GameManager.h"
#include "game/audio/New_SoundManager.h"
#include "game/audio/SoundManager.h"
#include "game/menus/LoadingScene.h"
#include "game/menus/ParticlesPlay.h"
#include "scenes/AdObjects.h"
#include "scenes/MenuParts.h"
#include "scenes/SceneKit.h"
#include "scenes/Scenes.h"

namespace scenes {
using namespace engine;

namespace {
// Indexed by goods id. It is empty until LoadGameAssets has run, and GoodsPictures hands out a
// reference to this same list.
std::vector<std::shared_ptr<Sprite>> g_goods;

std::vector<std::string> GoodsNames() {
  std::vector<std::string> names;
  // A bad table is reported where the pictures are made; here it just names no goods.
  std::string text, err;
  engine::ReadDataFile(engine::DataFile("goods-emoji.tsv"), text, err, 1u << 20);
  std::istringstream f(text);
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ss(line);
    std::string cp, name;
    // The name is the second tab-separated column. A line without a tab fails the second read and
    // is skipped; further columns are ignored.
    if (std::getline(ss, cp, '\t') && std::getline(ss, name, '\t')) names.push_back(name);
  }
  return names;
}
}  // namespace

// Moves the sounds synthesised on the worker into their clips, on the main thread.
class SoundArrival : public WorldSystem {
 public:
  void AfterFrame() override {
    // Asks again after each frame until the sounds have been applied, then the flag ends the
    // polling.
    if (!_done) _done = SoundKit::ApplyBackground();
  }

 private:
  bool _done = false;
};

// The result of Get is dropped on purpose: the call is there so that the world has this system.
void AddSoundArrival() { World::RegisterDefaultSystem([](World& w) { w.Get<SoundArrival>(); }); }

void LoadStartAssets() {
  // Pictures are drawn when first asked for; sounds are made on a worker meanwhile.
  SoundKit::StartInBackground();
}

void LoadGameAssets() {
  LoadStartAssets();
  static bool done = false;
  // Later calls return here, but LoadStartAssets above has run again by then. An empty list makes
  // the loading start over even when the flag is set.
  if (done && !g_goods.empty()) return;
  done = true;
  StartMark("game assets");
  engine::GlyphSource* glyphs = engine::Glyphs();
  // Must come before the lookup by name below, which finds only pictures that already exist.
  // Without a glyph source the badges fill the gap.
  if (glyphs) glyphs->LoadEmojiSprites(engine::DataFile("goods-emoji.tsv"));
  StartMark("goods emoji drawn");
  if (glyphs) glyphs->LoadEmojiSprites(engine::DataFile("menu-emoji.tsv"));
  StartMark("menu emoji drawn");
  // The null entry takes index 0, so the first good gets id 1.
  g_goods.assign(1, nullptr);
  for (auto& n : GoodsNames()) {
    if (g_goods.size() >= 50) break;
    // A name without a picture takes no id, so the following goods move up: if the second name
    // fails, the third one gets id 2.
    if (auto s = Assets::GetSprite(n)) g_goods.push_back(s);
  }
  if (g_goods.size() < 50) {
    // Without the emoji font the goods still need distinct names to match by.
    Log::Error("goods pictures: only " + std::to_string(g_goods.size() - 1) + " of 49 found; using plain badges");
    auto badge = ArtKit::Get("badge");
    // With 30 pictures found the list has 31 entries, so the badges are named good_31 to good_49.
    while (g_goods.size() < 50) {
      // A copy for each good, because the name is changed below and the shared badge must keep its
      // own.
      auto s = std::make_shared<Sprite>(*badge);
      s->name = "good_" + std::to_string(g_goods.size());
      g_goods.push_back(s);
    }
  }
}

const std::vector<std::shared_ptr<Sprite>>& GoodsPictures() { return g_goods; }

// May return null when no holder exists at all, so callers have to test the result.
game::GameManager* RunSettings() {
  // During the first scene's build the holder has not woken yet, so it is not Instance yet.
  return game::GameManager::Instance ? game::GameManager::Instance.get() : FindObjectOfType<game::GameManager>();
}

void FillMenuBackgrounds() {
  auto* gm = RunSettings();
  // Backgrounds already present are left alone, which keeps repeated calls from adding the same
  // four again.
  if (!gm || !gm->BGSprites.empty()) return;
  for (const char* bg : {"background", "background_mint", "background_peach", "background_berry"})
    gm->BGSprites.push_back(ArtKit::Get(bg));
}

// A missing sound is logged and comes back as null, so building the managers goes on without it.
std::shared_ptr<AudioClip> Clip(const std::string& name) {
  auto c = SoundKit::Get(name);
  if (!c) Log::Error("sound " + name + " is missing");
  return c;
}

namespace {
// Each output gets a child object of its own, so volume, clip and looping can be set on one
// without touching the others.
AudioSource* Output(GameObject* parent, const std::string& name) {
  GameObject* g = GameObject::Create(name, parent);
  return g->AddComponent<AudioSource>();
}
}  // namespace

// Can be called repeatedly: managers, overlay and tap effect are skipped once their instance is
// set. CreateAdObjects is called every time, without a test here.
void CreateRunObjects() {
  using namespace game;
  StartMark("run objects");
  if (!GameManager::Instance) {
    GameObject* g = GameObject::Create("GameManager");
    g->AddComponent<GameManager>();  // its menu backgrounds come with the menu (FillMenuBackgrounds)
  }
  if (!SoundManager::Instance) {
    GameObject* g = GameObject::Create("SoundManager");
    g->AddComponent<AudioSource>();
    auto* sm = g->AddComponent<SoundManager>();
    sm->musicOutput = Output(g, "Music");
    sm->musicOutput->volume = 0.45f;
    sm->toolOutput = Output(g, "Tools");
    sm->clickOutput = Output(g, "Clicks");
    sm->winLoop = Output(g, "Loop1");
    sm->winLoop->clip = Clip("win_loop");
    sm->starLoop = Output(g, "Loop2");
    sm->starLoop->clip = Clip("star_loop");
    sm->RandomSound = {Clip("pop"), Clip("star"), Clip("coin")};
    sm->BGMusics = {Clip("music")};
    sm->ButtonClick = Clip("click");
    using TS = ToolSound;
    const std::pair<ToolSound, const char*> tools[] = {
        {TS::Drop, "drop"},         {TS::Pick, "pick"},         {TS::LevelComplete, "level_complete"},
        {TS::Lose, "lose"},         {TS::Unlock, "unlock"},     {TS::TripleClear, "pop"},
        {TS::Freeze, "freeze"},     {TS::Shuffle, "shuffle"},   {TS::Hammer, "hammer"},
        {TS::Coin, "coin"},         {TS::Tick, "tick"},         {TS::RewardStar, "star"},
        {TS::WinStep, "win_sting"}, {TS::BottlePlace, "bottle_place"}, {TS::RackStep, "rack_step"}};
    // Sized by the enum so that a ToolSound value can serve directly as the index. A value missing
    // from the table above keeps a null clip, so a new sound needs a row there too.
    sm->ToolSoundClips.resize(size_t(ToolSound::Count));
    for (auto [sound, clip] : tools) sm->ToolSoundClips[size_t(sound)] = Clip(clip);
  }
  if (!New_SoundManager::Instance) {
    GameObject* g = GameObject::Create("New_SoundManager");
    auto* m = g->AddComponent<New_SoundManager>();
    m->click = Output(g, "Click");
    m->click->clip = Clip("click");
    // The music itself plays on the effects sound manager, which the settings panel drives;
    // this output stays silent so the two never play it twice.
    m->music = Output(g, "Music");
    m->music->loop = true;
    m->toolAudioSource = Output(g, "Tool");
    m->loopAudioSource = Output(g, "Loop");
    m->loopAudioSource->loop = true;
    m->pageTurn = Output(g, "PageTurn");
    m->pageTurn->clip = Clip("whoosh");
    using T = New_SoundManager::ToolsSound;
    // Unlike ToolSoundClips, this list pairs each sound with its clip, so its order does not have
    // to follow the enum.
    m->toolSounds = {{T::LayerPop, Clip("pop")},
                     {T::Star, Clip("star")},
                     {T::LevelComplete, Clip("level_complete")},
                     {T::Lose, Clip("lose")},
                     {T::ComboFinish, Clip("combo_finish")}};
  }
  if (!LoadingScene::instance) CreateLoadingOverlay();
  if (!ParticlesPlay::Instance) CreateTapEffect();
  CreateAdObjects();
  StartMark("run objects made");
}

// Builds the overlay hidden and returns its root. The LoadingScene component sits on the root,
// which stays active, and gets references to the two objects it has to show.
GameObject* CreateLoadingOverlay() {
  using namespace kit;
  // Drawn above every scene but below the loading screen's own bar and dots.
  GameObject* root = RootCanvas("LoadingOverlay", 0.5f, 90);
  auto* overlay = root->AddComponent<game::LoadingScene>();
  root->AddComponent<OverlayCue>();
  GameObject* bg = Stretched(root, "BgMoveImage");
  auto* img = bg->AddComponent<Image>();
  img->sprite = ArtKit::Get("background_berry");
  img->raycastTarget = false;
  // Parked 2100 units below its resting place, so "MoveIn" brings it up to 0 and "MoveOut" carries
  // it on to 2100 above.
  bg->transform().anchoredPosition = {0, -2100};
  // Moves up over the screen, and on up and away.
  Anim(bg, {.id = "MoveIn",
            .type = TweenAnimationType::AnchorPos,
            .end = {0, 0, 0},
            .duration = 0.35f,
            .ease = Ease::OutCubic});
  Anim(bg, {.id = "MoveOut",
            .type = TweenAnimationType::AnchorPos,
            .end = {0, 2100, 0},
            .duration = 0.45f,
            .ease = Ease::InBack});
  // A child of the moving background, so it travels along without a move animation of its own.
  Image* mascot = Img(bg, "Character", ArtKit::Get("mascot"), {380, 380}, {0, 300});
  mascot->raycastTarget = false;
  // With isFrom set, the 0.2 is where the scale starts, not where it ends: the mascot grows to its
  // normal size, 0.1 seconds after the animation begins.
  Anim(mascot->gameObject(), {.id = "Enabless",
                              .type = TweenAnimationType::Scale,
                              .end = {0.2f, 0.2f, 1},
                              .duration = 0.5f,
                              .ease = Ease::OutBack,
                              .isFrom = true,
                              .delay = 0.1f});
  overlay->BgMoveImage = bg;
  overlay->character = mascot->gameObject();
  bg->SetActive(false);
  // Switched off separately from its parent, so showing the background does not show the mascot
  // until it is activated as well.
  mascot->gameObject()->SetActive(false);
  return root;
}

GameObject* CreateTapEffect() {
  GameObject* g = GameObject::Create("TapEffect");
  auto* tap = g->AddComponent<game::ParticlesPlay>();
  GameObject* p = GameObject::Create("Particles", g);
  auto* ps = p->AddComponent<ParticleSystem>();
  // Keeps the burst from going off when the object is created; ParticlesPlay gets the system
  // below.
  ps->playOnAwake = false;
  // Sparkles already flying stay where they are when the emitter is moved elsewhere.
  ps->simulationSpace = ParticleSystem::Space::World;
  ps->burstCount = 12;
  ps->duration = 0.4f;
  ps->lifetimeMin = 0.25f;
  ps->lifetimeMax = 0.45f;
  ps->speedMin = 1.2f;
  ps->speedMax = 2.6f;
  ps->startSize = 0.22f;
  ps->endSize = 0.04f;
  ps->startColor = Color(1, 0.92f, 0.45f, 1);
  // Alpha 0 at the end makes the sparkles fade out while they shrink, rather than vanish at once.
  ps->endColor = Color(1, 0.6f, 0.8f, 0);
  ps->sprite = ArtKit::Get("sparkle");
  ps->sortingOrder = 200;  // above every canvas
  tap->Particles = ps;
  return g;
}

}  // namespace scenes
