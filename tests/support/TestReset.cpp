#include "TestReset.h"

#include <gtest/gtest.h>

#include "engine/Analytics.h"
#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"

namespace testsupport {

void ResetForTests() {
  using namespace engine;
  Prefs::Close();
  Prefs::DeleteAll();
  Log::CloseFile();
  Log::SetEcho(true);
  Log::SetEchoDebug(true);
  Log::SetCaptureLimit(100000);
  Log::ClearCapture();
  Analytics::SetSink({});
  Analytics::SetCaptureLimit(100000);
  Analytics::Clear();
  Random::InitState(Random::kFirstSeed);
  App::millisecondSource = nullptr;
  Time::Reset();
  Input::Reset();
}

namespace {
// Every test starts from the reset state; a world left current by the test before is a leak
// that would hand this test its objects.
struct ResetBeforeEachTest : testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo&) override {
    if (engine::World::HasCurrent()) ADD_FAILURE() << "a world of an earlier test is still current";
    ResetForTests();
  }
};
}  // namespace

void InstallResetBeforeEachTest() { testing::UnitTest::GetInstance()->listeners().Append(new ResetBeforeEachTest); }

}  // namespace testsupport
