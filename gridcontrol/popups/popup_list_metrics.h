#pragma once
// Sizes of the drop-down list: item height from the font, the list's height from its items, the top item
// after a wheel turn. Plain functions, so the rules hold without a window.
namespace gridcontrol {

// Border kinds of the popups: none, a black line, a raised double edge.
inline int PopupBorderWidth(int borderKind) {
    return borderKind == 1 ? 1 : borderKind == 2 ? 2 : 0;
}

inline int PopupListItemHeight(int fontCharHeight) {
    return fontCharHeight + 3;
}

// min(items, visible items) rows, one row when empty, plus the border on both sides.
inline int PopupListHeight(int count, int visibleCount, int itemHeight, int borderKind) {
    int rows = count < visibleCount ? count : visibleCount;
    if (rows < 1) rows = 1;
    return rows * itemHeight + 2 * PopupBorderWidth(borderKind);
}

// One item per wheel notch (positive notches scroll up), kept between 0 and count - visible count.
inline int PopupListTopAfterWheel(int top, int notches, int count, int visibleCount) {
    int last = count - visibleCount;
    int next = top - notches;
    if (next > last) next = last;
    if (next < 0) next = 0;
    return next;
}

}  // namespace gridcontrol
