/*
 * Finds font files by family name under a root folder and hands out fonts opened at a given size,
 * style and outline. Get resolves the family to a File whose bytes are in memory, then reuses a
 * matching open font or opens one from those bytes. Open fonts sit in a list with the latest used
 * in front, and name lookups are remembered in _resolved until something clears it.
 */
#include "platform/sdl/Fonts.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace platform {

FontRegistry::FontRegistry(std::string root, size_t maxOpen) : _root(std::move(root)), _maxOpen(maxOpen ? maxOpen : 1) {
  // TTF_Init counts its callers, so every registry holds its own reference.
  _ttf = TTF_Init() == 0;
  if (!_ttf) engine::Log::Error(std::string("fonts: TTF_Init failed: ") + TTF_GetError());
}

FontRegistry::~FontRegistry() {
  for (auto& o : _open) TTF_CloseFont(o.font);
  _open.clear();
  if (_ttf) TTF_Quit();
}

void FontRegistry::Register(const std::string& family, const std::string& path) {
  // Scanning first matters: a later scan would write its own path over the one registered here.
  Scan();
  File& f = _files[family];
  f = File{};
  f.path = path;
  _resolved.clear();
}

// Lists the folder once, lazily: a headless start that never draws text pays nothing.
void FontRegistry::Scan() {
  if (_scanned) return;
  _scanned = true;
  // With an error code, a missing or unreadable folder ends the loop instead of throwing.
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(_root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const auto& p = it->path();
    auto ext = p.extension().string();
    if (ext != ".ttf" && ext != ".otf") continue;
    _files.try_emplace(p.stem().string()).first->second.path = p.string();
  }
}

bool FontRegistry::Load(File& f) {
  if (f.loaded) return true;
  // Failure is remembered, so an unreadable or empty file isn't read again on each request.
  if (f.failed) return false;
  std::ifstream in(f.path, std::ios::binary);
  if (in) f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (f.bytes.empty()) {
    f.failed = true;
    return false;
  }
  f.loaded = true;
  return true;
}

// Unlike Resolve, this tries neither the "-Regular" name nor a fallback.
bool FontRegistry::Knows(std::string_view family) {
  Scan();
  auto it = _files.find(family);
  return it != _files.end() && Load(it->second);
}

FontRegistry::File* FontRegistry::Resolve(std::string_view family) {
  // A remembered null counts as an answer too, which keeps a missing font from being logged on
  // every draw.
  if (auto it = _resolved.find(family); it != _resolved.end()) return it->second;
  Scan();
  File* found = nullptr;
  for (std::string name : {std::string(family), std::string(family) + "-Regular"}) {
    auto it = _files.find(name);
    if (it != _files.end() && Load(it->second)) {
      found = &it->second;
      break;
    }
  }
  if (!found) {
    File* fallback = nullptr;
    if (auto it = _files.find(kFallback); it != _files.end() && Load(it->second)) fallback = &it->second;
    // Without a readable kFallback, the first file that loads will do.
    for (auto it = _files.begin(); !fallback && it != _files.end(); ++it)
      if (Load(it->second)) fallback = &it->second;
    if (fallback)
      engine::Log::Error("fonts: no readable font '" + std::string(family) + "' under " + _root + "; using " +
                         fallback->path);
    else
      engine::Log::Error("fonts: no readable font '" + std::string(family) + "' and no fallback under " + _root +
                         "; text is not drawn");
    found = fallback;
  }
  _resolved.emplace(std::string(family), found);
  return found;
}

TTF_Font* FontRegistry::Get(std::string_view family, int px, int style, int outline) {
  if (!_ttf) return nullptr;
  File* f = Resolve(family);
  if (!f) return nullptr;
  px = std::max(px, 1);
  for (auto it = _open.begin(); it != _open.end(); ++it) {
    if (it->file == f && it->px == px && it->style == style && it->outline == outline) {
      // splice relinks the node without copying it, so `it` stays valid for the return.
      if (it != _open.begin()) _open.splice(_open.begin(), _open, it);
      return it->font;
    }
  }
  // The font reads from f->bytes in place; the 1 below makes SDL_ttf close the stream itself.
  SDL_RWops* rw = SDL_RWFromConstMem(f->bytes.data(), int(f->bytes.size()));
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
  if (!font) {
    engine::Log::Error("fonts: cannot open " + f->path + ": " + TTF_GetError());
    // Marking the file failed and forgetting the lookups lets the next Get settle on another file.
    f->failed = true;
    f->loaded = false;
    _resolved.clear();
    return nullptr;
  }
  TTF_SetFontStyle(font, style);
  TTF_SetFontOutline(font, outline);
  TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  _open.push_front({f, px, style, outline, font});
  // _maxOpen is at least 1, so the font just added survives. An older pointer may be closed here,
  // so callers shouldn't keep one across calls to Get.
  while (_open.size() > _maxOpen) {
    TTF_CloseFont(_open.back().font);
    _open.pop_back();
  }
  return font;
}

}  // namespace platform
