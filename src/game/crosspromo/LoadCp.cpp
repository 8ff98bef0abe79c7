#include "game/crosspromo/LoadCp.h"

#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Web.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "game/crosspromo/cpManager.h"

namespace game {
using namespace engine;

SP_DEFINE_COMPONENT(LoadCp, Component)
void LoadCp::Reflect(TypeBuilder<LoadCp>& t) {
  t.Field("CpID", &LoadCp::CpID).Field("YourRawImage", &LoadCp::YourRawImage)
      .Field("caption", &LoadCp::caption)
      .Field("link", &LoadCp::link);
  t.Op("OpenLink", &LoadCp::OpenLink);
}

namespace {
// The entry this tile shows; null (logged) when there is no manager or no such entry, so a
// slip in the scene data leaves the tile hidden instead of reading past the list.
cpManager::Links* Entry(int id) {
  cpManager* m = cpManager::instance.get();
  if (!m || id < 0 || size_t(id) >= m->_links.size()) {
    Log::Error("LoadCp: no promotion entry " + std::to_string(id));
    return nullptr;
  }
  return &m->_links[size_t(id)];
}
}  // namespace

void LoadCp::Start() {
  if (YourRawImage) YourRawImage->SetEnabled(false);
  cpManager::Links* e = Entry(CpID);
  if (!e) return;
  if (e->CpTexture)
    ShowTile();
  else
    StartCoroutine(GetTextureOnline());
  if (!e->Link.empty())
    link = e->Link;
  else
    StartCoroutine(GetTextOnline());
}

void LoadCp::ShowTile() {
  cpManager::Links* e = Entry(CpID);
  if (!e || !YourRawImage) return;
  YourRawImage->texture = e->CpTexture;
  YourRawImage->SetEnabled(true);
  if (auto* b = YourRawImage->GetComponent<Button>()) b->interactable = true;
  if (caption) caption->SetActive(true);
}

Routine LoadCp::GetTextureOnline() {
  cpManager::Links* e = Entry(CpID);
  if (!e) co_return;
  auto req = cpManager::instance->Fetch(e->ImageUrl, WebRequest::Kind::Texture);
  while (!req->isDone()) co_await NextFrame();
  if (!req->isSuccess() || !req->texture()) co_return;
  // Looked up again: the manager may have gone while the request ran.
  if ((e = Entry(CpID))) {
    e->CpTexture = req->texture();
    ShowTile();
  }
}

Routine LoadCp::GetTextOnline() {
  cpManager::Links* e = Entry(CpID);
  if (!e) co_return;
  const std::string url = e->TextUrl;
  auto req = cpManager::instance->Fetch(url, WebRequest::Kind::Text);
  while (!req->isDone()) co_await NextFrame();
  std::string text;
  if (!cpManager::LinkFrom(*req, url, text)) co_return;
  if ((e = Entry(CpID))) e->Link = text;
}

void LoadCp::OpenLink() {
  cpManager::Links* e = Entry(CpID);
  std::string target = e ? e->Link : std::string();
  Log::Debug("link is " + target);
  // The platform opens http and https addresses only and logs a refusal for anything else:
  // the link is whatever a server sent.
  App::OpenURL(target);
}

}  // namespace game
