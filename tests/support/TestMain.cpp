#include <gtest/gtest.h>

#include "TestReset.h"
#include "scenes/Scenes.h"

// The game's scenes and services are registered the way the game's own main does it, before
// the first test makes a world; every test then starts from the engine's reset state.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  scenes::RegisterAll();
  testsupport::InstallResetBeforeEachTest();
  return RUN_ALL_TESTS();
}
