#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/script/Script.h"

// A fuzzed script, line by line as the runner reads it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  int line = 1;
  while (true) {
    size_t end = text.find('\n');
    auto p = platform::script::ParseLine(text.substr(0, end), line);
    if (!p.ok()) {
      FUZZ_CHECK(!p.command, "a line with an error also gave a command");
      (void)platform::script::ScriptError(line, p.error);
    } else if (p.command) {
      FUZZ_CHECK(p.command->line == line, "the command carries another line number");
      (void)platform::script::VerbName(p.command->verb);
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
    ++line;
  }
  return 0;
}
