/*
 * Lays out the active children that have a RectTransform by their index among themselves, so
 * inactive ones leave no gap. Enabling lays out first, then registers with the interface system if
 * there is one.
 */
#include "engine/ui/grid_layout.h"

#include <cmath>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/ui/plane_frame.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

int GridLayout::Columns(int childCount) const {
  switch (_constraint) {
    case Constraint::FixedColumnCount: return _constraintCount;
    // Rounds up so the rows suffice: 7 children in 3 rows need (7 + 2) / 3 = 3 columns.
    case Constraint::FixedRowCount: return std::max(1, (childCount + _constraintCount - 1) / _constraintCount);
    case Constraint::Flexible: break;
  }
  const float width = PlaneFrame::Of(Object()).rect.width - _padding.left - _padding.right;
  const float step = _cellSize.x + _spacing.x;
  if (step <= 0) return 1;
  // The last column needs no gap after it, hence the added spacing: width 320, cell 100 and gap 10
  // give 330 / 110 = 3. The small term stops rounding error from losing a column.
  return std::max(1, static_cast<int>(std::floor((width + _spacing.x) / step + 1e-4f)));
}

void GridLayout::Enabled() {
  LayOut();
  if (auto* system = App().FindSystem<UiSystem>()) system->AddGrid(*this);
}

void GridLayout::Disabled() {
  if (auto* system = App().FindSystem<UiSystem>()) system->RemoveGrid(*this);
}

void GridLayout::LayOut() {
  auto& cells = _cells;
  cells.clear();
  for (Transform* child : GetTransform().Children()) {
    GameObject& o = child->Object();
    if (!o.ActiveSelf()) continue;
    if (auto* rt = o.GetComponent<RectTransform>()) cells.push_back(rt);
  }
  if (cells.empty()) return;
  const int columns = Columns(static_cast<int>(cells.size()));
  for (size_t i = 0; i < cells.size(); ++i) {
    RectTransform& rt = *cells[i];
    const int column = static_cast<int>(i) % columns;
    const int row = static_cast<int>(i) / columns;
    const Vector2 pivot = rt.Pivot();
    rt.SetAnchors({0, 1}, {0, 1});
    rt.SetSizeDelta(_cellSize);
    // Y grows upwards, so rows go negative. With cells of 100, gaps of 10, no padding, centred
    // pivots and 3 columns, index 4 lands at (160, -160).
    rt.SetAnchoredPosition({_padding.left + column * (_cellSize.x + _spacing.x) + pivot.x * _cellSize.x,
                            -(_padding.top + row * (_cellSize.y + _spacing.y) + (1 - pivot.y) * _cellSize.y)});
  }
}

}  // namespace engine
