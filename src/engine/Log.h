#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The engine's debug and error log. Lines go to stderr (unless quieted), to the log file
// when one is open, and into a capture that the tests and the automation runner read back.
struct LogLine {
  double t = 0;         // game time when written
  bool error = false;   // debug or error level
  std::string text;
};

class Log {
 public:
  static void Debug(std::string_view text);
  static void Error(std::string_view text);
  static const std::vector<LogLine>& Lines();
  static std::vector<LogLine> Snapshot();  // a copy taken under the lock, safe beside writer threads
  static void ClearCapture();
  static bool Contains(std::string_view text);  // any captured line equal to text
  static void SetEcho(bool toStderr);           // default: on
  // With echo on, whether debug lines reach stderr too (errors always do); default: on.
  static void SetEchoDebug(bool debugToStderr);
  // Also append every line to this file, started afresh as PATH.1 past maxBytes; false when
  // it cannot be opened (a link or a folder in its place, no permission).
  static bool OpenFile(const std::string& path, size_t maxBytes);
  static void CloseFile();
  static void SetCaptureLimit(size_t n);        // oldest lines are dropped past this (default 100000)
  // The text as the terminal shows it: control characters (C0, DEL, C1), line breaks and bytes
  // that are not UTF-8 written as \n, \t, \r or \xNN; everything else unchanged.
  static std::string Printable(std::string_view text);
};

}  // namespace engine
