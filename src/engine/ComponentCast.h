#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

namespace engine {

class Component;

namespace detail {
// One memo per target type: the most-derived type of a component decides whether it is a T
// and where its T part sits, so dynamic_cast (which compares type names with strcmp on every
// miss) runs once per pair of types. A slot packs the type_info address with the offset in
// one word, so a reader never sees half a slot whichever thread filled it.
template <class T>
struct CastMemo {
  static constexpr unsigned kSlots = 64;
  static constexpr unsigned kProbes = 8;
  static constexpr uint16_t kNotA = 0xffff;
  static inline std::atomic<uint64_t> slots[kSlots] = {};
};

inline unsigned CastSlotOf(uintptr_t key, unsigned slots) {
  return unsigned((uint64_t(key) * 0x9E3779B97F4A7C15ull) >> 58) & (slots - 1);
}
}  // namespace detail

// dynamic_cast<T*>(c), remembered per most-derived type of c. c may be null.
template <class T, class C>
T* ComponentCast(C* c) {
  static_assert(std::is_base_of_v<Component, std::remove_const_t<C>>);
  using Memo = detail::CastMemo<std::remove_cv_t<T>>;
  if (!c) return nullptr;
  if constexpr (std::is_base_of_v<std::remove_cv_t<T>, std::remove_const_t<C>>) {
    return c;
  } else {
    const uintptr_t key = reinterpret_cast<uintptr_t>(&typeid(*c));
    const unsigned home = detail::CastSlotOf(key, Memo::kSlots);
    for (unsigned i = 0; i < Memo::kProbes; ++i) {
      auto& slot = Memo::slots[(home + i) & (Memo::kSlots - 1)];
      uint64_t v = slot.load(std::memory_order_relaxed);
      if (v == 0) {
        T* t = dynamic_cast<T*>(c);
        const ptrdiff_t off = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0;
        // Only a type address that fits 48 bits and an offset that fits the slot are kept.
        if ((uint64_t(key) >> 48) == 0 && off > -0x8000 && off < 0x7fff) {
          const uint16_t code = t ? uint16_t(off + 0x8000) : Memo::kNotA;
          slot.store((uint64_t(key) << 16) | code, std::memory_order_relaxed);
        }
        return t;
      }
      if ((v >> 16) == key) {
        const uint16_t code = uint16_t(v & 0xffff);
        if (code == Memo::kNotA) return nullptr;
        using Byte = std::conditional_t<std::is_const_v<C>, const char, char>;
        return reinterpret_cast<T*>(reinterpret_cast<Byte*>(c) + (ptrdiff_t(code) - 0x8000));
      }
    }
    return dynamic_cast<T*>(c);
  }
}

}  // namespace engine
