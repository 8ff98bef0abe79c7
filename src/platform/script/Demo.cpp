#include "platform/script/Demo.h"

#include <cctype>
#include <cstdio>
#include <ostream>

#include "engine/Log.h"
#include "engine/World.h"
#include "platform/FrontEnd.h"
#include "platform/script/Runner.h"

namespace platform::script {

// Extend this as scenes arrive: the moves a player would make there, in runner commands.
const std::vector<DemoScene>& DemoTable() {
  static const std::vector<DemoScene> table = {
      {"Fixture", {"wait 0.5", "click Canvas/Button", "wait 1"}},
      // The goods board plays itself to empty, then the win sequence runs to its panel.
      {"Scenes/GamPlayNew", {"wait 1", "set GameplayManager AutoPlayer.playing true", "wait 75"}},
      // A normal start: splash, loading bar, menu; Play leads through the loading bar again
      // to the gameplay scene.
      {"Splash", {"wait 0.5"}},
      {"LoadingScene", {"wait 1.5"}},
      {"Scenes/MainMenu", {"wait 1.5", "click MenuCanvas/Home/PlayButton", "wait 0.5"}},
      // A rack level plays itself through real drags to its win panel and multiplier arrow.
      {"RackLevel2", {"wait 1", "set RackCanvas/LevelController RackAutoPlayer.playing true", "wait 25"}},
  };
  return table;
}

const std::vector<std::string>& DemoDefaultMoves() {
  static const std::vector<std::string> moves = {"wait 3"};
  return moves;
}

namespace {
// Scene names carry slashes ("Scenes/MainMenu"); file names must not.
std::string FileSafe(const std::string& name) {
  std::string s;
  for (char ch : name) s += (std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_') ? ch : '_';
  return s;
}

const std::vector<std::string>& MovesFor(const std::string& scene) {
  for (auto& d : DemoTable())
    if (d.scene == scene) return d.moves;
  return DemoDefaultMoves();
}
}  // namespace

int RunDemo(engine::World& world, Runner& runner, FrontEnd& frontEnd, const std::string& startScene,
            const std::string& shotDir, std::ostream& out, std::ostream& err) {
  auto announce = [&out](const std::string& name) {
    out << "scene: " << name << '\n';
    out.flush();
  };
  auto previous = world.onSceneLoaded;
  world.onSceneLoaded = announce;
  world.LoadSceneNow(startScene);
  // A scene that keeps reloading itself must not keep the demo going for ever.
  constexpr int kMaxVisits = 64;
  int code = 0;
  for (int visit = 0; visit < kMaxVisits && !runner.stopped(); ++visit) {
    std::string scene = world.SceneName();
    int loads = world.SceneLoadCount();
    const auto& moves = MovesFor(scene);
    std::string why;
    for (size_t i = 0; i < moves.size() && !runner.stopped(); ++i)
      if (!runner.ExecuteLine(moves[i], int(i + 1), why)) {
        err << "demo in " << scene << ": " << why << '\n';
        code = 2;
        break;
      }
    if (code != 0) break;
    char num[16];
    std::snprintf(num, sizeof num, "%02d", visit + 1);
    std::string file = shotDir + "/demo-" + num + "-" + FileSafe(scene) + ".png";
    if (!frontEnd.Screenshot(world, file, why)) {
      err << "demo in " << scene << ": " << why << '\n';
      code = 1;
      break;
    }
    engine::Log::Debug("demo: wrote " + file);
    if (world.SceneLoadCount() == loads) break;
  }
  world.onSceneLoaded = previous;
  return code;
}

}  // namespace platform::script
