#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Assets.h"

namespace engine {

// One GET request in flight. The main thread polls isDone() (a timed routine waits on it);
// everything else is read once it is done and does not change afterwards.
class WebRequest {
 public:
  enum class Kind { Text, Texture };
  virtual ~WebRequest() = default;
  virtual bool isDone() const = 0;
  // No answer came: refused, unreachable, timed out, cut off, over the size cap. An answer
  // with an HTTP error status (404, 500) is an answer, not a network error.
  virtual bool isNetworkError() const = 0;
  virtual long responseCode() const = 0;  // 0 without an answer
  virtual std::string error() const = 0;  // why it failed, for the log; empty otherwise
  virtual std::string text() const = 0;   // the body as received
  // Texture requests: the body decoded as a PNG or JPEG picture; null when the body is not one.
  virtual std::shared_ptr<Texture> texture() const = 0;
};

// Web requests by address. The services layer installs the real transport at start-up;
// without one every request is done at once with a network error.
class Web {
 public:
  using Backend = std::function<std::shared_ptr<WebRequest>(const std::string& url, WebRequest::Kind kind)>;

  static std::shared_ptr<WebRequest> Get(const std::string& url);
  static std::shared_ptr<WebRequest> GetTexture(const std::string& url);
  // Replaces the transport and returns the previous one (tests put it back).
  static Backend SetBackend(Backend b);
};

}  // namespace engine
