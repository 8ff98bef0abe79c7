#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Web.h"

namespace services {

struct WebLimits {
  long connectTimeoutMs = 4000;      // giving up on a host that does not answer
  long totalTimeoutMs = 12000;       // the whole request, redirects included
  size_t maxBodyBytes = 4u << 20;    // a longer body fails the request as a network error
  long maxRedirects = 3;             // followed to http and https addresses only
  int maxPictureSide = 4096;         // pixels; larger pictures are not decoded
  // A tile is a few hundred pixels across; a small file claiming a huge picture must not
  // become a huge texture. Per picture, and for all the web's pictures alive at once.
  size_t maxPicturePixels = 1u << 20;
  size_t maxLivePicturePixels = 8u << 20;
};

// The game's web transport: http and https GETs through libcurl, all running side by side
// on one worker thread (pictures decoded there with SDL2_image), plus `bundle://` addresses
// that read files shipped in the game's data folder at once, so promotion tiles work
// without a server.
class CurlWeb {
 public:
  static CurlWeb& Shared();
  ~CurlWeb();

  std::shared_ptr<engine::WebRequest> Start(const std::string& url, engine::WebRequest::Kind kind);

  // Waits until the bundled files asked for so far are read (and decoded).
  void SettleLocalReads();

  // Applies to requests started afterwards.
  void SetLimits(const WebLimits& l);
  WebLimits Limits() const;
  // The folder `bundle://` addresses read from; by default the game's data folder.
  void SetBundleRoot(const std::string& dir);
  std::string BundleRoot() const;

  // Makes this the transport of engine::Web (done once from a static initialiser).
  static void Install();

  struct Impl;

 private:
  CurlWeb();
  std::unique_ptr<Impl> _impl;
};

// The file a `bundle://relative/path` address names under `root`, or empty when the
// address is malformed or would leave the folder (.., absolute parts, links pointing out).
std::string BundlePath(const std::string& root, std::string_view url);

// A PNG or JPEG body as RGBA pixels; null with `why` set for anything else, and for
// pictures with a side over `maxSide` or more than `maxPixels` pixels.
std::shared_ptr<engine::Texture> DecodePicture(std::string_view bytes, const std::string& name, int maxSide,
                                               std::string& why, size_t maxPixels = SIZE_MAX);

// Pixels held by the pictures the web decoded that are still alive.
size_t LivePicturePixels();

}  // namespace services
