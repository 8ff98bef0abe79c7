/*
 * Hands web requests to whichever transport is installed and turns a missing one into a request
 * that has already failed, so callers get an object to poll either way. The transport and the
 * settler for local reads share one slot behind a mutex, and both are copied out under the lock
 * and called after it is released.
 */
#include "engine/Web.h"

#include <mutex>
#include <utility>

namespace engine {

namespace {
// A request that never got off the ground.
class FailedRequest final : public WebRequest {
 public:
  explicit FailedRequest(std::string why) : _why(std::move(why)) {}
  // Done from construction, so a caller polling for completion goes straight to the error.
  bool isDone() const override { return true; }
  bool isNetworkError() const override { return true; }
  long responseCode() const override { return 0; }
  std::string error() const override { return _why; }
  std::string text() const override { return {}; }
  std::shared_ptr<Texture> texture() const override { return nullptr; }

 private:
  std::string _why;
};

// Function-local, so that a transport registered from another file's static initialiser
// finds it constructed.
struct BackendSlot {
  std::mutex mu;
  Web::Backend backend;
  std::function<void()> settle;
};
BackendSlot& Slot() {
  static BackendSlot s;
  return s;
}

std::shared_ptr<WebRequest> Start(const std::string& url, WebRequest::Kind kind) {
  Web::Backend b;
  {
    std::lock_guard lock(Slot().mu);
    b = Slot().backend;
  }
  // Called outside the lock, since a backend that came back into Web would block on the mutex; the
  // copy also survives a concurrent SetBackend.
  std::shared_ptr<WebRequest> r = b ? b(url, kind) : nullptr;
  return r ? r : std::make_shared<FailedRequest>("no web transport installed");
}
}  // namespace

std::shared_ptr<WebRequest> Web::Get(const std::string& url) { return Start(url, WebRequest::Kind::Text); }
std::shared_ptr<WebRequest> Web::GetTexture(const std::string& url) { return Start(url, WebRequest::Kind::Texture); }

void Web::SettleLocalReads() {
  std::function<void()> settle;
  {
    std::lock_guard lock(Slot().mu);
    settle = Slot().settle;
  }
  if (settle) settle();
}

void Web::SetLocalSettler(std::function<void()> settle) {
  std::lock_guard lock(Slot().mu);
  Slot().settle = std::move(settle);
}

Web::Backend Web::SetBackend(Backend b) {
  std::lock_guard lock(Slot().mu);
  // Returns the previous backend, empty if there was none, so a caller can put it back later.
  return std::exchange(Slot().backend, std::move(b));
}

}  // namespace engine
