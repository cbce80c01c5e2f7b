#pragma once
// The state of a row or column move: what is moved, from where, to where, and which indicator shows the
// target; and the target the pointer points at while the move goes on. Plain C++ over the geometry: the
// grid control owns one Moving, paints the indicator from it and applies the scrolls the target asks for.
#include "gridcontrol/control/geometry.h"

namespace gridcontrol {

// Kind of a row or column move in progress, and of the move indicator.
enum class MoveKind { None = 0, Row = 1, Column = 2 };

class Moving {
  public:
    MoveKind Kind() const { return kind_; }
    MoveKind Indicator() const { return indicator_; }
    int Origin() const { return origin_; }
    int Target() const { return target_; }
    bool Active() const { return kind_ != MoveKind::None; }
    // The indicator shows while a target is known.
    bool ShowsIndicator() const { return indicator_ != MoveKind::None && target_ >= 0; }

    void Set(MoveKind kind, int origin, int target, MoveKind indicator) {
        kind_ = kind;
        origin_ = origin;
        target_ = target;
        indicator_ = indicator;
    }
    void Begin(MoveKind kind, int origin) { Set(kind, origin, origin, kind); }
    // A target of -1 removes the indicator.
    void SetTarget(int target) {
        target_ = target;
        indicator_ = target >= 0 ? kind_ : MoveKind::None;
    }
    // The move is applied when it ends accepted, its indicator stood for a target of its own kind and that
    // target is another place than the origin.
    bool WouldMove() const {
        return kind_ != MoveKind::None && indicator_ == kind_ && target_ >= 0 && target_ != origin_;
    }
    void End() { Set(MoveKind::None, -1, -1, MoveKind::None); }

  private:
    MoveKind kind_ = MoveKind::None;
    MoveKind indicator_ = MoveKind::None;
    int origin_ = -1;
    int target_ = -1;
};

// Where a moved row or column would go for the pointer, and whether the grid first scrolls one cell back
// (-1) or forward (+1) to bring more cells under it.
struct MoveStep {
    int Target = -1;
    int Scroll = 0;
};

// How far outside the control, across the moved axis, the pointer may go and still aim at a target.
inline constexpr int kMoveBand = 11;

// The target of a row move (rows true) or column move for the pointer at (x, y) in client coordinates.
// `previous` is the target of the last step; `barExtent` is the thickness of a scroll bar, which the edge
// zone at the end of the laid-out cells takes off.
MoveStep MoveTargetAt(const Geometry& geo, bool rows, int x, int y, int previous, int barExtent);

}  // namespace gridcontrol
