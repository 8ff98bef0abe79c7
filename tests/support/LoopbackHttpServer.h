#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// A tiny HTTP/1.1 server on 127.0.0.1 and an ephemeral port, for tests of the web layer.
// Every connection gets one answer and is closed. It stops with the test, or by itself
// after `lifetime`, so a stuck test cannot leave it running.
class LoopbackHttpServer {
 public:
  struct Route {
    int status = 200;
    std::string body;
    std::string location;     // sent as Location (for redirects)
    bool sendLength = true;   // without it the body ends when the connection closes
    bool held = false;        // the answer waits until Release(path) (or the server stops)
  };

  explicit LoopbackHttpServer(std::chrono::seconds lifetime = std::chrono::seconds(30));
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;

  bool ok() const { return _fd >= 0; }
  int port() const { return _port; }
  std::string Url(const std::string& path) const;
  void Set(const std::string& path, Route r);
  void Release(const std::string& path);       // lets held answers for path go out
  int Hits(const std::string& path) const;     // requests that arrived for path
  int Waiting(const std::string& path) const;  // requests held for path right now

  // A port on 127.0.0.1 where nobody listens (bound and closed again).
  static int ClosedPort();

 private:
  void Accept();
  void Serve(int fd);
  int _fd = -1;
  int _port = 0;
  std::chrono::steady_clock::time_point _deadline;
  mutable std::mutex _mu;
  std::condition_variable _cv;
  std::map<std::string, Route> _routes;
  std::map<std::string, int> _hits, _waiting;
  std::atomic<bool> _stop{false};
  std::thread _acceptor;
  std::vector<std::thread> _connections;
};

}  // namespace testsupport
