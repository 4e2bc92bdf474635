#pragma once
#include <cstddef>
#include <vector>

#include "engine/math/vector2.h"

namespace engine {

// A finger or mouse pointer in screen pixels (origin bottom left, y up).
struct PointerEvent {
  enum class Kind { Press, Drag, Release };
  Kind kind = Kind::Press;
  int pointerId = 0;
  Vector2 position;
};

// Pointer events queued for the next frame, and the screen they happen on.
class Input {
 public:
  // Room for a busy frame's fingers: the lists swap and keep their memory from then on.
  Input() {
    _queued.reserve(QUEUE_ROOM);
    _frame.reserve(QUEUE_ROOM);
  }
  void Queue(PointerEvent e) { _queued.push_back(e); }
  // Moves the queued events into this frame's list; called at the start of a frame.
  void BeginFrame() {
    _frame.swap(_queued);
    _queued.clear();
  }
  const std::vector<PointerEvent>& FrameEvents() const { return _frame; }
  // Queued since the last BeginFrame, oldest first (what a recorder sees arrive).
  const std::vector<PointerEvent>& Queued() const { return _queued; }

  Vector2 ScreenSize() const { return _screenSize; }
  void SetScreenSize(Vector2 size) { _screenSize = size; }

 private:
  static constexpr size_t QUEUE_ROOM = 32;
  std::vector<PointerEvent> _queued;
  std::vector<PointerEvent> _frame;
  Vector2 _screenSize{1920, 1080};
};

}  // namespace engine
