#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "platform/script/LineReader.h"
#include "platform/script/Script.h"

namespace {
// Small, so that fuzzed inputs reach it; the runner's own cap behaves the same way.
constexpr size_t kCap = 4096;
}

// A fuzzed script, line by line as the runner reads it: through the line reader over a file
// descriptor (which must cut exactly where a plain split does, and stop at an overlong line),
// then each line through the parser.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  int fd = memfd_create("script", MFD_CLOEXEC);
  FUZZ_CHECK(fd >= 0, "no memfd");
  FUZZ_CHECK(::write(fd, data, size) == ssize_t(size), "short write");
  ::lseek(fd, 0, SEEK_SET);
  platform::script::FdLineReader reader(fd, -1, kCap);
  int line = 1;
  std::string got;
  while (true) {
    size_t end = text.find('\n');
    std::string_view expected = text.substr(0, end);
    auto status = reader.Read(got);
    if (end == std::string_view::npos && expected.empty()) {
      FUZZ_CHECK(status == platform::script::LineStatus::End, "a line after the end of the input");
      break;
    }
    if (expected.size() > kCap) {
      FUZZ_CHECK(status == platform::script::LineStatus::TooLong, "an overlong line was not refused");
      break;
    }
    FUZZ_CHECK(status == platform::script::LineStatus::Line && got == expected, "the reader cut a line elsewhere");
    auto p = platform::script::ParseLine(got, line);
    if (!p.ok()) {
      FUZZ_CHECK(!p.command, "a line with an error also gave a command");
      (void)platform::script::ScriptError(line, p.error);
    } else if (p.command) {
      FUZZ_CHECK(p.command->line == line, "the command carries another line number");
      (void)platform::script::VerbName(p.command->verb);
    }
    if (end == std::string_view::npos) {
      FUZZ_CHECK(reader.Read(got) == platform::script::LineStatus::End, "a line after the end of the input");
      break;
    }
    text.remove_prefix(end + 1);
    ++line;
  }
  ::close(fd);
  return 0;
}
