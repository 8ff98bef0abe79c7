#include "engine/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <thread>

#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;

// The web worker writes lines while the main thread runs frames. Its lines carry the game time
// the frames publish, and writing them reads nothing the frames write (the tsan target checks).
TEST(LogTest, LinesFromAnotherThreadWhileFramesRunCarryAFrameTime) {
  Log::SetEcho(false);
  World world;
  constexpr float kDt = 0.25f;
  constexpr int kFrames = 200;
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    do Log::Error("worker"); while (!stop.load());
  });
  for (int i = 0; i < kFrames; ++i) world.Step(kDt);
  stop = true;
  worker.join();
  std::thread([] { Log::Error("after"); }).join();
  Log::Debug("main");

  auto lines = Log::Snapshot();
  Log::ClearCapture();
  Log::SetEcho(true);
  ASSERT_GE(lines.size(), 3u);
  double last = 0;
  for (size_t i = 0; i + 2 < lines.size(); ++i) {
    const double t = lines[i].t;
    EXPECT_EQ(t, kDt * int(t / kDt)) << "not a frame's time: " << t;
    EXPECT_GE(t, last) << "stamps go back";
    EXPECT_LE(t, kDt * kFrames);
    last = t;
  }
  EXPECT_EQ(lines[lines.size() - 2].t, kDt * kFrames);
  EXPECT_EQ(lines.back().t, kDt * kFrames);
}

// What servers and files send reaches the terminal as plain characters: no escape sequence
// can move the cursor, retitle the window or start a line that looks like the game's own.
TEST(LogTest, TheTerminalSeesControlCharactersWrittenOut) {
  struct Case {
    std::string text, shown;
  } cases[] = {
      {"link is https://games.example/a", "link is https://games.example/a"},
      {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
      {"\x1b[2J\x1b[H", "\\x1b[2J\\x1b[H"},
      {"one\ntwo\r\tthree", "one\\ntwo\\r\\tthree"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"del\x7f", "del\\x7f"},
      {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},             // C1 CSI, spelled in UTF-8
      {"\x9b" "31m", "\\x9b31m"},                       // and as a bare byte
      {"caf\xc3\xa9 \xf0\x9f\x8d\x8e", "caf\xc3\xa9 \xf0\x9f\x8d\x8e"},  // UTF-8 text stays
      {"\xc3(", "\\xc3("},                              // a broken sequence does not
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},              // nor a surrogate
      {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},              // nor an overlong form
  };
  for (const Case& c : cases) EXPECT_EQ(Log::Printable(c.text), c.shown) << c.shown;

  // The echo itself: standard error is caught in a pipe for the length of one line.
  fflush(stderr);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int saved = dup(2);
  dup2(fds[1], 2);
  Log::SetEcho(true);
  Log::Debug("before\x1b[31mred\nfake");
  fflush(stderr);
  dup2(saved, 2);
  close(saved);
  close(fds[1]);
  char buf[256];
  ssize_t n = read(fds[0], buf, sizeof buf);
  close(fds[0]);
  EXPECT_EQ(std::string(buf, n > 0 ? size_t(n) : 0), "before\\x1b[31mred\\nfake\n");
  EXPECT_TRUE(Log::Contains("before\x1b[31mred\nfake"));  // the capture keeps the text as sent
}
