#pragma once

namespace engine {

// A static that reads and writes a field of whichever state object `Current()` gives now (the
// current world's clock, its input): callers use it as the plain value it holds.
template <typename State, State& (*Current)(), typename T, T State::*Field>
struct StateField {
  operator T() const { return Current().*Field; }
  StateField& operator=(T v) {
    Current().*Field = v;
    return *this;
  }
  StateField& operator+=(T v) {
    Current().*Field += v;
    return *this;
  }
  StateField& operator++() {
    ++(Current().*Field);
    return *this;
  }
};

}  // namespace engine
