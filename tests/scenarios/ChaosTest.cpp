// The chaos player on the goods board and on the bottle racks: random drags (vanishing items,
// back layers, bottles mid-clear), every button on screen, boosters with and without stock,
// rewarded ads that fill, fail and close early, the shop, time-up forced on purpose, retries,
// exits and scene changes, all at random moments. After every frame it checks the ledger of
// stars and stocks, the board, the panels, the countdown, the HUD's labels and the ads.
//
// The ledger works from what the game reports paying: a star pile's amount, a rack star's
// landing, a rewarded ad's close for the booster whose button asked for it, a bundle pressed
// in the shop, a booster used from stock. Each becomes a credit that the stored totals may
// draw on, once; a change of the store no credit explains is a fault, and so is a credit
// that had to be paid (an ad watched to its end, a star that flew) and never was. The only
// rules modelled here are the shop's bundle table, the 800-star price of more time and that
// a booster used from stock costs one.
//
// The short form runs here; Chaos.DISABLED_Long is run by scripts/soak; Chaos.Replay
// replays one episode from its seed (SHELFPOP_CHAOS_SEED, SHELFPOP_CHAOS_MODE).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "../support/Chaos.h"
#include "automation/RackAutoPlayer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Reflect.h"
#include "engine/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/BoxHolder.h"
#include "game/board/Drag.h"
#include "game/board/ItemSlot.h"
#include "game/board/LevelHolder.h"
#include "game/board/MoveFinder.h"
#include "game/gameplay/Collectables.h"
#include "game/gameplay/ComboController.h"
#include "game/gameplay/NewGameManager.h"
#include "game/gameplay/Timer.h"
#include "game/menus/rewardItems.h"
#include "game/progress/GlobalValues.h"
#include "game/racks/GamePlayHandler.h"
#include "game/racks/PrefabStars.h"
#include "game/racks/RackCore.h"
#include "game/racks/RackLayers.h"
#include "game/racks/TimmerScript.h"
#include "game/racks/WinPopUp.h"
#include "services/ads/SimAdNetworks.h"

using namespace engine;
using namespace game;
using chaos::Action;
using chaos::Episode;
using chaos::Invariant;
using chaos::Mode;

namespace {

constexpr const char* kGoods = "Scenes/GamPlayNew";

// ------------------------------------------------------------------ the ledger

enum Account { Stars, Freezes, Shuffles, Hammers, ExtraTime, kAccounts };
constexpr const char* kAccountNames[kAccounts] = {"stars", "time freezes", "shuffles", "hammers", "extra time"};
using Amounts = std::array<int, kAccounts>;

Amounts ReadStore() {
  using G = GlobalValues;
  return {G::TotalStars(), G::TotalTimeFreezes(), G::TotalShuffles(), G::TotalHammers(), G::TotalTime()};
}

std::string Show(const Amounts& a) {
  std::string s;
  for (int i = 0; i < kAccounts; ++i)
    if (a[size_t(i)]) s += (s.empty() ? "" : ", ") + std::string(kAccountNames[i]) + " " + (a[size_t(i)] > 0 ? "+" : "") +
                           std::to_string(a[size_t(i)]);
  return s.empty() ? "nothing" : s;
}

// Two rewarded requests in one frame share what pays them; their breaks go by this name.
constexpr const char* kPairedRequests = "two rewarded requests in one frame";

struct Credit {
  Credit(std::string w, Amounts a, int64_t until, bool owed = false, Ref<GameObject> by = {}, int after = 2)
      : what(std::move(w)), amounts(a), expires(until), mustPay(owed), payer(std::move(by)), grace(after) {}
  std::string what;
  Amounts amounts{};
  int64_t expires = 0;         // frame after which it is dropped
  bool mustPay = false;        // dropping it unpaid is a fault
  Ref<GameObject> payer;       // while it lives (and `grace` frames after), the credit stays open
  int grace = 2;
  int id = 0;
  bool paired = false;  // a reward asked for in the same frame as another one
};

class Ledger {
 public:
  void Begin() { _last = ReadStore(); }
  int Offer(Credit c) {
    c.id = ++_ids;
    _open.push_back(std::move(c));
    return _ids;
  }
  // A credit still open gets a last chance: it must be paid by `by`.
  void Owe(int id, int64_t by, bool mustPay, const std::string& why) {
    for (auto& c : _open)
      if (c.id == id) {
        c.expires = by;
        c.mustPay = mustPay;
        c.what += why;
      }
  }

  void Check(Episode& e) {
    const int64_t f = e.frame();
    Amounts now = ReadStore(), d{};
    for (int i = 0; i < kAccounts; ++i) d[size_t(i)] = now[size_t(i)] - _last[size_t(i)];
    _last = now;
    if (d != Amounts{}) Draw(e, d);
    if (e.failed()) return;
    for (auto it = _open.begin(); it != _open.end();) {
      if (it->payer) it->expires = std::max(it->expires, f + it->grace);
      if (it->expires >= f) {
        ++it;
        continue;
      }
      if (it->mustPay) {
        e.Fail(it->what == "a flying star" || it->what == "a star of the win panel" ? "stars in flight"
               : it->paired || PairedLately(e) ? kPairedRequests
                                               : Invariant(it->amounts), it->what + " was never paid (" + Show(it->amounts) + ")");
        if (e.failed()) return;
      }
      it = _open.erase(it);
    }
  }
  // At the end: what had to be paid and is still in flight gets its time, then must be paid.
  void Settle(Episode& e) {
    for (int i = 0; i < 240 && !e.failed(); ++i) {
      bool owed = false;
      for (auto& c : _open) owed |= c.mustPay;
      if (!owed) return;
      e.Frame();
    }
  }
  int64_t pairedAt = -1;  // the last frame with two booster presses
  bool PairedLately(const Episode& e) const { return pairedAt >= 0 && e.frame() - pairedAt < 60 * 30; }

  std::string OpenCredits() const {
    std::string s;
    for (auto& c : _open) s += "\n    open: " + c.what + " (" + Show(c.amounts) + ")" + (c.mustPay ? ", owed" : "");
    return s.empty() ? "\n    no open credits" : s;
  }

 private:
  static const char* Invariant(const Amounts& a) { return a[Stars] ? "stars" : "stock"; }
  // The change must be exactly the sum of some open credits: fewest first, earliest first.
  void Draw(Episode& e, const Amounts& d) {
    const size_t n = std::min<size_t>(_open.size(), 16);
    int best = -1, bestCount = 99;
    for (uint32_t mask = 0; mask < (1u << n); ++mask) {
      const int count = __builtin_popcount(mask);
      if (count >= bestCount) continue;
      Amounts sum{};
      for (size_t i = 0; i < n; ++i)
        if (mask & (1u << i))
          for (int k = 0; k < kAccounts; ++k) sum[size_t(k)] += _open[i].amounts[size_t(k)];
      if (sum == d) best = int(mask), bestCount = count;
    }
    if (best < 0) {
      // A booster paid while an ad shown for another one waits: the reward went astray.
      bool astray = false, paired = false;
      for (size_t i = 0; i < n; ++i)
        for (int k = Freezes; k < kAccounts; ++k)
          if (d[size_t(k)] == 1 && _open[i].what.rfind("the reward of an ad", 0) == 0 && _open[i].amounts[size_t(k)] == 0) {
            astray = true;
            paired |= _open[i].paired;
          }
      // Or one paid while two requests of a frame are still being answered.
      bool booster = false;
      for (int k = Freezes; k < kAccounts; ++k) booster |= d[size_t(k)] == 1;
      paired |= booster && PairedLately(e);
      e.Fail(paired ? kPairedRequests : astray ? "reward to the wrong booster" : Invariant(d), "the store changed by " + Show(d) + " with nothing to pay for it (now " + Show(_last) +
                               "; last action " + e.lastAction() + ")" + OpenCredits());
      return;
    }
    for (size_t i = n; i-- > 0;)
      if (uint32_t(best) & (1u << i)) _open.erase(_open.begin() + long(i));
  }

  Amounts _last{};
  std::vector<Credit> _open;
  int _ids = 0;
};

// ------------------------------------------------------------------ what an episode keeps

struct AdSeen {
  Ref<GameObject> overlay;
  std::string owner;  // the request that showed it; empty for interstitials and app-open ads
  int account = -1;   // the booster it pays, or -1
  bool multiplier = false;
  double remaining = 99;
  int credit = 0;
};

struct Request {
  std::string what;
  int account = -1;
  bool multiplier = false;
  int64_t until = 0;
  int64_t frame = 0;
  bool paired = false;
};

void AddRequest(std::vector<Request>& requests, Request r) {
  for (auto& other : requests)
    if (other.frame == r.frame) other.paired = r.paired = true;
  requests.push_back(std::move(r));
}

struct State {
  Ledger ledger;
  std::vector<Request> requests;  // rewarded requests not yet matched to an ad on screen
  std::vector<AdSeen> ads;
  std::vector<Ref<GameObject>> piles;  // star piles and rack stars already credited
  std::set<const GameObject*> clearing;  // goods items whose clear had begun at the last frame
  // panels and countdown
  bool won = false;
  int64_t boardEmptyAt = -1;
  float lastTime = -1;
  bool lastStopped = false;
  std::string lastStopper;
  float lastCombo = -1;
  bool lastLost = false;
  bool lastOffer = false;       // the goods time-up offer was up at the last frame
  const void* scope = nullptr;  // the board or rack controller the trackers above follow
};

State& S(Episode& e) { return *static_cast<State*>(e.user.get()); }

double OverlayRemaining(GameObject* o) {
  for (auto& c : o->components())
    if (c->GetType().IsA("SimAdOverlay"))
      if (const FieldInfo* f = c->GetType().FindField("remaining")) return f->get(*c).get<double>();
  return 99;
}

// A rewarded ad says so on its card: the primary network's title, the secondary's placement.
bool IsRewarded(GameObject* overlay) {
  for (Text* t : overlay->GetComponentsInChildren<Text>())
    if (t->text.find("rewarded") != std::string::npos || t->text.find("Rewarded") != std::string::npos) return true;
  return false;
}

// What a press of a button is expected to pay or cost, read off what it is bound to.
void Expect(Episode& e, const std::string& bindings, int window) {
  State& st = S(e);
  const int64_t until = e.frame() + window;
  auto has = [&](const char* op) { return bindings.find(op) != std::string::npos; };
  struct Booster {
    const char* op;
    Account account;
    int (*stock)();
  };
  static const Booster boosters[] = {{"NewGameManager.TimeFreeze", Freezes, &GlobalValues::TotalTimeFreezes},
                                     {"NewGameManager.ShuffleItems", Shuffles, &GlobalValues::TotalShuffles},
                                     {"NewGameManager.HammerItem", Hammers, &GlobalValues::TotalHammers},
                                     {"NewGameManager.timeIncreaseByBar", ExtraTime, &GlobalValues::TotalTime}};
  for (auto& b : boosters) {
    if (!has(b.op)) continue;
    if (b.stock() > 0) {
      Credit c{std::string("a use of ") + kAccountNames[b.account], {}, until};
      c.amounts[b.account] = -1;
      st.ledger.Offer(c);
    } else {
      AddRequest(st.requests, {b.op, b.account, false, until, e.frame()});
    }
  }
  // The shop's bundles: stars and the same number of every booster.
  struct Bundle {
    const char* op;
    int stars, each;
  };
  static const Bundle bundles[] = {{"StorePurchasing.BasicBudle", 10, 2},
                                   {"StorePurchasing.LimitedPackageBundle", 20, 3},
                                   {"StorePurchasing.PremiumBundle", 100, 8},
                                   {"StorePurchasing.Premium_PremiumBundle", 200, 8}};
  for (auto& b : bundles)
    if (has(b.op)) st.ledger.Offer({b.op, Amounts{b.stars, b.each, b.each, b.each, b.each}, until});
  if (has("NewGameManager.GetTime") || has("GamePlayHandler.GetTime")) st.ledger.Offer({"more time for 800 stars", Amounts{-800}, until});
  if (has("GamePlayHandler.StopArrow") || has("RackLevelMenu.Claim"))
    AddRequest(st.requests, {"the multiplier's claim", -1, true, until, e.frame()});
  if (has("NewGameManager.showadsandtime")) AddRequest(st.requests, {"more time for an ad", -1, false, until, e.frame()});
  // A hammer aimed and cancelled goes back to stock.
  if (has("HammerAim.Cancel")) {
    Credit c{"a cancelled hammer", {}, until};
    c.amounts[Hammers] = 1;
    st.ledger.Offer(c);
  }
  // A priced theme that is still locked costs its price in stars, once.
  const std::string theme = "rewardItems.watchVideo on ";
  for (size_t at = bindings.find(theme); at != std::string::npos; at = bindings.find(theme, at + 1)) {
    const size_t from = at + theme.size(), to = bindings.find_first_of("+]", from);
    GameObject* g = e.world.FindPath(bindings.substr(from, to == std::string::npos ? std::string::npos : to - from));
    auto* item = g ? g->GetComponent<rewardItems>() : nullptr;
    if (item && item->coins && !item->IsUnlocked()) st.ledger.Offer({"a theme for " + std::to_string(item->price) + " stars", Amounts{-item->price}, until});
  }
}

// New ads on screen belong to the request that was waiting; closed ones pay their owner.
void WatchAds(Episode& e) {
  State& st = S(e);
  const int64_t f = e.frame();
  std::erase_if(st.requests, [&](const Request& r) { return r.until < f; });
  for (GameObject* o : e.AdOverlays()) {
    bool known = false;
    for (auto& a : st.ads) known |= a.overlay.get() == o;
    if (known) continue;
    AdSeen seen;
    seen.overlay = o;
    if (!st.requests.empty() && IsRewarded(o)) {
      // The latest press opened it: an earlier one that found no ad showed nothing then.
      const Request r = st.requests.back();
      st.requests.pop_back();
      seen.owner = r.what;
      seen.account = r.account;
      seen.multiplier = r.multiplier;
      // A rewarded ad may pay from the moment it opens until a little after it closes.
      if (r.multiplier) {
        const int reward = GamePlayHandler::Instance ? GamePlayHandler::Instance->StarsReward : 0;
        Credit c{"the multiplier's " + std::to_string(reward) + " stars", {reward}, f + 60 * 60};
        seen.credit = st.ledger.Offer(c);
      }
      if (r.account >= 0) {
        Credit c{"the reward of an ad shown for " + r.what, {}, f + 60 * 60};
        c.amounts[size_t(r.account)] = 1;
        c.paired = r.paired;
        seen.credit = st.ledger.Offer(c);
      }
    }
    st.ads.push_back(seen);
  }
  for (auto it = st.ads.begin(); it != st.ads.end();) {
    if (it->overlay) {
      it->remaining = OverlayRemaining(it->overlay.get());
      ++it;
      continue;
    }
    // Gone: watched to its end when its countdown was in its last frame.
    const bool watched = it->remaining <= 1.5 / 60;
    if (it->credit) st.ledger.Owe(it->credit, f + 20, watched, watched ? ", watched to its end" : ", closed early");
    it = st.ads.erase(it);
  }
}

// Every star pile or rack star on screen is a credit once, open while it flies.
void WatchPiles(Episode& e) {
  State& st = S(e);
  std::erase_if(st.piles, [](const Ref<GameObject>& r) { return !r; });
  auto known = [&](GameObject* g) {
    for (auto& r : st.piles)
      if (r.get() == g) return true;
    return false;
  };
  for (Collectables* c : FindObjectsOfType<Collectables>()) {
    GameObject* g = c->gameObject();
    if (c->collectableType != Collectables::Type::Stars || g->name.find("(Clone)") == std::string::npos || known(g)) continue;
    st.piles.emplace_back(g);
    // A pile made with no amount pays one (its own start says so).
    st.ledger.Offer({"a star pile of " + std::to_string(std::max(1, c->coinsAmount)), {std::max(1, c->coinsAmount)}, e.frame() + 2,
                     false, g});
  }
  // The win panel's stars are owed from the moment it shows, each one whether it has been sent
  // yet or not: they are paid as they land, and what is left when the panel goes.
  for (WinPopUp* w : FindObjectsOfType<WinPopUp>()) {
    GameObject* g = w->gameObject();
    if (known(g)) continue;
    st.piles.emplace_back(g);
    for (int i = 0; i < w->starsOwed(); ++i) st.ledger.Offer({"a star of the win panel", {1}, e.frame() + 2, true, g, 30});
  }
  for (PrefabStars* p : FindObjectsOfType<PrefabStars>()) {
    GameObject* g = p->gameObject();
    if (!p->target || p->owed || known(g)) continue;
    st.piles.emplace_back(g);
    // A star that flies to the counter pays one when it lands; leaving the level through the
    // game's own buttons must not lose it.
    // It is gone as it lands; the counter takes the star a moment later.
    st.ledger.Offer({"a flying star", {1}, e.frame() + 2, true, g, 30});
  }
}

const Invariant kLedger{"stars and stock", [](Episode& e) {
                          WatchAds(e);
                          WatchPiles(e);
                          S(e).ledger.Check(e);
                        }};

const Invariant kOneAd{"one full-screen ad", [](Episode& e) {
                         auto ads = e.AdOverlays();
                         if (ads.size() > 1) e.Fail("one full-screen ad", std::to_string(ads.size()) + " full-screen ads on screen at once");
                       }};

bool Active(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }

// The countdown holds still for a whole frame in which something that stops it was up at both
// ends.
bool AfterWin(const std::string& stopper) {
  return stopper == "the win sequence" || stopper == "the won panel" || stopper == "the win panel";
}

// `holding` lists every stopper on screen, the first one named in a failure.
void CheckCountdown(Episode& e, float now, const std::vector<std::string>& holding) {
  State& st = S(e);
  const std::string stopper = holding.empty() ? "" : holding.front();
  const bool stopped = !stopper.empty();
  // A stopper that lets go in a frame (an ad closed, the shop's OK) gives that frame back to
  // play: one step of the countdown may run before the next stopper (a win completing, the
  // time-up panel) takes over in the same frame.
  const bool letGo = std::find(holding.begin(), holding.end(), st.lastStopper) == holding.end();
  const float allowed = letGo ? 1.f / 60 + 1e-4f : 1e-5f;  // the player's fixed step
  if (st.lastTime >= 0 && st.lastStopped && stopped && now < st.lastTime - allowed)
    e.Fail(st.lastStopper == "a full-screen ad" ? "time under an ad"
           : AfterWin(stopper) || AfterWin(st.lastStopper) ? "time in the win pause"
                                                           : "time", "the countdown moved from " + std::to_string(st.lastTime) + " to " + std::to_string(now) + " while " +
                       (st.lastStopper == stopper ? stopper + " was" : st.lastStopper + " and then " + stopper + " were") + " on screen");
  st.lastTime = now;
  st.lastStopped = stopped;
  st.lastStopper = stopper;
}

// ------------------------------------------------------------------ shared actions

std::optional<std::string> TapButton(Episode& e, Button* b) {
  const std::string what = e.world.PathOf(b->gameObject()) + " [" + Episode::BindingsOf(b) + "]";
  e.TapObject(b->gameObject());  // what it pays is expected as the release goes out
  return what;
}

const Action kAnyButton{"button", 5, [](Episode& e) -> std::optional<std::string> {
                          auto buttons = e.Buttons();
                          std::erase_if(buttons, [](Button* b) { return b->gameObject()->parent() && b->gameObject()->name == "Countdown"; });
                          if (buttons.empty()) return std::nullopt;
                          return TapButton(e, e.dice.Pick(buttons));
                        }};

const Action kCloseAd{"close ad", 2, [](Episode& e) -> std::optional<std::string> {
                        auto& ads = e.world.Get<services::SimAdNetworks>();
                        if (!ads.showing()) return std::nullopt;
                        ads.PressClose();
                        return std::string("the close button of the ad on screen");
                      }};

const Action kWait{"wait", 2, [](Episode& e) -> std::optional<std::string> {
                     int n = e.dice.Int(1, 240);
                     e.Frames(n);
                     return std::to_string(n) + " frames";
                   }};

// A booster press from stock costs one: set the store's starting stocks at random so both
// paths come up. Levels from 12 on have every booster unlocked.
void RandomStore(Episode& e) {
  GlobalValues::SetTotalStars(e.dice.Chance(0.5) ? e.dice.Int(0, 200) : e.dice.Int(700, 2000));
  GlobalValues::SetTotalTimeFreezes(e.dice.Int(0, 2));
  GlobalValues::SetTotalShuffles(e.dice.Int(0, 2));
  GlobalValues::SetTotalHammers(e.dice.Int(0, 2));
  GlobalValues::SetTotalTime(e.dice.Int(0, 2));
}

void Begin(Episode& e) {
  auto st = std::make_shared<State>();
  e.user = st;
  st->ledger.Begin();
  // Any release of the pointer may click the button under it, whatever the action meant.
  e.beforeRelease = [&e](Vec2 p) {
    EventSystem* es = EventSystem::current();
    RaycastResult hit = es ? es->Raycast(p) : RaycastResult{};
    Button* b = hit.gameObject ? hit.gameObject->GetComponentInParent<Button>() : nullptr;
    if (b && b->interactable) Expect(e, Episode::BindingsOf(b), 4);
  };
}

// ------------------------------------------------------------------ goods

std::vector<ItemSlot*> BoardSlots() {
  LevelHolder* b = LevelHolder::Instance.get();
  return b ? b->gameObject()->GetComponentsInChildren<ItemSlot>(true) : std::vector<ItemSlot*>{};
}

bool InGoods(Episode& e) { return e.world.SceneName() == kGoods && LevelHolder::Instance && NewGameManager::Instance; }

const Action kGoodMove{"move", 8, [](Episode& e) -> std::optional<std::string> {
                         if (!InGoods(e)) return std::nullopt;
                         auto m = FindBoardMove(*LevelHolder::Instance, unsigned(e.dice.Int(0, 1000)));
                         if (!m) return std::nullopt;
                         const int frames = e.dice.Int(1, 14);
                         std::ostringstream s;
                         s << "(" << m->fromScreen.x << "," << m->fromScreen.y << ")->(" << m->toScreen.x << "," << m->toScreen.y
                           << ") in " << frames;
                         e.Drag(m->fromScreen, m->toScreen, frames);
                         return s.str();
                       }};

// Any item, front or back layer, cleared or not, to any slot or anywhere.
const Action kWildDrag{"drag", 5, [](Episode& e) -> std::optional<std::string> {
                         if (!InGoods(e)) return std::nullopt;
                         std::vector<ItemSlot*> full, all = BoardSlots(), vanishing;
                         for (ItemSlot* s : all)
                           if (GameObject* it = s->Item(); it && it->activeInHierarchy()) {
                             full.push_back(s);
                             if (auto* d = it->GetComponent<game::Drag>(); d && d->_clearing) vanishing.push_back(s);
                           }
                         if (full.empty()) return std::nullopt;
                         // Half the time, an item on its way out when there is one.
                         ItemSlot* from = !vanishing.empty() && e.dice.Chance(0.5) ? e.dice.Pick(vanishing) : e.dice.Pick(full);
                         Vec2 a = Episode::ScreenOf(from->Item());
                         Vec2 b = e.dice.Chance(0.8) ? Episode::ScreenOf(e.dice.Pick(all)->gameObject())
                                                     : Vec2{e.dice.Real(0, 1080), e.dice.Real(0, 1920)};
                         const int frames = e.dice.Int(1, 14);
                         std::ostringstream s;
                         s << e.world.PathOf(from->gameObject()) << (from->Item()->GetComponent<game::Drag>()->_clearing ? " (vanishing)" : "")
                           << " -> (" << b.x << "," << b.y << ") in " << frames;
                         e.Drag(a, b, frames);
                         return s.str();
                       }};

// A finger on the button's centre would press it: nothing (a panel, an ad) lies over it.
bool Reachable(Button* b) {
  EventSystem* es = EventSystem::current();
  RaycastResult hit = es ? es->Raycast(Episode::ScreenOf(b->gameObject())) : RaycastResult{};
  return hit.gameObject && hit.gameObject->GetComponentInParent<Button>() == b;
}

GameObject* BoosterButton(int i) {
  NewGameManager* gm = NewGameManager::Instance.get();
  if (!gm) return nullptr;
  const Ref<GameObject>* all[] = {&gm->timerBtn, &gm->shuffleButton, &gm->timeFreezeBtn, &gm->hammerBtn};
  return all[i]->get();
}

const Action kBooster{"booster", 4, [](Episode& e) -> std::optional<std::string> {
                        if (!InGoods(e)) return std::nullopt;
                        GameObject* g = BoosterButton(e.dice.Int(0, 3));
                        Button* b = g ? g->GetComponent<Button>() : nullptr;
                        if (!b || !g->activeInHierarchy()) return std::nullopt;
                        return TapButton(e, b);
                      }};

// Two booster buttons in one frame, as two fingers (or a button and a key) would.
const Action kTwoBoosters{"two boosters in one frame", 2, [](Episode& e) -> std::optional<std::string> {
                            if (!InGoods(e) || !e.AdOverlays().empty()) return std::nullopt;
                            // Both fingers land before either press has any effect (an ad it shows).
                            std::vector<Button*> pressed;
                            for (int k = 0; k < 2; ++k) {
                              GameObject* g = BoosterButton(e.dice.Int(0, 3));
                              Button* b = g ? g->GetComponent<Button>() : nullptr;
                              if (b && b->interactable && g->activeInHierarchy() && Reachable(b)) pressed.push_back(b);
                            }
                            std::string what;
                            if (pressed.size() == 2) S(e).ledger.pairedAt = e.frame();
                            for (Button* b : pressed) {
                              Expect(e, Episode::BindingsOf(b), 4);  // the stock as this press finds it
                              b->Click();
                              // An ad shown by this press is this press's, and what it paid (a
                              // rewarded video pays as it opens) is settled before the next
                              // press's use of stock could cancel it out in the frame's sum.
                              WatchAds(e);
                              WatchPiles(e);
                              S(e).ledger.Check(e);
                              if (e.failed()) return what;
                              what += (what.empty() ? "" : " and ") + Episode::BindingsOf(b);
                            }
                            if (what.empty()) return std::nullopt;
                            e.Frame();
                            return what;
                          }};

const Action kHammerTap{"hammer tap", 3, [](Episode& e) -> std::optional<std::string> {
                          if (!InGoods(e) || !GlobalValues::HammerSelected) return std::nullopt;
                          std::vector<ItemSlot*> full;
                          for (ItemSlot* s : BoardSlots())
                            if (s->Item() && s->Item()->activeInHierarchy()) full.push_back(s);
                          if (full.empty()) return std::nullopt;
                          ItemSlot* s = e.dice.Pick(full);
                          const std::string what = e.world.PathOf(s->gameObject());
                          e.TapObject(s->Item());
                          return what;
                        }};

const Action kTimeUp{"time up", 1, [](Episode& e) -> std::optional<std::string> {
                       Timer* t = InGoods(e) ? NewGameManager::Instance->CurrentTimer() : nullptr;
                       if (!t || t->timesUp) return std::nullopt;
                       // As the inspector (or the runner's set) would: the countdown runs out soon.
                       t->totalTime = e.dice.Real(0.02f, 2.f);
                       S(e).lastTime = -1;  // this change is ours, not the countdown's
                       return "countdown set to " + std::to_string(t->totalTime);
                     }};

const Action kGoodsExit{"exit", 1, [](Episode& e) -> std::optional<std::string> {
                          NewGameManager* gm = InGoods(e) ? NewGameManager::Instance.get() : nullptr;
                          // A button's press: none gets through a full-screen ad.
                          if (!gm || !e.AdOverlays().empty()) return std::nullopt;
                          static const char* ops[] = {"Retry", "NextLevel", "MainMenu"};
                          const char* op = ops[e.dice.Int(0, 2)];
                          gm->CallOp(op);
                          return std::string("NewGameManager.") + op;
                        }};

// Back into a goods level when the player wandered off (the menu, the loading screen).
const Action kBackToGoods{"back to play", 1, [](Episode& e) -> std::optional<std::string> {
                            if (InGoods(e) || e.world.SceneName() == "LoadingScene") return std::nullopt;
                            Input::Reset();
                            NewGameManager::levelRetry = false;
                            S(e).ledger.Check(e);
                            e.world.LoadSceneNow(kGoods);
                            e.Frames(2);
                            return std::string("load ") + kGoods;
                          }};

void GoodsBoard(Episode& e) {
  if (!InGoods(e)) return;
  std::map<std::string, int> kinds;
  std::map<const GameObject*, const ItemSlot*> owner;
  State& st = S(e);
  std::set<const GameObject*> clearing;
  for (ItemSlot* s : BoardSlots()) {
    int items = 0;
    for (auto& c : s->gameObject()->children())
      if (auto* d = c->isDestroyed() ? nullptr : c->GetComponent<game::Drag>()) {
        ++kinds[d->ItemName()];
        // A slot whose item has begun to vanish is free again: a drop may land beside it.
        if (d->_clearing)
          clearing.insert(c.get());
        else
          ++items;
      }
    if (items > 1) return e.Fail("board", e.world.PathOf(s->gameObject()) + " holds " + std::to_string(items) + " items");
    // An item that has begun to clear has already given its slot back.
    if (s->isAvailable && s->Item() && !s->Item()->GetComponent<game::Drag>()->_clearing)
      return e.Fail("slot free but taken", e.world.PathOf(s->gameObject()) + " says it is free but holds " + e.world.PathOf(s->Item()));
    if (!s->isAvailable && !s->Item())
      return e.Fail("slot taken but empty", e.world.PathOf(s->gameObject()) + " says it is taken but holds no item");
  }
  for (auto& [kind, n] : kinds)
    if (n % 3) return e.Fail("board", std::to_string(n) + " of " + kind + " on the board");
  // A pile pays for a triple whose clear begins in the same frame; one without three fresh
  // clears is paid for items already paid for.
  int fresh = 0, newPiles = 0;
  for (auto* g : clearing) fresh += !st.clearing.count(g);
  for (Collectables* c : FindObjectsOfType<Collectables>()) {
    bool known = false;
    for (auto& r : st.piles) known |= r.get() == c->gameObject();
    newPiles += c->collectableType == Collectables::Type::Stars && !known && c->gameObject()->name.find("(Clone)") != std::string::npos;
  }
  if (newPiles * 3 > fresh)
    return e.Fail("triple paid twice", std::to_string(newPiles) + " new star piles but only " + std::to_string(fresh) +
                               " items began to clear: a triple was paid twice (combo " + std::to_string(GlobalValues::ComboCount) + ")");
  st.clearing = std::move(clearing);
}

void GoodsPanels(Episode& e) {
  if (!InGoods(e)) return;
  State& st = S(e);
  NewGameManager* gm = NewGameManager::Instance.get();
  Timer* t = gm->CurrentTimer();
  const bool won = Active(gm->levelComplete), lost = Active(gm->levelFail);
  if (won && lost) return e.Fail("panels", "the won and the lost panel are both open");
  if (st.won && lost) return e.Fail("panels", "the lost panel opened after the win");
  st.won |= won;
  if (st.boardEmptyAt < 0 && LevelHolder::Instance->ItemsLeft() == 0 && t && !t->timesUp && t->totalTime > 0) st.boardEmptyAt = e.frame();
  if (st.boardEmptyAt >= 0 && lost)
    return e.Fail("panels", "the board was emptied before time-up (frame " + std::to_string(st.boardEmptyAt) + ") but the level was lost");
  if (st.boardEmptyAt >= 0 && !st.won && e.frame() - st.boardEmptyAt > 60 * 15)
    return e.Fail("panels", "the board was emptied before time-up (frame " + std::to_string(st.boardEmptyAt) + ") and no win panel came");
}

void GoodsTime(Episode& e) {
  if (!InGoods(e)) {
    S(e).lastTime = -1;
    return;
  }
  State& st = S(e);
  NewGameManager* gm = NewGameManager::Instance.get();
  Timer* t = gm->CurrentTimer();
  if (!t) return;
  std::vector<std::string> holding;
  if (!e.AdOverlays().empty()) holding.push_back("a full-screen ad");
  if (Active(gm->StorePopup)) holding.push_back("the shop");
  // Until a continue (more time) lets it go on while the panel leaves.
  if (Active(gm->levelFail) && t->timesUp) holding.push_back("the lost panel");
  if (Active(gm->levelComplete)) holding.push_back("the won panel");
  if (Active(gm->timeFreezePanel)) holding.push_back("the time freeze");
  if (gm->WinUnderway()) holding.push_back("the win sequence");
  CheckCountdown(e, t->totalTime, holding);
  if (e.failed()) return;
  // The combo meter holds still behind the lost panel too.
  ComboController* combo = ComboController::Instance.get();
  const float fill = combo && combo->fillBar ? combo->fillBar->fillAmount : -1;
  const bool lost = Active(gm->levelFail);
  if (st.lastLost && lost && st.lastCombo >= 0 && fill < st.lastCombo - 1e-5f)
    return e.Fail("combo behind the lost panel", "the combo meter drained from " + std::to_string(st.lastCombo) + " to " + std::to_string(fill) +
                              " behind the lost panel");
  st.lastCombo = fill;
  st.lastLost = lost;
}

// The HUD shows the store: each booster's stock ("Ad" when empty), and the stars on the
// time-up offer once it has been up for a frame.
void GoodsHud(Episode& e) {
  if (!InGoods(e)) return;
  State& st = S(e);
  NewGameManager* gm = NewGameManager::Instance.get();
  struct Label {
    const Ref<Text>& text;
    int (*stock)();
    const char* name;
  } labels[] = {{gm->totalTimeFreezeText, &GlobalValues::TotalTimeFreezes, "time freeze"},
                {gm->totalRocketsText, &GlobalValues::TotalShuffles, "shuffle"},
                {gm->totalHammersText, &GlobalValues::TotalHammers, "hammer"},
                {gm->totalTimerText, &GlobalValues::TotalTime, "extra time"}};
  for (auto& l : labels) {
    if (!l.text) continue;
    const int n = l.stock();
    const std::string want = n <= 0 ? "Ad" : std::to_string(n);
    if (l.text->text != want)
      return e.Fail("booster labels", std::string("the ") + l.name + " button shows \"" + l.text->text + "\" with " + std::to_string(n) + " in stock");
  }
  // A booster that takes presses has shed its padlock.
  for (int i = 0; i < 4; ++i) {
    GameObject* g = BoosterButton(i);
    Button* b = g ? g->GetComponent<Button>() : nullptr;
    GameObject* lock = g ? g->Find("Lock") : nullptr;
    if (b && b->interactable && lock && lock->activeSelf())
      return e.Fail("padlock", e.world.PathOf(g) + " takes presses but still shows its padlock");
  }
  const bool offer = Active(gm->levelFail) && gm->starstext && gm->starstext->gameObject()->activeInHierarchy();
  if (offer && st.lastOffer && gm->starstext->text != std::to_string(GlobalValues::TotalStars()))
    return e.Fail("time-up star label", "the time-up offer shows " + gm->starstext->text + " stars with " +
                                    std::to_string(GlobalValues::TotalStars()) + " stored");
  st.lastOffer = offer;
}

// A new goods level changes the board under the trackers.
void GoodsSceneWatch(Episode& e) {
  State& st = S(e);
  const void* board = InGoods(e) ? static_cast<const void*>(LevelHolder::Instance.get()) : nullptr;
  if (board != st.scope) {
    st.won = false;
    st.boardEmptyAt = -1;
    st.lastTime = -1;
    st.lastLost = false;
    st.clearing.clear();
    st.scope = board;
  }
}

Mode GoodsMode() {
  Mode m;
  m.name = "goods";
  m.start = [](Episode& e) {
    RandomStore(e);
    // Level 1 to 20: easy and main pools, boosters locked and unlocked.
    const int level = e.dice.Int(1, 20);
    GlobalValues::SetCurrentLevel(level);
    for (auto [key, at] : {std::pair{keys::timerBtn, 3}, {keys::shuffleButton, 6}, {keys::timeFreezeBtn, 9}, {keys::hammerBtn, 12}})
      if (level > at) Prefs::SetInt(key, 1);
    Begin(e);
    if (!e.world.LoadSceneNow(kGoods)) return false;
    e.Frames(2);
    return InGoods(e);
  };
  m.actions = {kGoodMove, kWildDrag, kAnyButton, kBooster, kTwoBoosters, kHammerTap, kTimeUp, kCloseAd, kWait, kGoodsExit, kBackToGoods};
  m.invariants = {{"scene", GoodsSceneWatch}, {"board", GoodsBoard}, kLedger, {"panels", GoodsPanels}, {"time", GoodsTime}, {"HUD", GoodsHud}, kOneAd};
  m.finish = [](Episode& e) { S(e).ledger.Settle(e); };
  return m;
}

// ------------------------------------------------------------------ racks

bool InRacks(Episode& e) { return e.world.SceneName().rfind("RackLevel", 0) == 0 && GamePlayHandler::Instance; }

std::vector<GameObject*> Bottles(Episode& e) {
  std::vector<GameObject*> out;
  std::function<void(GameObject*)> walk = [&](GameObject* g) {
    if (g->isDestroyed()) return;
    if (g->tag == kDraggableTag) out.push_back(g);
    for (auto& c : g->children()) walk(c.get());
  };
  for (auto& r : e.world.Roots()) walk(r.get());
  return out;
}

std::vector<RackCore*> Racks() { return FindObjectsOfType<RackCore>(); }

const Action kBottleDrag{"drag bottle", 8, [](Episode& e) -> std::optional<std::string> {
                           if (!InRacks(e)) return std::nullopt;
                           auto bottles = Bottles(e);
                           std::erase_if(bottles, [](GameObject* g) { return !g->activeInHierarchy(); });
                           auto racks = Racks();
                           if (bottles.empty() || racks.empty()) return std::nullopt;
                           GameObject* b = e.dice.Pick(bottles);
                           RackCore* r = e.dice.Pick(racks);
                           std::vector<GameObject*> slots;
                           for (auto& s : r->emptySlots)
                             if (s) slots.push_back(s.get());
                           GameObject* to = slots.empty() ? r->gameObject() : e.dice.Pick(slots);
                           const int frames = e.dice.Int(1, 20);
                           // Named first: the bottle may be gone once the drag is over.
                           const std::string what = e.world.PathOf(b) + " -> " + e.world.PathOf(to) + " in " + std::to_string(frames);
                           e.Drag(Episode::ScreenOf(b), Episode::ScreenOf(to), frames);
                           return what;
                         }};

// The level's own autoplayer for a while: it plays to the clears and the win panel.
const Action kRackAutoplay{"autoplay", 3, [](Episode& e) -> std::optional<std::string> {
                             GameObject* c = InRacks(e) ? e.world.FindPath("RackCanvas/LevelController") : nullptr;
                             auto* p = c ? c->GetComponent<scenes::RackAutoPlayer>() : nullptr;
                             if (!p) return std::nullopt;
                             const int n = e.dice.Int(20, 300);
                             p->playing = true;
                             e.Frames(n);
                             if (GameObject* still = e.world.FindPath("RackCanvas/LevelController"))
                               if (auto* q = still->GetComponent<scenes::RackAutoPlayer>()) q->playing = false;
                             Input::Reset();
                             return std::to_string(n) + " frames";
                           }};

const Action kRackTimeUp{"time up", 1, [](Episode& e) -> std::optional<std::string> {
                           GamePlayHandler* h = InRacks(e) ? GamePlayHandler::Instance.get() : nullptr;
                           TimmerScript* t = h ? h->TimeText.get() : nullptr;
                           if (!t || !t->TimeUp || t->totalTime <= 0) return std::nullopt;
                           t->totalTime = e.dice.Real(0.02f, 2.f);
                           S(e).lastTime = -1;  // this change is ours, not the countdown's
                           return "countdown set to " + std::to_string(t->totalTime);
                         }};

const Action kBackToRacks{"back to play", 1, [](Episode& e) -> std::optional<std::string> {
                            if (InRacks(e) || e.world.SceneName() == "LoadingScene") return std::nullopt;
                            Input::Reset();
                            S(e).ledger.Check(e);
                            const std::string name = "RackLevel" + std::to_string(e.dice.Int(1, 12));
                            e.world.LoadSceneNow(name);
                            e.Frames(2);
                            return "load " + name;
                          }};

void RackBoard(Episode& e) {
  if (!InRacks(e)) return;
  size_t size = 0;
  for (RackCore* r : Racks()) {
    if (!r->isSpareRow && r->emptySlots.size() > size) size = r->emptySlots.size();
    for (auto& s : r->emptySlots) {
      int n = 0;
      if (s)
        for (auto& c : s->children()) n += !c->isDestroyed() && c->tag == kDraggableTag;
      if (n > 1) return e.Fail("board", e.world.PathOf(s.get()) + " holds " + std::to_string(n) + " bottles");
    }
  }
  if (size == 0) return;
  std::map<std::string, int> kinds;
  for (GameObject* b : Bottles(e)) ++kinds[b->name];
  for (auto& [kind, n] : kinds)
    if (n % int(size)) return e.Fail("board", std::to_string(n) + " bottles of " + kind + " for racks of " + std::to_string(size));
}

void RackPanels(Episode& e) {
  if (!InRacks(e)) return;
  State& st = S(e);
  GamePlayHandler* h = GamePlayHandler::Instance.get();
  TimmerScript* t = h->TimeText.get();
  GameObject* win = e.world.FindPath("RackCanvas/WinGame");
  const bool won = win && win->activeInHierarchy();
  const bool offer = t && (Active(t->timepopup) || Active(t->timepopup2));
  if (won && offer) return e.Fail("rack panels", "the time-up offer is open over the win panel");
  if (st.won && offer) return e.Fail("rack panels", "the time-up offer opened after the win");
  st.won |= won;
  if (st.boardEmptyAt < 0 && h->wincount <= 0 && t && t->totalTime > 0) st.boardEmptyAt = e.frame();
  if (st.boardEmptyAt >= 0 && offer)
    return e.Fail("rack panels", "every rack was cleared before time-up (frame " + std::to_string(st.boardEmptyAt) + ") but time ran out");
}

// A panel whose "Out" animation is playing is on its way off the screen.
bool Leaving(GameObject* root) {
  for (auto* a : root->GetComponentsInChildren<TweenAnimation>(true))
    if (a->id == "Out" && a->isPlaying()) return true;
  return false;
}

void RackTime(Episode& e) {
  if (!InRacks(e)) {
    S(e).lastTime = -1;
    return;
  }
  GamePlayHandler* h = GamePlayHandler::Instance.get();
  TimmerScript* t = h->TimeText.get();
  if (!t) return;
  GameObject* win = e.world.FindPath("RackCanvas/WinGame");
  std::vector<std::string> holding;
  if (!e.AdOverlays().empty()) holding.push_back("a full-screen ad");
  if (Active(h->StorePopup)) holding.push_back("the shop");
  // Until a continue flies it out: the countdown goes on while it leaves.
  auto holds = [](const Ref<GameObject>& g) { return Active(g) && !Leaving(g.get()); };
  if (holds(t->timepopup) || holds(t->timepopup2)) holding.push_back("the time-up offer");
  if (win && win->activeInHierarchy()) holding.push_back("the win panel");
  CheckCountdown(e, t->totalTime, holding);
}

void RackSceneWatch(Episode& e) {
  State& st = S(e);
  const void* h = InRacks(e) ? static_cast<const void*>(GamePlayHandler::Instance.get()) : nullptr;
  if (h != st.scope) {
    st.won = false;
    st.boardEmptyAt = -1;
    st.lastTime = -1;
    st.scope = h;
  }
}

Mode RackMode() {
  Mode m;
  m.name = "racks";
  m.start = [](Episode& e) {
    RandomStore(e);
    Begin(e);
    const std::string name = "RackLevel" + std::to_string(e.dice.Int(1, 12));
    if (!e.world.LoadSceneNow(name)) return false;
    e.Frames(2);
    return InRacks(e);
  };
  m.actions = {kBottleDrag, kRackAutoplay, kAnyButton, kRackTimeUp, kCloseAd, kWait, kBackToRacks};
  m.invariants = {{"scene", RackSceneWatch}, kLedger, {"board", RackBoard}, {"panels", RackPanels}, {"time", RackTime}, kOneAd};
  m.finish = [](Episode& e) { S(e).ledger.Settle(e); };
  return m;
}

std::vector<Mode> AllModes() { return {GoodsMode(), RackMode()}; }

void Report(const chaos::Summary& s) {
  std::printf("chaos: %d episodes, %d steps, %lld frames;", s.episodes, s.steps, (long long)s.frames);
  for (auto& [name, n] : s.actions) std::printf(" %s %d,", name.c_str(), n);
  std::printf("\n");
  for (auto& [name, n] : s.skipped)
    std::printf("chaos: skipped \"%s\" %d times in %d episodes, first:%s\n", name.c_str(), n, s.skippedEpisodes.at(name),
                s.firstSkipped.at(name).c_str());
  if (s.failure) ADD_FAILURE() << s.failure->Report();
}

// SHELFPOP_CHAOS_SKIP=name,name: invariants whose breaks are counted and passed over.
std::vector<std::string> SkipList() {
  std::vector<std::string> out;
  const char* v = std::getenv("SHELFPOP_CHAOS_SKIP");
  std::stringstream s(v ? v : "");
  for (std::string name; std::getline(s, name, ',');)
    if (!name.empty()) out.push_back(name);
  return out;
}

uint64_t EnvNumber(const char* name, uint64_t otherwise) {
  const char* v = std::getenv(name);
  if (!v || !*v) return otherwise;
  char* end = nullptr;
  const unsigned long long n = std::strtoull(v, &end, 10);
  if (!end || *end) {
    ADD_FAILURE() << name << "=" << v << " is not a number";
    return otherwise;
  }
  return n;
}

// A run of both modes; the environment may change its seed and length.
void RunBothModes(uint64_t seed, int episodes) {
  chaos::Options o;
  o.seed = EnvNumber("SHELFPOP_CHAOS_RUN", seed);
  o.episodes = int(EnvNumber("SHELFPOP_CHAOS_EPISODES", uint64_t(episodes)));
  o.skip = SkipList();
  Report(chaos::RunChaos(AllModes(), o));
}

}  // namespace

TEST(Chaos, ShortRunKeepsEveryInvariant) { RunBothModes(7, 400); }

// Run by scripts/soak.
TEST(Chaos, DISABLED_Long) { RunBothModes(1000, 3000); }

// SHELFPOP_CHAOS_SEED=N SHELFPOP_CHAOS_MODE=goods|racks: one episode again, every step printed.
TEST(Chaos, Replay) {
  const uint64_t seed = EnvNumber("SHELFPOP_CHAOS_SEED", 0);
  if (!seed) GTEST_SKIP() << "set SHELFPOP_CHAOS_SEED (and SHELFPOP_CHAOS_MODE) to replay an episode";
  const char* modeName = std::getenv("SHELFPOP_CHAOS_MODE");
  const std::string want = modeName ? modeName : "goods";
  for (auto& m : AllModes())
    if (want == m.name) {
      chaos::Options o;
      o.verbose = true;
      o.skip = SkipList();
      Report(chaos::ReplayEpisode(m, seed, o));
      return;
    }
  FAIL() << "SHELFPOP_CHAOS_MODE=" << want << ": no such mode (goods, racks)";
}
