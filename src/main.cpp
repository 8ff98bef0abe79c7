/*
 * Registers the scenes first, since AppMain needs them to choose one.
 */
#include "engine/StartTrace.h"
#include "platform/AppMain.h"
#include "scenes/Scenes.h"

int main(int argc, char** argv) {
  scenes::RegisterAll();
  int code = platform::AppMain(argc, argv);
  engine::StartMark("main returns");
  return code;
}
