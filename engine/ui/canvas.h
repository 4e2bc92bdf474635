#pragma once
#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/plane_frame.h"

namespace engine {

// The root of a piece of interface. A screen-space canvas covers the screen (its plane is the
// screen in pixels, one canvas unit = ScaleFactor pixels); a world-space canvas is a rectangle in
// the world (its own RectTransform's size and pivot, placed by its object's transform) seen
// through its world camera, else the main camera. Screen-space canvases draw above world-space
// ones; within each kind a higher sort order draws above a lower one. A canvas nested in another
// lies in the outer one's plane and gives its own sort order to its subtree; a disabled canvas
// hides its subtree and takes no pointer events.
class Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpace, WorldSpace };

  RenderMode Mode() const { return _mode; }
  void SetMode(RenderMode mode) { _mode = mode; }
  int SortOrder() const { return _sortOrder; }
  void SetSortOrder(int order) { _sortOrder = order; }
  float ScaleFactor() const { return _scaleFactor; }
  void SetScaleFactor(float pixelsPerUnit) { _scaleFactor = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f; }
  // The camera a world-space canvas is seen and pressed through; unset, the main camera serves.
  Camera* WorldCamera() const { return _worldCamera.Get(); }
  void SetWorldCamera(Camera* camera) { _worldCamera.Reset(camera); }
  Camera* ProjectionCamera() const;

  bool IsRootCanvas() const;
  // The outermost canvas on the object or above it: the one whose plane the object lies in.
  static Canvas* RootOf(const GameObject& object);
  // The nearest canvas on the object or above it: the one whose sort order it draws with.
  static Canvas* NearestOf(const GameObject& object);

  // The frame of this canvas as a root (see PlaneFrame).
  PlaneFrame RootFrame() const;
  // Screen pixels to this root canvas's plane; false when the point's ray misses the plane.
  [[nodiscard]] bool TryScreenToPlane(Vector2 screen, Vector2& plane) const;
  // The same with the main camera already found, for a hit test over every canvas: a canvas
  // without a camera of its own projects through `mainCamera`.
  [[nodiscard]] bool TryScreenToPlane(Vector2 screen, Vector2& plane, const Camera* mainCamera) const;
  // This root canvas's plane to screen pixels; false behind the camera or without one.
  [[nodiscard]] bool TryPlaneToScreen(Vector2 plane, Vector2& screen) const;
  // The screen rectangle that holds a rectangle of the plane; empty when it is not in view.
  Rect PlaneToScreenRect(Rect planeRect) const;

 protected:
  void Created() override;
  void Enabled() override;
  void Disabled() override;

 private:
  Handle<Camera> _worldCamera;
  RenderMode _mode = RenderMode::ScreenSpace;
  int _sortOrder = 0;
  float _scaleFactor = 1.0f;
};

}  // namespace engine
