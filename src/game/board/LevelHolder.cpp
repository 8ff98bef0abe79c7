/*
 * Fills a board with items from number grids, watches for it to become empty and runs the win
 * sequence. Start gathers the slots and boxes first, then maps a base grid onto the slots and, if
 * wanted, a second grid onto layers it adds to the boxes. CheckLevelComplete announces an empty
 * board once, and WinAfterPause follows with OnWinBegins. FlyBoxesAway starts two routines side by
 * side, of which the left one reports the end to the listener.
 */
#include "game/board/LevelHolder.h"

#include <algorithm>
#include <random>

#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "game/levels/LevelDataTraits.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/Tween.h"
#include "game/audio/SoundManager.h"
#include "engine/ui/Image.h"
#include "game/audio/GameManager.h"
#include "game/board/BoardEvents.h"
#include "game/board/BoxHolder.h"
#include "game/board/Drag.h"
#include "game/board/ItemSlot.h"
#include "game/levels/KeptLevel.h"
#include "game/levels/LevelGenerator.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(LevelHolder, Component)
void LevelHolder::Reflect(TypeBuilder<LevelHolder>& t) {
  t.Field("stars", &LevelHolder::stars)
      .Field("levelCompete", &LevelHolder::levelCompete)
      .Field("itemPrefab", &LevelHolder::itemPrefab)
      .Field("levelDifficulty", &LevelHolder::levelDifficulty)
      .Field("useSecondLayer", &LevelHolder::useSecondLayer)
      .Field("secondLayerDifficulty", &LevelHolder::secondLayerDifficulty)
      .Field("secondLayerPrefab", &LevelHolder::secondLayerPrefab)
      .Field("_levelComplete", &LevelHolder::_levelComplete)
      .Field("_itemSlots", &LevelHolder::_itemSlots)
      .Field("_boxHolders", &LevelHolder::_boxHolders)
      .Field("_levelGenerator", &LevelHolder::_levelGenerator)
      .Field("_currentLevelData", &LevelHolder::_currentLevelData)
      .Field("_numberOfBoxes", &LevelHolder::_numberOfBoxes)
      .Field("canvasCollectibles", &LevelHolder::canvasCollectibles)
      .Field("left", &LevelHolder::left)
      .Field("Right", &LevelHolder::Right)
      .Field("onetime", &LevelHolder::onetime)
      .Field("Targets", &LevelHolder::Targets)
      .Field("fromLevel", &LevelHolder::fromLevel)
      .Computed("itemsLeft", [](const LevelHolder& h) { return Json(h.ItemsLeft()); });
  t.Op("CheckAllBoxLayers", &LevelHolder::CheckAllBoxLayers).Op("CheckLevelComplete", &LevelHolder::CheckLevelComplete);
}

// The board that woke last is the current one.
void LevelHolder::Awake() { Instance = this; }

void LevelHolder::SetLevelGenerator(LevelGenerator* g) { _levelGenerator = g; }

// The generator must be set before this runs, unless a retry supplies the grids. The slot list is
// taken before any second layer is added, so the slots of those layers are not gathered here.
void LevelHolder::Start() {
  _itemSlots.clear();
  for (ItemSlot* s : gameObject()->GetComponentsInChildren<ItemSlot>()) _itemSlots.push_back(s);
  _boxHolders.clear();
  for (BoxHolder* b : gameObject()->GetComponentsInChildren<BoxHolder>()) _boxHolders.push_back(b);
  _levelComplete = GetComponent<Animator>();
  // The animator stays off until CheckLevelComplete switches it on.
  if (_levelComplete) _levelComplete->SetEnabled(false);

  auto& retry1 = KeptLevel::Front();
  auto& retry2 = KeptLevel::Back();
  if (KeptLevel::levelRetry) {
    _currentLevelData = retry1.LevelData;
    MappingValuesToSlots(_currentLevelData, _itemSlots, false);
    if (useSecondLayer) {
      _currentLevelData = retry2.LevelData;
      InstantiateSecondLayers(_currentLevelData);
    }
    return;
  }
  if (!_levelGenerator) {
    Log::Error("LevelHolder " + gameObject()->name + ": no level generator");
    return;
  }
  auto base = _levelGenerator->GenerateLevel(levelDifficulty, 50);
  if (!base) return;
  _currentLevelData = *base;
  MappingValuesToSlots(_currentLevelData, _itemSlots, false);
  // One grid row stands for one box.
  _numberOfBoxes = _currentLevelData.rows;
  // Kept so that a retry can lay out the same grid without asking the generator.
  retry1.levelType = levelDifficulty;
  retry1.LevelData = _currentLevelData;
  if (useSecondLayer) {
    auto front = _levelGenerator->GenerateLevel(secondLayerDifficulty, 50);
    if (!front) return;
    // From here _currentLevelData holds the second grid; the base grid remains in retry1.
    _currentLevelData = *front;
    InstantiateSecondLayers(_currentLevelData);
    retry2.LevelData = _currentLevelData;
    retry2.levelType = secondLayerDifficulty;
  }
}

// Puts one item into a slot for each grid value of 1 or more; smaller values leave their slot
// empty. The value picks the picture, and without a listener the items get a null picture.
void LevelHolder::MappingValuesToSlots(const LevelData& grid, const std::vector<Ref<ItemSlot>>& slots,
                                       bool mapOtherLayer) {
  BoardListener* level = BoardEventsListener();
  if (!itemPrefab) return;
  for (int i = 0; i < grid.rows; ++i)
    for (int j = 0; j < grid.columns; ++j) {
      int v = grid.at(i, j);
      if (v < 1) continue;
      // Slots are counted row by row: with 3 columns, row 2, column 1 gives 2 * 3 + 1 = slot 7.
      size_t index = size_t(i * grid.columns + j);
      if (index >= slots.size() || !slots[index]) continue;  // a board smaller than its grid
      ItemSlot* slot = slots[index].get();
      GameObject* item = Instantiate(itemPrefab.get(), slot->gameObject(), false);
      item->SetActive(true);
      // The flag is set by hand because the item is created in the slot and does not pass through
      // MoveInto.
      slot->isAvailable = false;
      std::shared_ptr<Sprite> pic = level ? level->ItemPicture(v) : nullptr;
      item->transform().SetLocalPosition({0, 0, 0});
      if (auto* d = item->GetComponent<Drag>()) {
        // The shadow is the same picture, darkened by its own colour.
        if (Image* shade = d->shadow ? d->shadow->GetComponent<Image>() : nullptr) shade->sprite = pic;
        if (d->icon) d->icon->sprite = pic;
        d->SetSortingOrder(mapOtherLayer ? 10 : 5);
      }
    }
}

// Adds one layer per grid row to the box of the same index, stopping at whichever runs out first,
// rows or boxes.
void LevelHolder::InstantiateSecondLayers(const LevelData& data) {
  std::vector<Ref<ItemSlot>> slots;
  if (!secondLayerPrefab) return;
  for (int k = 0; k < data.rows && k < int(_boxHolders.size()); ++k) {
    BoxHolder* box = _boxHolders[size_t(k)].get();
    if (!box) continue;
    GameObject* layer = Instantiate(secondLayerPrefab.get(), box->gameObject(), false);
    layer->name = secondLayerPrefab->name;
    layer->SetActive(true);
    box->UpdateLayers();
    box->UpdateAllLayersProperties(BoxHolder::kBack, false);
    // Slots are appended box after box, to match the row order of the mapping. With 3 columns and
    // 3 slots in each layer, row 1 fills slots 3 to 5, which belong to box 1.
    for (ItemSlot* s : layer->GetComponentsInChildren<ItemSlot>()) slots.push_back(s);
  }
  MappingValuesToSlots(data, slots, true);
}

std::vector<int> LevelHolder::GenerateUniqueNumbers(int count) {
  // The generator's drawing rule with the board's box count as the bound; nothing calls it.
  std::mt19937 rng{unsigned(App::NowMillisecond())};
  std::vector<int> out;
  int bound = _numberOfBoxes;
  // Zero is rejected below, so only bound - 1 different values exist, and asking for more would
  // never end. A bound of 5 and a count of 9 give the numbers 1 to 4 in random order; a bound of 0
  // gives an empty list.
  count = std::min(count, bound - 1);
  std::uniform_int_distribution<int> draw(0, std::max(0, bound - 1));
  while (int(out.size()) < count) {
    int v = draw(rng);
    if (v == 0 || std::find(out.begin(), out.end(), v) != out.end()) continue;
    out.push_back(v);
  }
  return out;
}

void LevelHolder::CheckAllBoxLayers() {
  for (auto& b : _boxHolders)
    if (b) {
      b->CheckLayerIsEmpty();
      b->CheckItemsMatched();
    }
}

// An item that is still vanishing counts as present, so the board is complete only once the last
// one is gone. The result is worked out afresh on every call, while onetime lets the announcement
// through once.
void LevelHolder::CheckLevelComplete() {
  levelCompete = true;
  for (auto& s : _itemSlots)
    if (s && s->Item()) levelCompete = false;
  if (!(levelCompete && onetime)) return;
  if (GameManager::Instance && GameManager::Instance->vibration) App::Vibrate();
  onetime = false;
  if (_levelComplete) _levelComplete->SetEnabled(true);
  if (BoardListener* l = BoardEventsListener()) l->OnBoardEmptied();
  StartCoroutine(WinAfterPause());
}

Routine LevelHolder::WinAfterPause() {
  co_await WaitRealtime(2.0);
  if (BoardListener* l = BoardEventsListener()) l->OnWinBegins();
}

void LevelHolder::FlyBoxesAway() {
  StartCoroutine(LeftAnimateBoxes());
  StartCoroutine(AnimateBoxes());
}

namespace {
// The spin is not awaited, so it runs alongside the two moves, which take 0.2 and 0.5 seconds one
// after the other. The positions are passed by value because the routine still needs them after
// its first wait.
Routine FlyAway(GameObject* box, float spinZ, Vec3 first, Vec3 second) {
  tween::RotateTo(box, {0, 0, spinZ}, 0.2f, RotateMode::Shortest).SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
  co_await tween::MoveTo(box, first, 0.2f).SetEase(Ease::Linear);
  tween::MoveTo(box, second, 0.5f).SetEase(Ease::Linear);  // the first move ending means the box lives
}
}  // namespace

// Sends the left boxes off 0.2 seconds apart, with the win loop playing meanwhile. With 3 boxes
// they start at about 0.4, 0.6 and 0.8 seconds, the sound stops at 1.0 and the listener hears at
// 2.0.
Routine LevelHolder::LeftAnimateBoxes() {
  co_await Wait(0.4);
  AudioSource* loop = SoundManager::Instance ? SoundManager::Instance->winLoop.get() : nullptr;
  // Held as a Ref across the waits and tested again before the sound is stopped.
  Ref<AudioSource> loopRef = loop;
  if (loop) {
    loop->loop = true;
    loop->Play();
  }
  for (size_t i = 0; i < left.size(); ++i) {
    if (left[i] && Targets.size() >= 3 && Targets[0] && Targets[1])
      StartCoroutine(FlyAway(left[i].get(), -180, Targets[0]->transform().position(), Targets[1]->transform().position()));
    co_await Wait(0.2);
  }
  if (loopRef) {
    loopRef->Stop();
    loopRef->loop = false;
  }
  // A flight lasts about 0.7 seconds, so the last left box has finished before the listener is
  // told.
  co_await Wait(1.0);
  onetime = false;
  if (BoardListener* l = BoardEventsListener()) l->OnBoxesFlownAway();
}

// Starts a tenth of a second after the left side and turns the boxes the other way. Both sides
// pass through Targets[0]; these then leave for Targets[2] instead of Targets[1].
Routine LevelHolder::AnimateBoxes() {
  co_await Wait(0.5);
  for (size_t i = 0; i < Right.size(); ++i) {
    if (Right[i] && Targets.size() >= 3 && Targets[0] && Targets[2])
      StartCoroutine(FlyAway(Right[i].get(), 180, Targets[0]->transform().position(), Targets[2]->transform().position()));
    co_await Wait(0.2);
  }
}

// Unlike CheckLevelComplete, this ignores items whose clear has begun, so it can be true a little
// earlier.
bool LevelHolder::ClearedOut() const {
  for (auto& s : _itemSlots)
    if (s && s->ItemInPlay()) return false;
  return true;
}

int LevelHolder::ItemsLeft() const {
  int n = 0;
  // Searches the hierarchy anew instead of using _itemSlots, so slots of layers added after Start
  // are counted too. A slot adds at most one, even while a vanishing item and a new one share it.
  for (ItemSlot* s : gameObject()->GetComponentsInChildren<ItemSlot>())
    if (s->Item()) ++n;
  return n;
}

}  // namespace game
