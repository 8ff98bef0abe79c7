/*
 * Connects the engine's device hooks to the desktop or the browser. InstallAppFacts picks the
 * hooks: a headless run records links and leaves vibration unhooked, while a windowed run opens
 * links, rumbles and reads reachability once. Both kinds of link hook pass the address through
 * CheckedURL, so they refuse the same ones. Reachability is judged from interface addresses alone,
 * in a function that takes the list as an argument.
 */
#include "platform/AppFacts.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>
#include <mutex>
#include <thread>

#include "engine/Log.h"

extern char** environ;

namespace platform {

namespace {
// Held while the headless hook appends an address and while the list is cleared.
std::mutex g_mu;
std::vector<std::string> g_recorded;

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Rumble on the first haptic device, if the machine has one. SDL closes the device itself
// when it shuts down, so it is only ever opened here, never closed.
void Rumble() {
  static SDL_Haptic* haptic = nullptr;
  static bool tried = false;
  // Once SDL's haptic part has shut down, the kept pointer refers to a closed device, so it is
  // forgotten and the next call may try again.
  if (!SDL_WasInit(SDL_INIT_HAPTIC)) {
    haptic = nullptr;
    tried = false;
  }
  if (!tried) {
    // Set before the attempt, so a machine without a usable device is not probed again on each
    // vibration.
    tried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0) {
      haptic = SDL_HapticOpen(0);
      if (haptic && SDL_HapticRumbleInit(haptic) != 0) haptic = nullptr;
    }
  }
  if (haptic) SDL_HapticRumblePlay(haptic, 0.6f, 150);
}
}  // namespace

std::string CheckedURL(std::string_view url) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!url.empty() && space(url.front())) url.remove_prefix(1);
  while (!url.empty() && space(url.back())) url.remove_suffix(1);
  // Index of the first character after the scheme, where the host must begin.
  size_t rest;
  if (StartsWithNoCase(url, "https://"))
    rest = 8;
  else if (StartsWithNoCase(url, "http://"))
    rest = 7;
  else
    return {};
  // The cast matters where char is signed: bytes of 0x80 and above would be negative and be
  // refused as control characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return {};
  size_t hostEnd = url.find_first_of("/?#", rest);
  if ((hostEnd == std::string_view::npos ? url.size() : hostEnd) == rest) return {};
  return std::string(url);
}

bool OpenURLWithSystem(std::string_view url, bool wait) {
  std::string checked = CheckedURL(url);
  if (checked.empty()) {
    engine::Log::Error("open url: refused '" + std::string(url) + "' (only http and https addresses are opened)");
    return false;
  }
#ifdef __EMSCRIPTEN__
  // In a browser the page opens it in a tab of its own, without a handle back to the game.
  (void)wait;
  EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, checked.c_str());
  return true;
#else
  char program[] = "xdg-open";
  char* argv[] = {program, checked.data(), nullptr};
  // The opener's chatter stays off our standard output, which the runner's readers parse.
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so the message below uses rc and not errno.
  int rc = posix_spawnp(&pid, program, &files, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&files);
  if (rc != 0) {
    engine::Log::Error(std::string("open url: cannot start xdg-open: ") + std::strerror(rc));
    return false;
  }
  if (!wait) {
    // A child that is never waited for stays behind as a zombie. The thread copies pid, since this
    // function returns before the opener ends.
    std::thread([pid] {
      int status = 0;
      waitpid(pid, &status, 0);
    }).detach();
    return true;
  }
  int status = 0;
  // Success needs a normal exit with status 0; an opener ended by a signal counts as failure.
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#endif
}

engine::NetworkReachability ReachabilityOf(const ifaddrs* list) {
  for (const ifaddrs* i = list; i; i = i->ifa_next) {
    // getifaddrs may list an interface without an address, so the null test must come before the
    // family is read.
    if (!i->ifa_addr || !(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    if (i->ifa_addr->sa_family == AF_INET) {
      uint32_t a = ntohl(reinterpret_cast<const sockaddr_in*>(i->ifa_addr)->sin_addr.s_addr);
      bool unusable = a == 0 || (a >> 24) == 127 || (a >> 16) == 0xA9FE;  // none, loopback, link-local
      if (!unusable) return engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    } else if (i->ifa_addr->sa_family == AF_INET6) {
      const in6_addr& a = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr)->sin6_addr;
      // The mask keeps the top two bits of the second byte, covering the whole fe80::/10 range,
      // from fe80 to febf.
      bool linkLocal = a.s6_addr[0] == 0xFE && (a.s6_addr[1] & 0xC0) == 0x80;
      if (!linkLocal && !IN6_IS_ADDR_LOOPBACK(&a) && !IN6_IS_ADDR_UNSPECIFIED(&a))
        return engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    }
  }
  return engine::NetworkReachability::NotReachable;
}

engine::NetworkReachability LocalReachability() {
#ifdef __EMSCRIPTEN__
  if (!EM_ASM_INT({ return navigator.onLine ? 1 : 0; })) return engine::NetworkReachability::NotReachable;
  return engine::NetworkReachability::ReachableViaLocalAreaNetwork;
#endif
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return engine::NetworkReachability::NotReachable;
  auto r = ReachabilityOf(list);
  // The list belongs to this function and is freed only after ReachabilityOf has walked it; the
  // result is a plain value that keeps nothing from it.
  freeifaddrs(list);
  return r;
}

const std::vector<std::string>& RecordedURLs() { return g_recorded; }
void ClearRecordedURLs() {
  std::lock_guard lock(g_mu);
  g_recorded.clear();
}

void InstallAppFacts(bool headless) {
  using engine::App;
  if (headless) {
    App::onOpenURL = [](const std::string& url) {
      std::string checked = CheckedURL(url);
      if (checked.empty()) {
        engine::Log::Error("open url: refused '" + url + "' (only http and https addresses are opened)");
        return false;
      }
      engine::Log::Debug("open url (headless, not opened): " + checked);
      std::lock_guard lock(g_mu);
      g_recorded.push_back(checked);
      return true;
    };
    App::onVibrate = nullptr;  // App::Vibrate counts
    // Returning here leaves internetReachability untouched, so a headless run does not depend on
    // the machine's network.
    return;
  }
  App::onOpenURL = [](const std::string& url) { return OpenURLWithSystem(url); };
  App::onVibrate = Rumble;
  App::internetReachability = LocalReachability();
}

}  // namespace platform
