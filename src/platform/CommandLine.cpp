/*
 * Turns argv into a LaunchOptions in two stages. CLI11 first matches the options, writes flags and
 * plain strings straight into the struct and enforces which options need or exclude one another;
 * the seed, step and screen size stay text until later code converts them with std::from_chars and
 * checks their ranges. Files and the scene name are checked last, so -1 comes back only after
 * those checks pass. Scenes must be registered with engine::World before the call, because --scene
 * is looked up there.
 */
#include "platform/CommandLine.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sys/stat.h>

#include "engine/World.h"

namespace platform {

namespace {
constexpr int kMaxScreen = 16384;

// Empty when path names a regular file we can read, otherwise why not.
std::string CheckReadable(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
  // Opening a directory for reading can succeed on Linux, so the stream test alone would let one
  // through; opening a FIFO could block until a writer came.
  if (!S_ISREG(st.st_mode)) return "not a regular file";
  std::ifstream f(path, std::ios::binary);
  if (!f) return "cannot be opened for reading";
  return {};
}

// The rest of --help (and of the manual page made from it): the files and the environment.
std::string HelpFooter() {
  return "Exit status:\n"
         "  0 when the game or the script ended normally; 2 for a bad command line, data file\n"
         "  or script line; 1 when SDL or the window cannot start.\n"
         "\n"
         "Files:\n"
         "  DATA/prefs.sqlite3      progress, boosters and settings (a damaged one is kept as\n"
         "                          prefs.sqlite3.broken-DATE)\n"
         "  DATA/analytics.jsonl    analytics events, one JSON object a line\n"
         "  DATA/shelfpop.log       the debug and error log (the one before it: shelfpop.log.1)\n"
         "  DATA                    --data-dir, else $XDG_DATA_HOME/shelfpop, else\n"
         "                          ~/.local/share/shelfpop; the headless demo without\n"
         "                          --data-dir uses a new folder under $TMPDIR (or /tmp)\n"
         "\n"
         "Environment:\n"
         "  XDG_DATA_HOME, HOME     where DATA is (see Files)\n"
         "  SHELFPOP_DATA_DIR       a folder holding the game's own data files (levels, ads and\n"
         "                          cross-promotion settings) in place of the installed ones\n"
         "  SHELFPOP_EXIT_AFTER_FIRST_FRAME=1  end a windowed run after its first frame\n"
         "  SHELFPOP_EXIT_AT_SCENE=NAME        end it at the first interactive frame of NAME\n"
         "  SHELFPOP_FIRST_FRAME_SHOT=FILE     save that frame as a PNG picture\n"
         "  SHELFPOP_SHOT_DELAY=S              take the picture S seconds into the run\n"
         "  SHELFPOP_START_TRACE=1             print start-up marks\n"
         "  SDL_VIDEODRIVER, SDL_AUDIODRIVER   the display and sound drivers SDL uses\n";
}

std::string JoinSceneNames() {
  std::string s;
  for (auto& n : engine::World::SceneNames()) s += (s.empty() ? "" : ", ") + n;
  return s.empty() ? "none registered" : s;
}
}  // namespace

// Splits at the first 'x', and each side must be consumed whole: "1080x1920x2" fails because the
// second number stops at the next 'x'. w and h are written only once both sides pass, so a failed
// call leaves the caller's values alone.
bool ParseScreenSize(const std::string& text, int& w, int& h) {
  auto x = text.find('x');
  if (x == std::string::npos) return false;
  auto num = [](const char* b, const char* e, int& v) {
    if (b == e) return false;
    auto r = std::from_chars(b, e, v);
    // A number too large for int sets r.ec, a trailing character leaves r.ptr short of e, and the
    // range test turns away 0 and negatives.
    return r.ec == std::errc() && r.ptr == e && v >= 1 && v <= kMaxScreen;
  };
  const char* s = text.data();
  int a = 0, b = 0;
  if (!num(s, s + x, a) || !num(s + x + 1, s + text.size(), b)) return false;
  w = a;
  h = b;
  return true;
}

int ParseCommandLine(int argc, const char* const* argv, LaunchOptions& o, std::ostream& out, std::ostream& err) {
  CLI::App app{"ShelfPop: goods on shelves, three of a kind clear.", "shelfpop"};
  // Kept as text so that the conversions after app.parse can reject trailing characters and word
  // their own errors.
  std::string screen, seedText, dtText;
  auto* headless = app.add_flag("--headless", o.headless, "Run without a window or sound, at a fixed step");
  app.add_option("--script", o.script, "Runner commands to execute, one per line ('-' reads standard input)")
      ->type_name("FILE|-")
      ->needs(headless);
  app.add_option("--seed", seedText, "Seed of the random source, so that runs repeat")->type_name("N");
  app.add_option("--dt", dtText, "Seconds per fixed step when headless (default 1/60)")
      ->type_name("S")
      ->needs(headless);
  app.add_option("--screen", screen, "Drawing surface size in pixels (default 1080x1920)")->type_name("WxH");
  app.add_option("--data-dir", o.dataDir, "Folder for the store, analytics and screenshots")->type_name("DIR");
  app.add_option("--scene", o.scene, "Scene to start in")->type_name("NAME");
  auto* windowed = app.add_flag("--windowed", o.windowed, "Play in a window (the default)");
  auto* fullscreen = app.add_flag("--fullscreen", o.fullscreen, "Play full screen");
  // excludes returns the option it was called on, so both calls in the chain apply to windowed.
  // CLI11 records an exclusion on both options, whichever one declares it.
  windowed->excludes(fullscreen)->excludes(headless);
  fullscreen->excludes(headless);
  app.add_flag("--mute", o.mute, "No sound");
  app.add_flag("--verbose", o.verbose, "Debug lines on standard error too (they always go to the log file)");
  app.add_option("--ads-config", o.adsConfig, "Settings of the simulated ad networks (JSON)")->type_name("FILE");
  app.footer(HelpFooter());
  app.set_version_flag("--version", std::string("shelfpop ") + SHELFPOP_VERSION, "Print the version and exit");

  auto fail = [&](const std::string& what) {
    err << "shelfpop: " << what << '\n';
    return 2;
  };
  // Help, version and unknown arguments arrive as exceptions derived from CLI::ParseError, so the
  // general handler has to stay last or it would swallow them and return 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return 0;
  } catch (const CLI::CallForVersion&) {
    out << "shelfpop " << SHELFPOP_VERSION << '\n';
    return 0;
  } catch (const CLI::ExtrasError& e) {
    err << "shelfpop: " << e.what() << '\n' << app.help();
    return 2;
  } catch (const CLI::ParseError& e) {
    return fail(e.what());
  }

  if (!seedText.empty()) {
    uint64_t v = 0;
    auto r = std::from_chars(seedText.data(), seedText.data() + seedText.size(), v);
    // An unsigned from_chars takes no minus sign, so the text "-1" fails, and 18446744073709551616
    // overflows into r.ec.
    if (r.ec != std::errc() || r.ptr != seedText.data() + seedText.size())
      return fail("--seed: expected a whole number from 0 to 18446744073709551615, got '" + seedText + "'");
    o.seed = v;
  }
  if (!dtText.empty()) {
    double v = 0;
    auto r = std::from_chars(dtText.data(), dtText.data() + dtText.size(), v);
    // from_chars reads "nan" and "inf" as numbers, and nan would slip past both comparisons, hence
    // isfinite. "1/60" is refused because reading stops at the slash; 0.02 passes.
    if (r.ec != std::errc() || r.ptr != dtText.data() + dtText.size() || !std::isfinite(v) || v <= 0 || v > 1)
      return fail("--dt: expected seconds per step above 0 and at most 1, got '" + dtText + "'");
    o.dt = v;
  }
  if (!screen.empty()) {
    if (!ParseScreenSize(screen, o.screenWidth, o.screenHeight))
      return fail("--screen: expected WxH with each side 1 to " + std::to_string(kMaxScreen) +
                  " pixels, such as 1080x1920, got '" + screen + "'");
    // Lets MakeFrontEnd tell a typed 1080x1920 from the default: the typed size becomes the
    // window's, the default is halved to 540x960.
    o.screenGiven = true;
  }
  if (!o.script.empty() && o.script != "-")
    if (auto why = CheckReadable(o.script); !why.empty()) return fail("--script: " + o.script + ": " + why);
  // count tells an option given with an empty value from one left out, which the struct alone
  // cannot.
  if (app.count("--ads-config") > 0) {
    if (o.adsConfig.empty()) return fail("--ads-config: the file name is empty");
    if (auto why = CheckReadable(o.adsConfig); !why.empty()) return fail("--ads-config: " + o.adsConfig + ": " + why);
  }
  if (app.count("--data-dir") > 0 && o.dataDir.empty()) return fail("--data-dir: the folder name is empty");
  if (app.count("--scene") > 0 && !engine::World::SceneExists(o.scene))
    return fail("--scene: no scene named '" + o.scene + "' (scenes: " + JoinSceneNames() + ")");
  return -1;
}

}  // namespace platform
