#pragma once
#include <cstdio>
#include <cstdlib>
#include <string>

// A broken promise of a reader found by the fuzzer: printed and aborted, so libFuzzer keeps
// the input as a crash.
#define FUZZ_CHECK(cond, what)                                                   \
  do {                                                                           \
    if (!(cond)) {                                                               \
      std::fprintf(stderr, "fuzz check failed: %s (%s)\n", what, #cond);         \
      std::abort();                                                              \
    }                                                                            \
  } while (0)

// Every data reader answers either a value and no error, or nothing and a reason.
template <class Result>
void CheckOutcome(const Result& ok, const std::string& error) {
  if (ok)
    FUZZ_CHECK(error.empty(), "a successful read also left an error");
  else
    FUZZ_CHECK(!error.empty(), "a failed read gave no reason");
}
