// Seen first by every source of the browser build: what its toolchain's C++ and C libraries
// lack next to the desktop's, filled in the plainest way that gives the same results.
#pragma once
#ifdef __EMSCRIPTEN__
#ifdef __cplusplus
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <type_traits>
#include <version>
#include <fcntl.h>
#include <unistd.h>

namespace std {

#ifndef __cpp_lib_bit_cast
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& f) noexcept {
  return __builtin_bit_cast(To, f);
}
#endif

namespace web_compat {
// strtod reads the C locale, which is the only one a page runs in; it wants a terminated copy.
template <class F>
from_chars_result FromChars(const char* first, const char* last, F& value) {
  char buf[128];
  size_t n = size_t(last - first);
  if (n == 0 || n >= sizeof buf) return {first, errc::invalid_argument};
  memcpy(buf, first, n);
  buf[n] = 0;
  // from_chars takes no sign but '-', no leading space and no hex prefix.
  if (buf[0] == '+' || buf[0] == ' ' || buf[0] == '\t' || buf[0] == '\n') return {first, errc::invalid_argument};
  const char* digits = buf[0] == '-' ? buf + 1 : buf;
  if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    value = F(0);
    return {first + (digits - buf) + 1, errc{}};
  }
  char* end = nullptr;
  errno = 0;
  double d = strtod(buf, &end);
  if (end == buf) return {first, errc::invalid_argument};
  if (errno == ERANGE || (is_same_v<F, float> && (d > 3.4028234663852886e38 || d < -3.4028234663852886e38)))
    return {first + (end - buf), errc::result_out_of_range};
  value = is_same_v<F, float> ? F(strtof(buf, nullptr)) : F(d);
  return {first + (end - buf), errc{}};
}

// The shortest text that reads back as the same value, as to_chars gives it.
template <class F>
to_chars_result ToChars(char* first, char* last, F value) {
  char buf[64];
  int n = 0;
  for (int prec = 1; prec <= 17; ++prec) {
    n = snprintf(buf, sizeof buf, "%.*g", prec, double(value));
    if (is_same_v<F, float> ? strtof(buf, nullptr) == value : strtod(buf, nullptr) == value) break;
  }
  if (n < 0 || n > last - first) return {last, errc::value_too_large};
  memcpy(first, buf, size_t(n));
  return {first + n, errc{}};
}
}  // namespace web_compat

inline from_chars_result from_chars(const char* f, const char* l, float& v) { return web_compat::FromChars(f, l, v); }
inline from_chars_result from_chars(const char* f, const char* l, double& v) { return web_compat::FromChars(f, l, v); }
inline to_chars_result to_chars(char* f, char* l, float v) { return web_compat::ToChars(f, l, v); }
inline to_chars_result to_chars(char* f, char* l, double v) { return web_compat::ToChars(f, l, v); }

// The atomic shared pointer the game uses (load, store, compare-exchange), over a lock.
template <class T>
struct atomic<shared_ptr<T>> {
  atomic() noexcept = default;
  atomic(shared_ptr<T> p) noexcept : _p(std::move(p)) {}
  atomic(const atomic&) = delete;
  atomic& operator=(const atomic&) = delete;
  shared_ptr<T> load(memory_order = memory_order_seq_cst) const noexcept {
    lock_guard<mutex> l(_m);
    return _p;
  }
  void store(shared_ptr<T> p, memory_order = memory_order_seq_cst) noexcept {
    lock_guard<mutex> l(_m);
    _p.swap(p);
  }
  shared_ptr<T> exchange(shared_ptr<T> p, memory_order = memory_order_seq_cst) noexcept {
    lock_guard<mutex> l(_m);
    _p.swap(p);
    return p;
  }
  bool compare_exchange_strong(shared_ptr<T>& expected, shared_ptr<T> desired,
                               memory_order = memory_order_seq_cst) noexcept {
    lock_guard<mutex> l(_m);
    if (_p == expected) {
      _p.swap(desired);
      return true;
    }
    expected = _p;
    return false;
  }
  bool compare_exchange_weak(shared_ptr<T>& expected, shared_ptr<T> desired,
                             memory_order o = memory_order_seq_cst) noexcept {
    return compare_exchange_strong(expected, std::move(desired), o);
  }

 private:
  mutable mutex _m;
  shared_ptr<T> _p;
};

}  // namespace std
#endif  // __cplusplus

// No renameat2 here: callers fall back to their portable path on ENOSYS.
#include <errno.h>
#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE 1
static inline int renameat2(int, const char*, int, const char*, unsigned) {
  errno = ENOSYS;
  return -1;
}
#endif
// A page's threads have no kernel id to give; priorities are the browser's business.
#include <sys/syscall.h>
#ifndef SYS_gettid
#define SYS_gettid 0
static inline long syscall(long, ...) { return 0; }
#endif
#endif  // __EMSCRIPTEN__
