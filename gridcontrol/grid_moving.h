#pragma once
// The state of a row or column move: what is moved, from where, to where, and which indicator shows the
// target. The grid control owns one and paints the indicator from it.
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
    void SetTarget(int target) { target_ = target; }
    void End() { Set(MoveKind::None, -1, -1, MoveKind::None); }

  private:
    MoveKind kind_ = MoveKind::None;
    MoveKind indicator_ = MoveKind::None;
    int origin_ = -1;
    int target_ = -1;
};

}  // namespace gridcontrol
