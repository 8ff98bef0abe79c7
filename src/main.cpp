#include "engine/StartTrace.h"
#include "platform/AppMain.h"

int main(int argc, char** argv) {
  int code = platform::AppMain(argc, argv);
  engine::StartMark("main returns");
  return code;
}
