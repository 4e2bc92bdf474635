#pragma once
#include "engine/core/component.h"
#include "engine/math/vector2.h"
#include "engine/ui/plane_frame.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;

// The rectangle of an interface object inside its parent's rectangle. The anchors (fractions of
// the parent's size, from its bottom-left corner) fix two corners of a reference area; the
// object's size is the reference area's size plus the size delta; its pivot (a fraction of its own
// size) sits at the anchored position from the pivot-weighted point of the reference area. The
// object's local scale (x, y) scales it about its pivot, and its children with it.
class RectTransform : public Component {
 public:
  Vector2 AnchorMin() const { return _anchorMin; }
  void SetAnchorMin(Vector2 anchor) { _anchorMin = anchor; }
  Vector2 AnchorMax() const { return _anchorMax; }
  void SetAnchorMax(Vector2 anchor) { _anchorMax = anchor; }
  void SetAnchors(Vector2 min, Vector2 max) {
    _anchorMin = min;
    _anchorMax = max;
  }
  Vector2 Pivot() const { return _pivot; }
  void SetPivot(Vector2 pivot) { _pivot = pivot; }
  Vector2 AnchoredPosition() const { return _anchoredPosition; }
  void SetAnchoredPosition(Vector2 position) { _anchoredPosition = position; }
  Vector2 SizeDelta() const { return _sizeDelta; }
  void SetSizeDelta(Vector2 size) { _sizeDelta = size; }

  // The rectangle in its own units, relative to its pivot.
  Rect LocalRect() const { return Frame().rect; }
  // Where it lies in its root canvas's plane (see PlaneFrame).
  PlaneFrame Frame() const { return PlaneFrame::Of(Object()); }
  Rect PlaneRect() const { return Frame().PlaneRect(); }
  // The screen rectangle it covers, in pixels; empty when it is under no canvas or out of view.
  Rect ScreenRect() const;
  // The pivot on screen; false when it is under no canvas or out of view.
  [[nodiscard]] bool TryGetScreenPivot(Vector2& screen) const;
  // A screen point in this rectangle's own units, relative to its pivot; false when under no
  // canvas or the point's ray misses a world-space canvas.
  [[nodiscard]] bool TryScreenPointToLocalPoint(Vector2 screen, Vector2& local) const;
  bool ContainsScreenPoint(Vector2 screen) const;

 private:
  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  Vector2 _anchoredPosition;
  Vector2 _sizeDelta{100, 100};
};

}  // namespace engine
