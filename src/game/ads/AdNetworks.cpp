/*
 * Holds the one process-wide provider and asks it anew for a world's networks on every lookup,
 * caching nothing; it also turns the secondary network's error codes into text.
 */
#include "game/ads/AdNetworks.h"

#include "engine/World.h"

namespace game::adnet {

namespace {
Provider& TheProvider() {
  // Built on first use, so it is ready even if another file's static initialiser sets the
  // provider.
  static Provider p;
  return p;
}
}  // namespace

std::string ToString(InitializationError e) {
  switch (e) {
    case InitializationError::InternalError: return "InternalError";
    case InitializationError::InvalidArgument: return "InvalidArgument";
  }
  // A value outside the enum prints as its number: 7 gives "7".
  return std::to_string(int(e));
}
std::string ToString(LoadError e) {
  switch (e) {
    case LoadError::NotInitialized: return "NotInitialized";
    case LoadError::InternalError: return "InternalError";
    case LoadError::InvalidArgument: return "InvalidArgument";
    case LoadError::NoFill: return "NoFill";
    case LoadError::Timeout: return "Timeout";
  }
  return std::to_string(int(e));
}
std::string ToString(ShowError e) {
  switch (e) {
    case ShowError::NotInitialized: return "NotInitialized";
    case ShowError::NotReady: return "NotReady";
    case ShowError::VideoPlayerError: return "VideoPlayerError";
    case ShowError::InvalidArgument: return "InvalidArgument";
    case ShowError::AlreadyShowing: return "AlreadyShowing";
    case ShowError::InternalError: return "InternalError";
  }
  return std::to_string(int(e));
}

void SetAdNetworkProvider(Provider p) { TheProvider() = std::move(p); }
// An empty std::function would throw when called, so having no provider yields two null pointers
// instead.
Networks NetworksFor(engine::World& w) { return TheProvider() ? TheProvider()(w) : Networks{}; }
Networks CurrentNetworks() {
  return engine::World::HasCurrent() ? NetworksFor(engine::World::Current()) : Networks{};
}

}  // namespace game::adnet
