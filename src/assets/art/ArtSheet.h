#pragma once
#include <string>
#include <vector>

namespace scenes {

// Tools for looking at the art kit: a contact sheet of every picture with its name, and
// preview screens put together from the kit the way the scenes will (9-slices stretched,
// icons on buttons), at the default window size. Both write PNG files; on failure they
// write one error line to the log and return false.
class ArtSheet {
 public:
  static bool Write(const std::string& path);
  static bool Write(const std::string& path, const std::vector<std::string>& names);
  // `screen` is "gameplay", "menu" or "racks".
  static bool WritePreview(const std::string& path, const std::string& screen);
};

}  // namespace scenes
