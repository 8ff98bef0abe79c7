#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "engine/Log.h"
#include "engine/prefs/Prefs.h"

namespace fs = std::filesystem;

namespace {

// One private folder for the whole run, emptied before every input; removed at exit.
struct Folder {
  std::string path;
  Folder() {
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/shelfpop-fuzz-XXXXXX";
    if (const char* p = ::mkdtemp(tmpl.data())) path = p;
    engine::Log::SetEcho(false);  // a damaged store is logged on every input
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

// Opens the store, printing what it logged when it could not.
bool Opened(const std::string& file) {
  if (engine::Prefs::Open(file)) return true;
  for (const auto& l : engine::Log::Lines()) std::fprintf(stderr, "%s\n", l.text.c_str());
  return false;
}

}  // namespace

// The bytes as the store file on start-up: the store opens it or moves it aside, keeps what
// is set afterwards across a reopen, and never crashes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Folder dir;
  FUZZ_CHECK(!dir.path.empty(), "no temporary folder");
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir.path)) fs::remove_all(e.path(), ec);
  const std::string file = dir.path + "/" + engine::Prefs::kFileName;
  {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }

  FUZZ_CHECK(Opened(file), "the store could neither use nor move aside the file");
  (void)engine::Prefs::Entries().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  engine::Prefs::SetInt("fuzz.int", 7);
  engine::Prefs::SetString("fuzz.text", "kept");
  FUZZ_CHECK(engine::Prefs::Save(), "a save of the opened store failed");
  engine::Prefs::Close();

  FUZZ_CHECK(Opened(file), "the store written a moment ago does not open");
  FUZZ_CHECK(engine::Prefs::GetInt("fuzz.int") == 7, "a saved integer was lost");
  FUZZ_CHECK(engine::Prefs::GetString("fuzz.text") == "kept", "a saved text was lost");
  engine::Prefs::Close();
  engine::Log::ClearCapture();
  return 0;
}
