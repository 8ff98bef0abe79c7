#pragma once
#include <sstream>
#include <string>
#include <string_view>

namespace game {

// The ad framework's switchable diagnostic log: silent while ZephAdmobAdsManager::Logs is set.
class Logging {
 public:
  static void Log(std::string_view message);
  template <class T>
  static void Log(const T& message) {
    if (Silenced()) return;
    std::ostringstream s;
    s << message;
    Log(std::string_view(s.str()));
  }

 private:
  static bool Silenced();
};

}  // namespace game
