#pragma once
#include <vector>
#include "engine/core/component.h"

#include "engine/math/vector2.h"

namespace engine {

class RectTransform;

// While enabled, places its active children that have a RectTransform in cells of a grid, in
// child order: left to right along the top row, then the rows below. Each child is anchored at
// the grid's top-left corner and sized to the cell. Switching the grid on lays the children out
// at once; while it stays on the interface system lays them out again before pointer routing and
// after the frame's steps. Switched off, children keep where they were put last.
class GridLayout : public Component {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
  };

  Vector2 CellSize() const { return _cellSize; }
  void SetCellSize(Vector2 size) { _cellSize = size; }
  // Gaps between columns (x) and rows (y).
  Vector2 Spacing() const { return _spacing; }
  void SetSpacing(Vector2 spacing) { _spacing = spacing; }
  Padding GetPadding() const { return _padding; }
  void SetPadding(Padding padding) { _padding = padding; }
  // Flexible fits as many columns as the grid's width holds (at least one).
  Constraint GetConstraint() const { return _constraint; }
  void SetConstraint(Constraint constraint, int count = 1) {
    _constraint = constraint;
    _constraintCount = count < 1 ? 1 : count;
  }
  int ConstraintCount() const { return _constraintCount; }

  // Places the children now (also while switched off).
  void LayOut();

 protected:
  void Enabled() override;
  void Disabled() override;

 private:
  int Columns(int childCount) const;

  Vector2 _cellSize{100, 100};
  Vector2 _spacing;
  Padding _padding;
  Constraint _constraint = Constraint::Flexible;
  int _constraintCount = 1;
  PoolVector<RectTransform*> _cells;  // scratch, kept between layouts (a grid first laid out late: pooled)
};

}  // namespace engine
