/*
 * Works out a mask's clip rectangle on each call from the object's current frame and the padding.
 */
#include "engine/ui/rect_mask.h"

#include "engine/ui/canvas.h"
#include "engine/ui/plane_frame.h"

namespace engine {

namespace {
Rect Shrunk(Rect r, const RectMask::Padding& p) {
  Rect s{r.x + p.left, r.y + p.bottom, r.width - p.left - p.right, r.height - p.bottom - p.top};
  // Width 100 with 60 of padding on both sides would be -20; it becomes 0, which counts as empty.
  if (s.width < 0) s.width = 0;
  if (s.height < 0) s.height = 0;
  return s;
}
}  // namespace

Rect RectMask::LocalClipRect() const { return Shrunk(PlaneFrame::Of(Object()).rect, _padding); }

Rect RectMask::ScreenClipRect() const {
  const PlaneFrame f = PlaneFrame::Of(Object());
  if (!f.IsValid()) return {};
  // Shrunk before mapping, because the padding is in own units and must scale with the object.
  return f.root->PlaneToScreenRect(f.ToPlane(Shrunk(f.rect, _padding)));
}

}  // namespace engine
