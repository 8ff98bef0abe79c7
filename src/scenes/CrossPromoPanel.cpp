#include "scenes/CrossPromoPanel.h"

#include <algorithm>
#include <cmath>

#include "assets/art/ArtKit.h"
#include "engine/DataFiles.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/crosspromo/LoadCp.h"
#include "game/crosspromo/cpManager.h"
#include "scenes/GameData.h"
#include "scenes/SceneKit.h"
#include "scenes/SceneParts.h"
#include "scenes/data/CrossPromoData.h"

namespace scenes {
using namespace engine;

game::cpManager* EnsureCrossPromoManager(const std::string& dataFile) {
  if (game::cpManager* m = game::cpManager::instance.get()) return m;
  std::string error;
  auto data = LoadCrossPromoData(dataFile.empty() ? engine::DataFile("crosspromo.json") : dataFile, error);
  if (!data) {
    Log::Error(error);
    return nullptr;
  }
  GameObject* go = GameObject::Create("cpManager");
  auto* m = go->AddComponent<game::cpManager>();
  for (auto& e : data->entries) m->_links.push_back({e.name, e.TextUrl, e.ImageUrl, {}, nullptr});
  m->isAdBackendCall = data->isAdBackendCall;
  m->AdsStatusLink = data->AdsStatusLink;
  m->bannerAdLink = data->bannerAdLink;
  return m;
}

void MakeCrossPromoPanel(GameObject* parent) {
  game::cpManager* m = EnsureCrossPromoManager();
  if (!parent || !m || m->_links.empty()) return;
  const int n = int(m->_links.size());
  const Vec2 box = parent->transform().size();
  const float gap = 28, labelH = 44;
  const float side = std::max(40.f, std::min(box.y - labelH, (box.x - gap * float(n - 1)) / float(n)));
  const float rowW = side * float(n) + gap * float(n - 1);
  // The picture sits inside the card's visible body (the texture's shadow pads its lower
  // edge more than the others) and far enough in that even a square picture's corners stay
  // within the body's rounded corners, clear of its border: a JPEG has no clear corners.
  auto cardArt = ArtKit::Get("panel");
  const ArtKit::Margin shadow = ArtKit::ShadowMargin("panel");
  // Sliced drawing squeezes the borders of a card smaller than them, and the corner with them.
  const float squeeze = std::min(1.f, side / (cardArt->border[0] + cardArt->border[2]));
  // The panel's slice is its shadow margin, the corner's radius and one pixel.
  const float radius = (cardArt->border[0] - shadow.left - 1) * squeeze;
  const float left = shadow.left * squeeze, right = shadow.right * squeeze;
  const float bottom = shadow.bottom * squeeze, top = shadow.top * squeeze;
  // The card's border (up to 6 units) and a screen pixel's smoothing at the smallest window.
  const float clear = 8;
  const float inset = std::ceil(radius - std::max(0.f, radius - clear) / std::sqrt(2.f));
  const Vec2 body{side - left - right, side - bottom - top};
  const float pic = std::max(1.f, std::min(body.x, body.y) - 2 * inset);
  const Vec2 bodyOffset{(left - right) / 2, (bottom - top) / 2};
  for (int i = 0; i < n; ++i) {
    float x = -rowW / 2 + side / 2 + float(i) * (side + gap);
    // A rounded white card under the inset picture: square pictures and rounded ones look
    // alike. It shows with the tile's name, so a picture that never arrives leaves no empty
    // card.
    Image* card = kit::Img(parent, "Card" + std::to_string(i), cardArt, {side, side}, {x, labelH / 2});
    card->color = kit::kWhite;
    card->raycastTarget = false;
    card->gameObject()->SetActive(false);
    GameObject* tile = kit::Rect(parent, "Tile" + std::to_string(i), {pic, pic},
                                 {x + bodyOffset.x, labelH / 2 + bodyOffset.y});
    auto* raw = tile->AddComponent<RawImage>();
    auto* button = tile->AddComponent<Button>();
    button->interactable = false;  // until the picture is there
    auto* cp = tile->AddComponent<game::LoadCp>();
    cp->CpID = i;
    cp->YourRawImage = raw;
    button->onClick.AddBinding(cp, "OpenLink");
    // Shown with the picture, just under the card's body.
    Text* name = kit::Label(tile, "Name", m->_links[size_t(i)].name, 30, kit::kInk, {side + gap, labelH},
                            {-bodyOffset.x, -bodyOffset.y - side / 2 + bottom - labelH / 2 - 4});
    name->gameObject()->SetActive(false);
    cp->caption = name->gameObject();
    name->gameObject()->AddComponent<FollowActive>()->follower = card->gameObject();
  }
}

}  // namespace scenes
