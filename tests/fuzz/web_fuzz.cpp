#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/Log.h"
#include "platform/AppFacts.h"
#include "services/web/CurlWeb.h"

// A web body both ways the game reads one: as a promotion picture (decoded, bounded in size)
// and as a promotion text (the link a tile opens, which must come out as a plain http or
// https address or not at all).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto t = services::DecodePicture(body, "fuzz", 256, why);
  if (!t)
    FUZZ_CHECK(!why.empty(), "a refused picture gave no reason");
  else
    FUZZ_CHECK(t->width > 0 && t->height > 0 && t->width <= 256 && t->height <= 256 &&
                   t->pixels.size() == size_t(t->width) * size_t(t->height),
               "a decoded picture breaks the size limit");

  std::string url = platform::CheckedURL(body);
  if (!url.empty()) {
    auto lower = [](char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
    std::string head;
    for (char c : url.substr(0, 8)) head += lower(c);
    FUZZ_CHECK(head.rfind("http://", 0) == 0 || head.rfind("https://", 0) == 0, "a link of another scheme passed");
    for (char c : url) FUZZ_CHECK(static_cast<unsigned char>(c) > 0x20 && c != 0x7F, "a link with a control character or space passed");
  }
  engine::Log::ClearCapture();
  return 0;
}
