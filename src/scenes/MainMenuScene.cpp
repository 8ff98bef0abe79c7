// "Scenes/MainMenu": title, Play and Levels, the five-tab bottom bar with its pages (skins with
// the background choice, two notices, the store), the settings panel and the star counter.
#include <string_view>

#include "assets/art/ArtKit.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/Adstimmer.h"
#include "game/audio/GameManager.h"
#include "game/audio/SoundManager.h"
#include "game/menus/FitWidth.h"
#include "game/menus/MainMenuControl.h"
#include "game/menus/PlayButtonNIM.h"
#include "game/menus/PurchaseToast.h"
#include "game/menus/StorePurchasing.h"
#include "game/menus/rewardItems.h"
#include "game/progress/GlobalValues.h"
#include "scenes/Scenes.h"
#include "scenes/CrossPromoPanel.h"
#include "scenes/MenuParts.h"
#include "scenes/PanelFile.h"
#include "scenes/RunObjects.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneParts.h"

namespace scenes {
using namespace engine;
using namespace kit;
using game::MainMenuControl;
using BC = ArtKit::ButtonColor;

namespace {

const Color kOutlineGreen = Color::RGB8(30, 110, 45);
const Color kOutlineOrange = Color::RGB8(165, 80, 20);

Text* Caption(GameObject* parent, const std::string& text, float size, Vec2 box, Color outline, Vec2 pos = {0, 6}) {
  Text* t = Label(parent, "Text", text, size, kWhite, box, pos);
  t->outlineColor = outline;
  t->outlineWidth = 5;
  return t;
}

Button* RoundIcon(GameObject* parent, const std::string& name, BC color, const std::string& icon, Vec2 pos,
                  Component* target, const std::string& op, std::vector<std::string> args = {}, float size = 150) {
  Button* b = Btn(parent, name, ArtKit::RoundButton(color, int(size)), {size, size}, pos, target, op, std::move(args));
  Img(b->gameObject(), "Icon", ArtKit::Icon(icon, int(size * 0.55f)), {size * 0.55f, size * 0.55f}, {0, 6})
      ->raycastTarget = false;
  return b;
}

Image* Emoji(GameObject* parent, const std::string& name, Vec2 size, Vec2 pos) {
  Image* i = Img(parent, name, Assets::GetSprite(name), size, pos);
  i->preserveAspect = true;
  i->raycastTarget = false;
  return i;
}

// A small pulse the Play button plays on its animator's trigger.
std::shared_ptr<AnimatorController> PulseController() {
  auto clip = std::make_shared<AnimClip>();
  clip->name = "Pulse";
  clip->length = 0.3f;
  clip->tracks.push_back({"", AnimProperty::LocalScale,
                          {AnimKey::At(0, Vec3{1, 1, 1}), AnimKey::At(0.12f, Vec3{1.08f, 1.08f, 1}),
                           AnimKey::At(0.3f, Vec3{1, 1, 1})}});
  auto c = std::make_shared<AnimatorController>();
  c->AddTrigger("Trigger");
  c->AddState("Idle");
  c->AddState("Pulse", clip).transitions.push_back({"Idle", {}, true, 1});
  c->anyState.push_back({"Pulse", {{"Trigger", AnimCondition::Mode::Trigger}}});
  return c;
}

GameObject* MakeHome(GameObject* canvas, MainMenuControl* menu, PageSwitch* settingsSwitch) {
  GameObject* home = Stretched(canvas, "Home");
  // Laid out between the banner strips at the top and the bottom of the screen.
  GameObject* stars = Img(home, "StarCounter", ArtKit::Get("pill"), {330, 96}, {0, 735})->gameObject();
  Img(stars, "Star", ArtKit::Get("star"), {74, 74}, {-110, 2})->raycastTarget = false;
  Text* count = Label(stars, "Count", "0", 50, kInk, {200, 76}, {30, 0});
  stars->AddComponent<StarCounter>()->label = count;

  Text* title = Label(home, "Title", "ShelfPop", 190, kWhite, {960, 240}, {0, 565});
  title->outlineColor = kTitleEdge;
  title->outlineWidth = 12;
  title->gameObject()->transform().SetLocalScale({0, 0, 1});
  menu->title = title->gameObject();

  const char* goods[] = {"red_apple", "glass_of_milk", "cookie", "cheese_wedge", "strawberry"};
  for (int i = 0; i < 5; ++i) Emoji(home, goods[i], {130, 130}, {(i - 2) * 160.f, 335});
  Img(home, "Shelf", ArtKit::Get("shelf", 960, 44), {960, 44}, {0, 245})->raycastTarget = false;

  int level = game::GlobalValues::CurrentLevel();
  Button* play = Btn(home, "PlayButton", ArtKit::Button(BC::Green, 600, 190), {600, 190}, {0, 40}, menu, "StartGame");
  Caption(play->gameObject(), "Play  Level " + std::to_string(level), 70, {540, 120}, kOutlineGreen);
  auto* anim = play->gameObject()->AddComponent<Animator>();
  anim->controller = PulseController();
  play->onClick.AddBinding(play->gameObject()->AddComponent<game::PlayButtonNIM>(), "PlayAnimations");

  Button* levels = Btn(home, "LevelsButton", ArtKit::Button(BC::Orange, 480, 150), {480, 150}, {-0.f, -165}, menu,
                       "Levels");
  Caption(levels->gameObject(), "Levels", 62, {400, 100}, kOutlineOrange);

  RoundIcon(home, "SettingsButton", BC::Purple, "gear", {-390, -165}, settingsSwitch, "Show", {"0"});
  RoundIcon(home, "StoreButton", BC::Pink, "cart", {390, -165}, menu, "BottomBarControll", {"4"});

  MakeCrossPromoPanel(Rect(home, "CrossPromo", {960, 260}, {0, -405}));
  return home;
}

// One background choice of the skins page: child 0 its picture, child 1 the lock, child 2
// the price in stars (reward items look for them there).
GameObject* BackgroundCard(GameObject* grid, MainMenuControl* menu, int i, Vec2 pos, bool reward, bool coins,
                           GameObject* notEnough) {
  auto* gm = RunSettings();
  Button* b = Btn(grid, "Background" + std::to_string(i), ArtKit::Get("pill"), {300, 420}, pos);
  GameObject* card = b->gameObject();
  Image* pic = Img(card, "Picture", gm && i < int(gm->BGSprites.size()) ? gm->BGSprites[size_t(i)] : nullptr,
                   {250, 370});
  pic->raycastTarget = false;
  GameObject* lock = Img(card, "Lock", ArtKit::Icon("lock", 110), {110, 110}, {0, 20})->gameObject();
  lock->GetComponent<Image>()->raycastTarget = false;
  std::string path = World::Current().PathOf(card);
  if (!reward) {
    lock->SetActive(false);
    b->onClick.AddBinding(menu, "BGChnage", {std::to_string(i)});
    b->onClick.AddBinding(menu, "Item_ButtonClicked", {path});
    return card;
  }
  // The tag rides on the picture so it draws under the price label (child 2).
  GameObject* priceTag = Img(pic->gameObject(), "PriceTag", ArtKit::Get("pill_coral"), {200, 70}, {0, -150})->gameObject();
  Img(priceTag, "Star", ArtKit::Get("star"), {54, 54}, {-60, 2})->raycastTarget = false;
  Text* price = Label(card, "Price", "", 40, kWhite, {120, 60}, {25, -150});
  price->gameObject()->SetActive(false);
  // A priced tag shows while its price does, and goes with it once the item is bought.
  priceTag->SetActive(false);
  if (coins) price->gameObject()->AddComponent<FollowActive>()->follower = priceTag;
  if (!coins) {
    Img(priceTag, "Ad", ArtKit::Icon("ad", 50), {50, 50}, {-60, 0})->raycastTarget = false;
    Label(priceTag, "Free", "Free", 36, kWhite, {120, 60}, {25, 0});
    priceTag->SetActive(true);
  }
  auto* r = card->AddComponent<game::rewardItems>();
  r->rewardName = "Background";
  r->ID = i;
  r->coins = coins;
  r->notEnough = notEnough;
  r->locked = lock;
  r->coinPrice = price;
  r->rewardFunctoion = {OpCall::Operation(menu, "BGChnage", {std::to_string(i)}),
                        OpCall::Operation(menu, "Item_ButtonClicked", {path})};
  return card;
}

// The skins page (data/panels/skins.json). The menu shows it at 1.25x, so it is laid out at 80%
// of the screen, short enough to stay between the banner strips. The background cards are made
// here, one for each of the run's menu backgrounds, with its picture and what unlocks it.
GameObject* MakeSkinsPage(GameObject* canvas, MainMenuControl* menu, const SceneAnchors& anchors) {
  LoadPanel("skins", canvas, anchors);
  GameObject* page = canvas->Find("SkinsPage");
  GameObject* themes = page ? page->Find("Themes") : nullptr;
  if (!themes) return page;
  if (GameObject* preview = page->Find("SkinBG")) menu->SkinBG = preview->GetComponent<Image>();
  GameObject* notice = page->Find("NotEnoughStars");
  float scale = 0.62f;
  for (int i = 0; i < 4; ++i) {
    GameObject* c = BackgroundCard(themes, menu, i, {(i - 1.5f) * 200, 0}, i > 0, i > 1, notice);
    c->transform().SetLocalScale({scale, scale, 1});
  }
  return page;
}

GameObject* MakeNotice(GameObject* canvas, const std::string& name, const std::string& emoji, const std::string& text) {
  GameObject* page = Rect(canvas, name, {760, 520}, {0, 120});
  Layer(page, 25);
  Img(page, "Panel", ArtKit::Panel(760, 520), {760, 520});
  Emoji(page, emoji, {190, 190}, {0, 110});
  Label(page, "Text", text, 54, kInk, {660, 180}, {0, -130});
  return page;
}

// The store page (data/panels/store.json): the header under the top banner strip, the purchase
// toast, and the window the offers peek through when the store opens. The offer cards are made
// here from the bundle table the in-game shop shares; each adds its bundle and says so.
GameObject* MakeStorePage(GameObject* canvas, const SceneAnchors& anchors) {
  LoadPanel("store", canvas, anchors);
  GameObject* page = canvas->Find("StoreMenu");
  GameObject* content = page ? page->Find("Content") : nullptr;
  auto* store = page ? page->GetComponent<game::StorePurchasing>() : nullptr;
  auto* toast = page ? page->GetComponent<game::PurchaseToast>() : nullptr;
  if (!content || !store || !toast) return page;
  const BC colors[] = {BC::Blue, BC::Green, BC::Orange, BC::Purple};
  const char* icons[] = {"hammer", "shuffle", "snowflake", "clock"};
  for (int i = 0; i < 4; ++i) {
    const StoreBundle& b = kStoreBundles[i];
    GameObject* card = Img(content, std::string("Bundle") + std::to_string(i), ArtKit::Panel(940, 250), {940, 250},
                           {0, 405 - i * 270.f})->gameObject();
    Text* n = Label(card, "Name", b.name, 50, kInk, {520, 70}, {-170, 75});
    n->alignH = TextAlignH::Left;
    Img(card, "Star", ArtKit::Get("star"), {80, 80}, {-380, -5})->raycastTarget = false;
    Text* s = Label(card, "Stars", "+" + std::to_string(b.stars), 50, kInk, {150, 70}, {-260, -5});
    s->alignH = TextAlignH::Left;
    for (int k = 0; k < 4; ++k) {
      Image* icon =
          Img(card, std::string("Booster") + icons[k], ArtKit::Icon(icons[k], 70), {70, 70}, {-120 + k * 100.f, -5});
      icon->raycastTarget = false;
      // The shuffle is a white glyph made for its green button: on the white card it takes the
      // button's green.
      if (std::string_view(icons[k]) == "shuffle") icon->color = kShuffleGreen;
    }
    Label(card, "Each", "x" + std::to_string(b.each) + " each", 38, kInk, {360, 60}, {30, -80});
    // The bundles cost nothing: the button says so.
    Button* buy = Btn(card, "Buy", ArtKit::Button(colors[i], 220, 120), {220, 120}, {330, -15}, store, b.op);
    Caption(buy->gameObject(), "Free", 52, {180, 80}, Color::RGB8(60, 60, 110));
    buy->onClick.AddBinding(toast, "Show", {std::to_string(b.stars), std::to_string(b.each)});
  }
  return page;
}

// The settings panel (data/panels/settings.json). Its switch sits on the canvas: the gear on the
// home page, outside the hidden panel, must reach it, and the panel's own close and done
// buttons hide it through it.
GameObject* MakeSettings(GameObject* canvas, const SceneAnchors& anchors, PageSwitch*& sw) {
  sw = canvas->AddComponent<PageSwitch>();
  LoadPanel("settings", canvas, anchors);
  GameObject* panel = canvas->Find("SettingsPanel");
  if (panel) sw->pages = {panel};
  return panel;
}

void MakeTabBar(GameObject* canvas, MainMenuControl* menu) {
  // Above the strip a banner may take at the bottom of the screen.
  GameObject* bar = Img(canvas, "TabBar", ArtKit::Get("tab_bar", 1080, 230), {1080, 230}, {0, kBannerStrip}, {0.5f, 0})
                        ->gameObject();
  Layer(bar, 40);
  bar->AddComponent<game::FitWidth>();
  struct Tab {
    const char* name;
    const char* icon;
    int index;
  };
  // Left to right: home, leaderboard notice, skins, gifts notice, store.
  const Tab tabs[] = {{"HomeTab", "house", 2},
                      {"TrophyTab", "trophy", 1},
                      {"SkinsTab", "palette", 0},
                      {"GiftTab", "gift", 3},
                      {"StoreTab", "shopping_cart", 4}};
  for (int i = 0; i < 5; ++i) {
    Button* b = Btn(bar, tabs[i].name, ArtKit::Get("pill"), {190, 170}, {(i - 2) * 210.f, 10});
    Image* ic = Img(b->gameObject(), "Icon", Assets::GetSprite(tabs[i].icon), {110, 110});
    ic->preserveAspect = true;
    ic->raycastTarget = false;
    b->onClick.AddBinding(menu, "BottomBarControll", {std::to_string(tabs[i].index)});
    b->onClick.AddBinding(menu, "Item_ButtonClicked", {World::Current().PathOf(b->gameObject())});
    if (i == 0) {
      menu->HomeBT = b->gameObject();
      b->gameObject()->GetComponent<Image>()->sprite = menu->SeletedPanel_Sprite;
      menu->selectedItem = b->gameObject();
    }
  }
}

}  // namespace

void BuildMainMenuScene() {
  LoadGameAssets();
  CreateRunObjects();
  FillMenuBackgrounds();
  kit::Camera();
  GameObject* canvas = RootCanvas("MenuCanvas", 0.5f);
  Image* bg = Img(canvas, "Background", nullptr, {1080, 1920});
  bg->gameObject()->transform().Stretch();
  bg->raycastTarget = false;
  auto* gm = RunSettings();
  if (gm && gm->BGID >= 0 && gm->BGID < int(gm->BGSprites.size())) bg->sprite = gm->BGSprites[size_t(gm->BGID)];

  GameObject* managers = GameObject::Create("MainMenu");
  // The fixed-cycle interstitial runs on the menu, where it interrupts no level in play.
  auto* adTimer = GameObject::Create("AdTimer", managers)->AddComponent<game::Adstimmer>();
  auto* menu = managers->AddComponent<MainMenuControl>();
  menu->mainmenuBG = bg;
  menu->SeletedPanel_Sprite = ArtKit::Get("tab_highlight");
  menu->UnSeletedPanel_Sprite = ArtKit::Get("pill");
  menu->UnSeletedPanel_Sprite1 = ArtKit::Get("pill");

  const SceneAnchors anchors{{"managers", managers}, {"canvas", canvas}};
  PageSwitch* settingsSwitch = nullptr;
  GameObject* settings = MakeSettings(canvas, anchors, settingsSwitch);
  GameObject* home = MakeHome(canvas, menu, settingsSwitch);
  if (settings) settings->SetAsLastSibling();
  menu->homeitem = {home};
  GameObject* skins = MakeSkinsPage(canvas, menu, anchors);
  GameObject* notice1 = MakeNotice(canvas, "LeaderboardNotice", "trophy", "Leaderboards are coming soon!");
  GameObject* notice2 = MakeNotice(canvas, "GiftsNotice", "gift", "Daily gifts are on their way!");
  GameObject* store = MakeStorePage(canvas, anchors);
  menu->EnableItems = {skins, notice1, notice2, store};
  if (menu->SkinBG && bg->sprite) menu->SkinBG->sprite = bg->sprite;
  for (GameObject* p : {skins, notice1, notice2, store})
    if (p) p->SetActive(false);
  for (GameObject* p : {settings, store, skins}) adTimer->panels.push_back(p);
  MakeTabBar(canvas, menu);

  // The home page's cart opens the store as its tab does, so the highlight moves there too.
  if (GameObject* cart = canvas->Find("Home/StoreButton"))
    if (GameObject* storeTab = canvas->Find("TabBar/StoreTab"))
      cart->GetComponent<Button>()->onClick.AddBinding(menu, "Item_ButtonClicked", {World::Current().PathOf(storeTab)});
  // Closing a page lands on the home page, so the highlight moves back to the home tab.
  for (const char* path : {"StoreMenu/Header/CloseButton", "SkinsPage/CloseButton"})
    if (GameObject* g = canvas->Find(path))
      g->GetComponent<Button>()->onClick.AddBinding(menu, "Item_ButtonClicked",
                                                    {World::Current().PathOf(menu->HomeBT.get())});

  auto* back = managers->AddComponent<BackKey>();
  for (const char* path : {"SettingsPanel/Card/CloseButton", "StoreMenu/Header/CloseButton", "SkinsPage/CloseButton"})
    if (GameObject* g = canvas->Find(path)) back->buttons.push_back(g->GetComponent<Button>());
  if (auto* sm = game::SoundManager::Instance.get()) sm->PlayBGSounds();
}

void RegisterMainMenuScene() { World::RegisterScene("Scenes/MainMenu", BuildMainMenuScene); }

}  // namespace scenes
