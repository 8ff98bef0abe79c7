/*
 * Serves canned answers over loopback TCP, with one thread accepting and one more for each
 * connection. A request is counted under its path, matched against the route table, held there if
 * the route says so, then answered and closed. The table, the counters and the connection list
 * share one mutex, and a condition variable wakes held requests on a release or a stop. Stopping,
 * by destructor or expired lifetime, drops held requests without an answer.
 */
#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {
const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
  }
}

// A send may take only part of the text, so it repeats from the offset reached. MSG_NOSIGNAL turns
// a client that hung up into a false result instead of a SIGPIPE that would end the test process.
bool SendAll(int fd, const std::string& s) {
  size_t off = 0;
  while (off < s.size()) {
    ssize_t n = ::send(fd, s.data() + off, s.size() - off, MSG_NOSIGNAL);
    if (n <= 0) return false;
    off += size_t(n);
  }
  return true;
}
}  // namespace

LoopbackHttpServer::LoopbackHttpServer(std::chrono::seconds lifetime)
    : _deadline(std::chrono::steady_clock::now() + lifetime) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname then reads back.
  a.sin_port = 0;
  socklen_t len = sizeof a;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    ::close(fd);
    return;
  }
  // Set only once every call has worked, so after a failure ok() is false and no thread was
  // started.
  _fd = fd;
  _port = ntohs(a.sin_port);
  _acceptor = std::thread([this] { Accept(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  {
    // Changing the flag under the mutex keeps a held request from missing the wake-up between
    // testing its condition and going to sleep.
    std::lock_guard lock(_mu);
    _stop = true;
  }
  _cv.notify_all();
  // The acceptor must end first: it is what adds to the connection list walked next.
  if (_acceptor.joinable()) _acceptor.join();
  for (auto& t : _connections) t.join();
  if (_fd >= 0) ::close(_fd);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(_port) + path;
}

void LoopbackHttpServer::Set(const std::string& path, Route r) {
  std::lock_guard lock(_mu);
  _routes[path] = std::move(r);
}

void LoopbackHttpServer::Release(const std::string& path) {
  {
    std::lock_guard lock(_mu);
    _routes[path].held = false;
  }
  _cv.notify_all();
}

int LoopbackHttpServer::Hits(const std::string& path) const {
  std::lock_guard lock(_mu);
  auto it = _hits.find(path);
  return it == _hits.end() ? 0 : it->second;
}

int LoopbackHttpServer::Waiting(const std::string& path) const {
  std::lock_guard lock(_mu);
  auto it = _waiting.find(path);
  return it == _waiting.end() ? 0 : it->second;
}

int LoopbackHttpServer::ClosedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  return ntohs(a.sin_port);
}

void LoopbackHttpServer::Accept() {
  while (!_stop && std::chrono::steady_clock::now() < _deadline) {
    pollfd p{_fd, POLLIN, 0};
    // Short waits let the loop notice a stop or the deadline within about 50 ms.
    if (::poll(&p, 1, 50) <= 0) continue;
    int c = ::accept4(_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (c < 0) continue;
    std::lock_guard lock(_mu);
    _connections.emplace_back([this, c] {
      Serve(c);
      ::close(c);
    });
  }
  // Past its lifetime the server lets go of anything it still holds.
  std::lock_guard lock(_mu);
  _stop = true;
  _cv.notify_all();
}

void LoopbackHttpServer::Serve(int fd) {
  std::string req;
  char buf[2048];
  while (req.find("\r\n\r\n") == std::string::npos && req.size() < 16384) {
    pollfd p{fd, POLLIN, 0};
    if (_stop || ::poll(&p, 1, 50) < 0) return;
    if (!(p.revents & POLLIN)) continue;
    ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    if (n <= 0) return;
    req.append(buf, size_t(n));
  }
  // "GET /path HTTP/1.1"
  size_t a = req.find(' '), b = req.find(' ', a + 1);
  // For "GET /a HTTP/1.1" the spaces are at 3 and 6, giving "/a"; a query string stays part of the
  // path.
  if (a == std::string::npos || b == std::string::npos) return;
  std::string path = req.substr(a + 1, b - a - 1);

  Route r;
  {
    std::unique_lock lock(_mu);
    // Counted before the lookup, so unknown paths and held requests are included.
    ++_hits[path];
    auto it = _routes.find(path);
    if (it == _routes.end()) {
      r.status = 404;
      r.body = "no such page";
    } else {
      ++_waiting[path];
      _cv.wait(lock, [&] { return _stop || !_routes[path].held; });
      --_waiting[path];
      if (_stop) return;
      // Copied after the wait, so content Set during the hold is what goes out, and sending needs
      // no lock.
      r = _routes[path];
    }
  }
  std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\nConnection: close\r\n";
  if (!r.location.empty()) head += "Location: " + r.location + "\r\n";
  if (r.sendLength) head += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
  SendAll(fd, head + "\r\n" + r.body);
  ::shutdown(fd, SHUT_WR);
}

}  // namespace testsupport
