#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {
class World;
}
namespace platform {
class FrontEnd;
}

namespace platform::script {

class Runner;

// What the demo does in a scene, as runner commands. The demo plays a scene's moves, takes
// a screenshot, and goes on with whatever scene the game is in by then; it ends in a scene
// that its moves did not leave.
struct DemoScene {
  std::string scene;
  std::vector<std::string> moves;
};
const std::vector<DemoScene>& DemoTable();

// The moves of a scene that has no entry: watch it for a while.
const std::vector<std::string>& DemoDefaultMoves();

// Plays the demo from the start scene, printing "scene: NAME" for every scene it enters and
// writing demo-NN-NAME.png files into shotDir. Returns 0; 2 when a move of the table fails; 1 when a
// screenshot cannot be written.
int RunDemo(engine::World& world, Runner& runner, FrontEnd& frontEnd, const std::string& startScene,
            const std::string& shotDir, std::ostream& out, std::ostream& err);

}  // namespace platform::script
