#pragma once
#include <array>
#include <string>

#include "engine/Reflect.h"

namespace engine {

// Enum fields that dump by name ("Filled") and read back from a name or a number: specialise
// FieldTraits<E> by deriving from this with the enum's name table (values 0..N-1).
template <class E, size_t N, const std::array<const char*, N>& Names>
struct NamedEnumTraits {
  static Json ToJson(const E& v) {
    size_t i = size_t(v);
    return i < N ? Json(Names[i]) : Json(int(v));
  }
  static bool FromText(const std::string& s, E& v) {
    for (size_t i = 0; i < N; ++i)
      if (s == Names[i]) {
        v = E(i);
        return true;
      }
    int i;
    if (!FieldTraits<int>::FromText(s, i) || i < 0 || size_t(i) >= N) return false;
    v = E(i);
    return true;
  }
  static void Remap(E&, const Remapper&) {}
};

}  // namespace engine
