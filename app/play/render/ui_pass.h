#pragma once

namespace engine {
class Application;
}

namespace play {

class Batch2D;
class FontAtlas;
class ViewCamera;

// Queues the drawn interface (world-space canvases, then screen-space ones, by sort order) into a
// batch. Rectangles come from the same plane maths the engine uses for pointer hits, so what is
// drawn is where a press lands.
class UiPass {
 public:
  // World-space canvases are seen from where `views` says the window draws their camera from.
  static void Queue(engine::Application& app, Batch2D& batch, const FontAtlas& font, const ViewCamera& views);
};

}  // namespace play
