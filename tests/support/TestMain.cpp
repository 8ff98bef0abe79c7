#include <gtest/gtest.h>

#include "scenes/Scenes.h"

// The game's scenes and services are registered the way the game's own main does it, before
// the first test makes a world.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  scenes::RegisterAll();
  return RUN_ALL_TESTS();
}
