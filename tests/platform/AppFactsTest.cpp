/*
 * Checks the platform layer's URL filter, URL opening, vibration count and network reachability
 * against fixed inputs. Accepted addresses are followed from trimming to their destination: an
 * in-memory record in headless mode, or a stub opener script placed on PATH. Reachability runs on
 * hand-built interface lists, so the results don't depend on the host's network. The tests change
 * process-wide state (App's statics, the recorded URLs, PATH) and put it back at the end.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/AppFacts.h"

using engine::App;
using engine::NetworkReachability;
namespace fs = std::filesystem;

TEST(AppFacts, OnlyHttpAndHttpsAddressesPass) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"https://example.com/game", "https://example.com/game"},
      {"  \thttp://example.com?q=1 \n", "http://example.com?q=1"},
      {"HTTPS://Example.com/A", "HTTPS://Example.com/A"},
      {"https://example.com/a?b=$(id);c=`id`&d", "https://example.com/a?b=$(id);c=`id`&d"},
      {"https://", ""},
      {"https:///path", ""},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"ftp://example.com", ""},
      {"-https://example.com", ""},
      {"https://exa mple.com", ""},
      {"https://example.com/\nrm", ""},
      {"", ""},
  };
  // An empty result means rejected. Surrounding whitespace is trimmed, but a space or newline
  // inside the address rejects it, while letter case and shell characters come through unchanged.
  for (const Case& c : cases) EXPECT_EQ(platform::CheckedURL(c.in), c.out) << c.in;
}

TEST(AppFacts, HeadlessRecordsLinksAndOnlyCountsVibration) {
  platform::InstallAppFacts(true);
  platform::ClearRecordedURLs();
  EXPECT_TRUE(App::OpenURL("  https://example.com/more  "));
  EXPECT_FALSE(App::OpenURL("file:///etc/passwd"));
  EXPECT_EQ(platform::RecordedURLs(), std::vector<std::string>{"https://example.com/more"});
  // The counter is static and may already be above zero, so the check is on the difference.
  int before = App::vibrateCount;
  App::Vibrate();
  EXPECT_EQ(App::vibrateCount, before + 1);
  App::onOpenURL = nullptr;
  platform::ClearRecordedURLs();
}

// The opener gets the address as its single argument, untouched by any shell.
TEST(AppFacts, TheSystemOpenerGetsTheAddressAsOneArgument) {
  fs::path dir = fs::temp_directory_path() / ("sp_opener_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path out = dir / "args", marker = dir / "pwned";
  {
    std::ofstream s(dir / "xdg-open");
    // The stub writes one line per argument, so a second line in the file would mean the address
    // had been split.
    s << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string() << "'\n";
  }
  fs::permissions(dir / "xdg-open", fs::perms::owner_all);
  std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  // Prepending makes the stub win the lookup while the script can still find the usual tools.
  setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

  // ${IFS} stands in for a space, which the URL check would reject; a shell expanding this would
  // create the marker file.
  std::string url = "https://example.com/a?b=$(touch${IFS}" + marker.string() + ");c=`id`&d";
  EXPECT_TRUE(platform::OpenURLWithSystem(" " + url + " ", true));
  std::ifstream in(out);
  std::string first, second;
  std::getline(in, first);
  EXPECT_EQ(first, url);
  EXPECT_FALSE(std::getline(in, second));
  EXPECT_FALSE(fs::exists(marker));

  // With the earlier output gone, a new file could only come from the stub running for the
  // rejected address.
  fs::remove(out);
  EXPECT_FALSE(platform::OpenURLWithSystem("file:///etc/passwd", true));
  EXPECT_FALSE(fs::exists(out));

  setenv("PATH", oldPath.c_str(), 1);
  fs::remove_all(dir);
}

TEST(AppFacts, ReachabilityComesFromInterfacesThatAreUpWithARoutableAddress) {
  auto v4 = [](const char* a) {
    sockaddr_in s{};
    s.sin_family = AF_INET;
    inet_pton(AF_INET, a, &s.sin_addr);
    return s;
  };
  auto v6 = [](const char* a) {
    sockaddr_in6 s{};
    s.sin6_family = AF_INET6;
    inet_pton(AF_INET6, a, &s.sin6_addr);
    return s;
  };
  sockaddr_in lo = v4("127.0.0.1"), lan = v4("192.0.2.7"), linkLocal = v4("169.254.3.4");
  sockaddr_in6 lan6 = v6("fd00::2"), ll6 = v6("fe80::1");
  auto iface = [](void* addr, unsigned flags) {
    ifaddrs i{};
    // Just the pointer is stored, so the sockaddr locals above must outlive the cases.
    i.ifa_addr = static_cast<sockaddr*>(addr);
    i.ifa_flags = flags;
    return i;
  };
  struct Case {
    std::vector<ifaddrs> list;
    NetworkReachability want;
  } cases[] = {
      {{}, NetworkReachability::NotReachable},
      {{iface(&lo, IFF_UP | IFF_LOOPBACK)}, NetworkReachability::NotReachable},
      {{iface(&lan, 0)}, NetworkReachability::NotReachable},  // down
      {{iface(&linkLocal, IFF_UP), iface(&ll6, IFF_UP)}, NetworkReachability::NotReachable},
      {{iface(nullptr, IFF_UP)}, NetworkReachability::NotReachable},
      {{iface(&lo, IFF_UP | IFF_LOOPBACK), iface(&lan, IFF_UP)}, NetworkReachability::ReachableViaLocalAreaNetwork},
      {{iface(&lan6, IFF_UP)}, NetworkReachability::ReachableViaLocalAreaNetwork},
  };
  for (size_t n = 0; n < std::size(cases); ++n) {
    auto& list = cases[n].list;
    // Linking waits until the vectors are in their final place, because initializer lists copy
    // their elements. Two entries get one link, 0 to 1, and the last keeps its null ifa_next.
    for (size_t i = 0; i + 1 < list.size(); ++i) list[i].ifa_next = &list[i + 1];
    EXPECT_EQ(platform::ReachabilityOf(list.empty() ? nullptr : &list[0]), cases[n].want) << n;
  }
}
