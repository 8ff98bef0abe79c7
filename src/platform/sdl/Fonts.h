#pragma once
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Font files by family name and the opened fonts by (family, pixel size, style, outline).
// Families are the file names under the font folder without ".ttf" ("Comfortaa-Bold",
// "Quicksand-Medium", "DejaVuSans"); "Name" alone also finds "Name-Regular". An unknown or
// unreadable family falls back to DejaVuSans (or any font found) with one error line.
class FontRegistry {
 public:
  static constexpr const char* kDefaultRoot = "/usr/share/fonts/truetype";
  static constexpr const char* kFallback = "DejaVuSans";

  explicit FontRegistry(std::string root = kDefaultRoot, size_t maxOpen = 48);
  ~FontRegistry();
  FontRegistry(const FontRegistry&) = delete;
  FontRegistry& operator=(const FontRegistry&) = delete;

  // Adds or replaces a family (tests, bundled fonts).
  void Register(const std::string& family, const std::string& path);
  // The font at `px` pixels per em with TTF_STYLE_* bits and an outline of `outline` pixels;
  // null only when no font at all can be read. Stays valid until `maxOpen` other fonts were
  // asked for since it was last returned.
  TTF_Font* Get(std::string_view family, int px, int style = 0, int outline = 0);
  size_t OpenCount() const { return _open.size(); }
  bool Knows(std::string_view family);

 private:
  struct File {
    std::string path;
    std::vector<uint8_t> bytes;  // fonts read from memory, so the file is read once
    bool loaded = false, failed = false;
  };
  struct Open {
    File* file;
    int px, style, outline;
    TTF_Font* font;
  };
  void Scan();
  File* Resolve(std::string_view family);
  bool Load(File& f);

  std::string _root;
  size_t _maxOpen;
  bool _scanned = false;
  bool _ttf = false;
  std::map<std::string, File, std::less<>> _files;
  std::map<std::string, File*, std::less<>> _resolved;  // asked-for name -> file actually used
  std::list<Open> _open;                                // most recently used first
};

}  // namespace platform
