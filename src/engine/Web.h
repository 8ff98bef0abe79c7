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
  // Texture requests: the body decoded as a PNG or JPEG picture; null when the body is not one
  // or the answer is not a success.
  virtual std::shared_ptr<Texture> texture() const = 0;
  // Done with a 2xx answer: the only kind whose body the game uses (a 404 page is no link).
  bool isSuccess() const {
    long code = responseCode();
    return isDone() && !isNetworkError() && code >= 200 && code <= 299;
  }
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
  // Waits until the reads of files shipped with the game that were started so far are done.
  // They run off the main thread; a fixed-step run calls this once a step so that it repeats.
  static void SettleLocalReads();
  static void SetLocalSettler(std::function<void()> settle);
};

}  // namespace engine
