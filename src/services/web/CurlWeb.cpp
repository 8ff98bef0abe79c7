/*
 * Carries out web requests on one background thread: Start queues a job, the worker's Run loop
 * takes it, and the caller polls a handle that shares the job. Bundled addresses are read from
 * disk on the worker, while the others become libcurl transfers driven together through one multi
 * handle. Texture bodies from either path go through DecodePicture, which checks the claimed size
 * before SDL2_image sees the bytes. Finish then publishes the result. Queue, settings and stop
 * flag are shared under one mutex; two atomics count live pixels and pending bundled reads.
 */
#include "services/web/CurlWeb.h"

#include <SDL.h>
#include <SDL_image.h>
#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/DataFiles.h"
#include "engine/Log.h"

namespace services {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kBundle = "bundle://";

// Atomic because a texture's deleter subtracts on whichever thread drops the last reference, while
// the worker may be adding.
std::atomic<size_t> g_livePixels{0};
// Bundled reads not yet done, for all transports: a step with none to wait for costs nothing.
std::atomic<int> g_localPending{0};

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// What the worker fills in; the main thread reads it only after `done`.
struct JobState {
  std::string url;
  engine::WebRequest::Kind kind = engine::WebRequest::Kind::Text;
  WebLimits limits;
  std::string bundleRoot;
  std::atomic<bool> done{false};
  // Set when the game drops its Request; OnProgress reads it to stop the transfer and Complete to
  // keep the failure out of the log.
  std::atomic<bool> abandoned{false};
  bool networkError = false;
  long code = 0;
  std::string error;
  std::string body;
  std::shared_ptr<engine::Texture> texture;
  bool overCap = false;

  // The release store pairs with the acquire in Request::isDone, so every result field must be
  // written before this call and left alone after it.
  void Finish() { done.store(true, std::memory_order_release); }
  // Leaves `code` as it is, so a transfer that broke after its headers came in reports both a
  // network error and the HTTP status.
  void Fail(std::string why) {
    networkError = true;
    error = std::move(why);
    body.clear();
    Finish();
  }
  // Decodes a picture body; a body that is not one leaves the texture empty, logged. Only a
  // 2xx answer is a picture: an error page is not decoded.
  void DecodeIfPicture() {
    if (kind != engine::WebRequest::Kind::Texture) return;
    std::string why;
    if (code < 200 || code > 299) {
      why = "answered HTTP " + std::to_string(code) + ", not a picture";
    } else {
      // The picture gets the smaller of its own limit and the room left. With 8,000,000 of
      // 8,388,608 pixels live, room is 388,608, so a 700x700 picture (490,000) is refused although
      // it is under the 1,048,576 allowed per picture.
      size_t live = g_livePixels.load();
      size_t room = live < limits.maxLivePicturePixels ? limits.maxLivePicturePixels - live : 0;
      texture = DecodePicture(body, url, limits.maxPictureSide, why, std::min(limits.maxPicturePixels, room));
      // Matches the start of DecodePicture's pixel-count message, to tell a full memory budget
      // from a picture too big by itself. The two texts must change together.
      if (!texture && room < limits.maxPicturePixels && why.rfind("picture of ", 0) == 0)
        why = "the pictures in memory already hold " + std::to_string(live) + " of the " +
              std::to_string(limits.maxLivePicturePixels) + " pixels allowed";
    }
    // networkError stays false here: the caller sees a finished request with a null texture and
    // the reason in error().
    if (!texture) {
      error = why;
      engine::Log::Error("web: " + url + ": " + why);
    }
    // The encoded bytes are of no use once decoded, and the request may be kept a while.
    std::string().swap(body);
  }
};

// What the game holds. Dropping it before the answer tells the worker to stop the transfer.
class Request final : public engine::WebRequest {
 public:
  // Until the job is done the accessors return neutral values instead of touching fields the
  // worker may still be writing.
  explicit Request(std::shared_ptr<JobState> s) : _s(std::move(s)) {}
  ~Request() override { _s->abandoned = true; }
  bool isDone() const override { return _s->done.load(std::memory_order_acquire); }
  bool isNetworkError() const override { return isDone() && _s->networkError; }
  long responseCode() const override { return isDone() ? _s->code : 0; }
  std::string error() const override { return isDone() ? _s->error : std::string(); }
  std::string text() const override { return isDone() ? _s->body : std::string(); }
  std::shared_ptr<engine::Texture> texture() const override { return isDone() ? _s->texture : nullptr; }

 private:
  std::shared_ptr<JobState> _s;
};

// Counts the bytes that really arrive, which holds the cap even when the server declares no
// length. overCap lets Complete name the size limit instead of curl's generic write error.
size_t OnBody(char* data, size_t size, size_t n, void* user) {
  auto* job = static_cast<JobState*>(user);
  size_t len = size * n;
  if (job->body.size() + len > job->limits.maxBodyBytes) {
    job->overCap = true;
    return 0;  // curl ends the transfer with a write error
  }
  job->body.append(data, len);
  return len;
}

// A nonzero return makes curl abort the transfer. It is called only because Begin sets
// CURLOPT_NOPROGRESS to 0.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<JobState*>(user)->abandoned.load() ? 1 : 0;
}

void ReadBundled(JobState& job) {
  std::string path = BundlePath(job.bundleRoot, job.url);
  if (path.empty()) return job.Fail("not a file inside the game's data folder");
  std::string body, why;
  if (!engine::ReadDataFile(path, body, why, job.limits.maxBodyBytes)) return job.Fail(why);
  job.body = std::move(body);
  // Must be set before decoding, since DecodeIfPicture rejects anything outside 200 to 299.
  job.code = 200;
  job.DecodeIfPicture();
  job.Finish();
}

// Big-endian reads for the picture headers.
uint32_t Be32(const unsigned char* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint32_t Be16(const unsigned char* p) { return uint32_t(p[0]) << 8 | p[1]; }

// The size a picture claims before it is decoded, so a tiny file cannot ask for gigabytes.
bool ClaimedSize(std::string_view bytes, bool png, uint32_t& w, uint32_t& h) {
  auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  if (png) {
    // Eight signature bytes, then the first chunk's length and type (four each), put the width at
    // 16 and the height at 20, so 24 bytes are needed.
    if (bytes.size() < 24) return false;
    w = Be32(p + 16);
    h = Be32(p + 20);
    return true;
  }
  size_t i = 2;
  // The furthest byte read below is p[i + 8], the low half of the width.
  while (i + 9 < bytes.size()) {
    if (p[i] != 0xFF) return false;
    unsigned m = p[i + 1];
    // Extra 0xFF bytes may pad the space before a marker; step one at a time until the marker
    // code.
    if (m == 0xFF) { ++i; continue; }
    // These markers stand alone, with no length field to skip by.
    if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7)) { i += 2; continue; }
    // Frame headers hold the size. C4, C8 and CC share the range but are not frame headers.
    if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
      h = Be16(p + i + 5);
      w = Be16(p + i + 7);
      return true;
    }
    // The stored length includes its own two bytes but not the marker. A segment at 2 with length
    // 16 leads to 2 + 2 + 16 = 20.
    i += 2 + Be16(p + i + 2);
  }
  return false;
}

// Whether every PNG chunk up to IEND lies inside the body. The decoder reads past the end of
// a body as if more bytes followed, so one chunk claiming half a gigabyte keeps it busy for
// minutes on the web thread.
bool PngChunksFit(std::string_view bytes) {
  auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t i = 8;  // after the signature
  // Twelve bytes are a chunk's length, type and checksum. The subtraction cannot wrap: ClaimedSize
  // has already required 24 bytes, and the check on `len` keeps `i` within the body.
  while (bytes.size() - i >= 12) {
    uint32_t len = Be32(p + i);
    if (len > bytes.size() - i - 12) return false;
    if (std::memcmp(p + i + 4, "IEND", 4) == 0) return true;
    i += 12 + size_t(len);
  }
  return false;
}
}  // namespace

// Rejects suspicious text first, then compares resolved paths. Percent signs are refused rather
// than decoded, so an escaped ".." cannot slip past the part check.
std::string BundlePath(const std::string& root, std::string_view url) {
  if (root.empty() || !StartsWithNoCase(url, kBundle)) return {};
  std::string_view rel = url.substr(kBundle.size());
  if (rel.empty() || rel.front() == '/') return {};
  for (char c : rel)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == '%' || c == '?' || c == '#' || c == ':') return {};
  fs::path r(rel);
  for (const auto& part : r)
    if (part == ".." || part == ".") return {};
  std::error_code ec;
  fs::path base = fs::weakly_canonical(fs::path(root), ec);
  if (ec) return {};
  fs::path full = fs::weakly_canonical(base / r, ec);
  if (ec) return {};
  // A link inside the folder must not lead out of it either.
  auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
  // Compared part by part, not as text, so a root of /game/data does not accept /game/data-old/x.
  if (b != base.end()) return {};
  return full.string();
}

std::shared_ptr<engine::Texture> DecodePicture(std::string_view bytes, const std::string& name, int maxSide,
                                               std::string& why, size_t maxPixels) {
  static std::once_flag init;
  std::call_once(init, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
  // SDL reads straight from `bytes` without copying, so they must stay alive until the load below
  // is over.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
  if (!rw) {
    why = "cannot read the picture";
    return nullptr;
  }
  bool png = IMG_isPNG(rw), jpg = !png && IMG_isJPG(rw);
  if (!png && !jpg) {
    SDL_RWclose(rw);
    why = "not a PNG or JPEG picture";
    return nullptr;
  }
  uint32_t w = 0, h = 0;
  if (!ClaimedSize(bytes, png, w, h) || w == 0 || h == 0 || w > uint32_t(maxSide) || h > uint32_t(maxSide)) {
    SDL_RWclose(rw);
    why = "picture size missing or over " + std::to_string(maxSide) + " pixels a side";
    return nullptr;
  }
  // Widened to 64 bits first: 65536 x 65536 would wrap to 0 in 32 bits and pass.
  if (uint64_t(w) * h > maxPixels) {
    SDL_RWclose(rw);
    why = "picture of " + std::to_string(w) + "x" + std::to_string(h) + " is over " + std::to_string(maxPixels) +
          " pixels";
    return nullptr;
  }
  if (png && !PngChunksFit(bytes)) {
    SDL_RWclose(rw);
    why = "broken picture (a chunk runs past the end of the body)";
    return nullptr;
  }
  // The 1 hands `rw` to the loader, which closes it on failure too; the earlier returns have to
  // close it themselves.
  SDL_Surface* loaded = IMG_LoadTyped_RW(rw, 1, png ? "PNG" : "JPG");
  if (!loaded) {
    why = std::string("broken picture (") + IMG_GetError() + ")";
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    why = std::string("cannot convert the picture (") + SDL_GetError() + ")";
    return nullptr;
  }
  // Counted while alive, so the pictures in memory together stay under their limit.
  const size_t count = size_t(rgba->w) * size_t(rgba->h);
  g_livePixels += count;
  // The deleter keeps its own copy of the count, so it gives back exactly what was added even if
  // the texture's size fields change later.
  std::shared_ptr<engine::Texture> t(new engine::Texture, [count](engine::Texture* p) {
    g_livePixels -= count;
    delete p;
  });
  t->name = name;
  t->width = rgba->w;
  t->height = rgba->h;
  t->pixels.resize(size_t(rgba->w) * rgba->h);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may be wider than its pixels.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&t->pixels[size_t(y) * rgba->w], static_cast<const char*>(rgba->pixels) + size_t(y) * rgba->pitch,
                size_t(rgba->w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return t;
}

size_t LivePicturePixels() { return g_livePixels.load(); }

// `mu` guards limits, bundleRoot, queue and stop. A job taken off the queue is worked on without
// the lock.
struct CurlWeb::Impl {
  mutable std::mutex mu;
  WebLimits limits;
  std::string bundleRoot = engine::DataFolder();
  std::deque<std::shared_ptr<JobState>> queue;
  bool stop = false;
  CURLM* multi = nullptr;
  std::thread worker;

  // Signalled (under mu) each time a bundled read is done; Settle waits for g_localPending.
  std::condition_variable localDone;

  struct Transfer {
    CURL* easy;
    std::shared_ptr<JobState> job;
  };
  std::vector<Transfer> transfers;  // worker only

  // Call with `mu` held. The multi handle is made before the thread, which uses it from its first
  // pass.
  void EnsureWorker() {
    if (worker.joinable()) return;
    multi = curl_multi_init();
    worker = std::thread([this] { Run(); });
  }

  void Begin(const std::shared_ptr<JobState>& job) {
    CURL* e = curl_easy_init();
    if (!e) return job->Fail("cannot start a transfer");
    const WebLimits& l = job->limits;
    curl_easy_setopt(e, CURLOPT_URL, job->url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, l.maxRedirects);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, l.connectTimeoutMs);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, l.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(l.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_USERAGENT, "ShelfPop/" SHELFPOP_VERSION);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    // Curl keeps this raw pointer; the shared_ptr stored in `transfers` keeps the job alive until
    // the handle is cleaned up, even if the game drops its request.
    curl_easy_setopt(e, CURLOPT_WRITEDATA, job.get());
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, job.get());
    curl_multi_add_handle(multi, e);
    transfers.push_back({e, job});
  }

  void Complete(CURL* e, CURLcode rc) {
    for (size_t i = 0; i < transfers.size(); ++i) {
      if (transfers[i].easy != e) continue;
      // Copied because the erase below drops the list's reference, possibly the last one.
      auto job = transfers[i].job;
      long code = 0;
      curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &code);
      curl_multi_remove_handle(multi, e);
      curl_easy_cleanup(e);
      transfers.erase(transfers.begin() + long(i));
      job->code = code;
      // An HTTP error status is not a curl failure: a 404 text request finishes normally with code
      // 404 and its body.
      if (rc != CURLE_OK) {
        std::string why = job->overCap || rc == CURLE_FILESIZE_EXCEEDED
                              ? "body over " + std::to_string(job->limits.maxBodyBytes) + " bytes"
                              : curl_easy_strerror(rc);
        if (!job->abandoned) engine::Log::Error("web: " + job->url + ": " + why);
        return job->Fail(why);
      }
      job->DecodeIfPicture();
      return job->Finish();
    }
  }

  void Run() {
    for (;;) {
      std::deque<std::shared_ptr<JobState>> fresh;
      {
        std::lock_guard lock(mu);
        if (stop) break;
        fresh.swap(queue);
      }
      for (auto& job : fresh) {
        if (!StartsWithNoCase(job->url, kBundle)) {
          Begin(job);
          continue;
        }
        // The game's own files, read and decoded here so that a long list of them never
        // holds up a frame.
        ReadBundled(*job);
        if (job->networkError) engine::Log::Error("web: " + job->url + ": " + job->error);
        // Counted down under the lock so SettleLocalReads cannot miss the signal between its check
        // and its wait. The job is already finished, so a settled request reads as done.
        std::lock_guard lock(mu);
        --g_localPending;
        localDone.notify_all();
      }
      fresh.clear();  // the finished ones belong to their requests alone
      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* m = curl_multi_info_read(multi, &left))
        if (m->msg == CURLMSG_DONE) Complete(m->easy_handle, m->data.result);
      // Sleeps at most 200 ms; curl_multi_wakeup from Start or the destructor ends it early, even
      // when called just before the poll begins.
      curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }
    for (auto& t : transfers) {
      curl_multi_remove_handle(multi, t.easy);
      curl_easy_cleanup(t.easy);
      t.job->Fail("stopped");
    }
    transfers.clear();
    SDL_TLSCleanup();  // SDL keeps this thread's error text otherwise
  }
};

CurlWeb::CurlWeb() : _impl(std::make_unique<Impl>()) { curl_global_init(CURL_GLOBAL_DEFAULT); }

// The worker must be joined before the multi handle goes, because it uses that handle until its
// last step.
CurlWeb::~CurlWeb() {
  {
    std::lock_guard lock(_impl->mu);
    _impl->stop = true;
  }
  if (_impl->worker.joinable()) {
    curl_multi_wakeup(_impl->multi);
    _impl->worker.join();
  }
  if (_impl->multi) curl_multi_cleanup(_impl->multi);
  curl_global_cleanup();
}

CurlWeb& CurlWeb::Shared() {
  static CurlWeb web;
  return web;
}

std::shared_ptr<engine::WebRequest> CurlWeb::Start(const std::string& url, engine::WebRequest::Kind kind) {
  auto job = std::make_shared<JobState>();
  job->url = url;
  job->kind = kind;
  {
    // Limits and folder are copied into the job, so later setter calls leave it unchanged and the
    // worker reads them without locking.
    std::lock_guard lock(_impl->mu);
    job->limits = _impl->limits;
    job->bundleRoot = _impl->bundleRoot;
  }
  auto handle = std::make_shared<Request>(job);
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://") && !StartsWithNoCase(url, kBundle)) {
    engine::Log::Error("web: refused '" + url + "' (only http, https and bundle addresses are fetched)");
    job->Fail("unsupported address");
    return handle;
  }
  {
    std::lock_guard lock(_impl->mu);
    _impl->EnsureWorker();
    // Raised under the same lock as the push, so the worker cannot count the read down first.
    if (StartsWithNoCase(url, kBundle)) ++g_localPending;
    _impl->queue.push_back(job);
  }
  curl_multi_wakeup(_impl->multi);
  return handle;
}

void CurlWeb::SettleLocalReads() {
  std::unique_lock lock(_impl->mu);
  _impl->localDone.wait(lock, [&] { return g_localPending.load() == 0 || _impl->stop; });
}

void CurlWeb::SetLimits(const WebLimits& l) {
  std::lock_guard lock(_impl->mu);
  _impl->limits = l;
}
WebLimits CurlWeb::Limits() const {
  std::lock_guard lock(_impl->mu);
  return _impl->limits;
}
void CurlWeb::SetBundleRoot(const std::string& dir) {
  std::lock_guard lock(_impl->mu);
  _impl->bundleRoot = dir;
}
std::string CurlWeb::BundleRoot() const {
  std::lock_guard lock(_impl->mu);
  return _impl->bundleRoot;
}

// Only registers callbacks; Shared() is built when the first one needs it, so no curl setup
// happens at install time.
void CurlWeb::Install() {
  engine::Web::SetBackend([](const std::string& url, engine::WebRequest::Kind kind) {
    return CurlWeb::Shared().Start(url, kind);
  });
  engine::Web::SetLocalSettler([] {
    if (g_localPending.load() > 0) CurlWeb::Shared().SettleLocalReads();
  });
}

namespace {
// The transport is there in every binary that links the services, before main runs.
const bool installed = (CurlWeb::Install(), true);
}  // namespace

}  // namespace services
