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
  for (int i = 0; i < n; ++i) {
    float x = -rowW / 2 + side / 2 + float(i) * (side + gap);
    // A rounded white card under the inset picture: square pictures (a JPEG has no clear
    // corners) and rounded ones look alike. It shows with the tile's name, so a picture that
    // never arrives leaves no empty card.
    Image* card = kit::Img(parent, "Card" + std::to_string(i), ArtKit::Get("panel"), {side, side}, {x, labelH / 2});
    card->color = kit::kWhite;
    card->raycastTarget = false;
    card->gameObject()->SetActive(false);
    const float pad = std::round(side * 0.1f);
    GameObject* tile = kit::Rect(parent, "Tile" + std::to_string(i), {side - 2 * pad, side - 2 * pad}, {x, labelH / 2});
    auto* raw = tile->AddComponent<RawImage>();
    auto* button = tile->AddComponent<Button>();
    button->interactable = false;  // until the picture is there
    auto* cp = tile->AddComponent<game::LoadCp>();
    cp->CpID = i;
    cp->YourRawImage = raw;
    button->onClick.AddBinding(cp, "OpenLink");
    // Shown with the picture.
    Text* name = kit::Label(tile, "Name", m->_links[size_t(i)].name, 30, kit::kInk, {side + gap, labelH},
                            {0, -side / 2 + pad - labelH / 2 - 4});
    name->gameObject()->SetActive(false);
    cp->caption = name->gameObject();
    name->gameObject()->AddComponent<FollowActive>()->follower = card->gameObject();
  }
}

}  // namespace scenes
