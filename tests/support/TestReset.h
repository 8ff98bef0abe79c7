#pragma once

namespace testsupport {

// Puts the engine's process-wide state back as a fresh process has it: an empty store in
// memory, the log's capture empty and echoing to stderr with no file, the analytics capture
// empty with no sink, the random source at its first seed, the clock at zero and no input
// pending, and no app hooks. The test main calls it before every test, so a test starts from
// there whatever the one before it changed; a test calls it itself only to start over midway.
void ResetForTests();
// Has the test main call ResetForTests before every test.
void InstallResetBeforeEachTest();

}  // namespace testsupport
