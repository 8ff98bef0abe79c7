#include "engine/DataFiles.h"

#include <cstdlib>

namespace engine {

std::string DataFolder() {
  const char* dir = std::getenv("SHELFPOP_DATA_DIR");
  return dir && *dir ? std::string(dir) : std::string(SHELFPOP_SOURCE_DIR "/data");
}

std::string DataFile(const std::string& name) { return DataFolder() + "/" + name; }

}  // namespace engine
