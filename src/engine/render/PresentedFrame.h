#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

// The draw list last put on screen, kept so that a frame which would show the same pixels is
// neither drawn nor presented. Two lists show the same pixels when their clear colour,
// vertices, indices and commands are equal and every picture is the same texture at the same
// version; building a list and comparing it costs far less than drawing it.
class PresentedFrame {
 public:
  // True when `list` may look different from what is on screen: nothing was shown yet, the
  // screen lost its pixels, or anything in the list differs.
  bool Differs(const DrawList& list) const;
  // How many of `list`'s first commands draw exactly what the remembered list's first ones
  // did (same triangles, vertices, pictures, texts); 0 when nothing is remembered.
  size_t CommonPrefix(const DrawList& list) const;
  // `list` was drawn and presented.
  void Remember(const DrawList& list);
  // What is on screen can no longer be trusted (the window was uncovered or resized).
  void Forget() { _valid = false; }
  bool valid() const { return _valid; }

 private:
  struct Stamp {
    uint64_t id = 0;
    uint32_t version = 0;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp StampOf(const DrawCmd& c);

  DrawList _list;
  std::vector<Stamp> _stamps;  // per command: its picture as it was when shown
  bool _valid = false;
};

}  // namespace engine
