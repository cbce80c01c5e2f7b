/*
 * Drives PlacePopup, the shared rule that places a popup by kind against an anchor and the
 * monitors, and the two list helpers for height and wheel scrolling. Rectangles are given as left,
 * top, right and bottom. The placement result works as bit flags: 1 means the popup was moved up
 * or flipped above, 2 means it was moved left, and 3 means both. Being pushed right, back onto the
 * desktop, sets no flag. The result is absent for kind 0 and when there is no anchor.
 */
#include "gridcontrol/popups/popup_placement.h"

#include <gtest/gtest.h>

#include "gridcontrol/popups/popup_list_metrics.h"

namespace {

using gridcontrol::PlacePopup;
using gridcontrol::PopupAnchor;
using gui::Rect;

// A primary monitor with a task bar at the bottom and a smaller second monitor on its right.
const std::vector<Rect> kMonitors = {{0, 0, 1920, 1040}, {1920, 0, 3200, 1024}};

// The anchor's second value is a point 2 pixels inside its top-left corner; kind 3 offsets the
// popup's bounds from this point.
PopupAnchor Anchor(int left, int top, int right, int bottom) {
    return {{left, top, right, bottom}, QPoint(left + 2, top + 2)};
}

}  // namespace

TEST(PlacePopup, ByKindWithTheFitRule) {
    struct Case {
        const char* what;
        int kind;
        Rect bounds;
        PopupAnchor anchor;
        QPoint expected;
        int result;
    };
    // Worked cases: below an anchor at 1000..1020, the popup would end at 1120, past the 1040
    // limit, so it flips to 1000 - 100 = 900 with result 1. At the right edge, 1850 + 150 passes
    // 1920, so x becomes 1920 - 150 = 1770 with result 2. Kind 2 aligns right ends (200 - 150 =
    // 50). Kind 4 moves up to 1040 - 100 = 940 instead of flipping. Kind 3 adds the bounds to the
    // point: 302 + 10 = 312. The spanning case lands on the second monitor, which covers more of
    // the anchor, at its left edge 1920.
    const Case cases[] = {
        {"below, left-aligned", 1, {0, 0, 150, 100}, Anchor(100, 500, 200, 520), {100, 520}, 0},
        {"below, right-aligned", 2, {0, 0, 150, 100}, Anchor(100, 500, 200, 520), {50, 520}, 0},
        {"flips above near the bottom", 1, {0, 0, 150, 100}, Anchor(100, 1000, 200, 1020), {100, 900}, 1},
        {"right-aligned flips above", 2, {0, 0, 150, 100}, Anchor(300, 990, 400, 1010), {250, 890}, 1},
        {"kept on the desktop at the left", 2, {0, 0, 150, 100}, Anchor(0, 500, 100, 520), {0, 520}, 0},
        {"moved left at the right edge", 1, {0, 0, 150, 100}, Anchor(1850, 500, 1900, 520), {1770, 520}, 2},
        {"both", 1, {0, 0, 150, 100}, Anchor(1850, 1000, 1900, 1020), {1770, 900}, 3},
        {"right of the anchor", 4, {0, 0, 150, 100}, Anchor(500, 300, 600, 320), {600, 300}, 0},
        {"left of the anchor near the right edge",
         4,
         {0, 0, 150, 100},
         Anchor(1800, 300, 1900, 320),
         {1650, 300},
         2},
        {"right of the anchor, kept above the bottom",
         4,
         {0, 0, 150, 100},
         Anchor(500, 1000, 600, 1020),
         {600, 940},
         1},
        {"in the anchor's client coordinates",
         3,
         {10, 20, 160, 120},
         Anchor(300, 300, 400, 320),
         {312, 322},
         0},
        {"in the anchor, kept inside", 3, {10, 20, 160, 120}, Anchor(1900, 300, 1910, 320), {1770, 322}, 2},
        {"on the anchor's own monitor", 1, {0, 0, 150, 100}, Anchor(2000, 1000, 2100, 1010), {2000, 900}, 1},
        {"second monitor's right edge", 1, {0, 0, 150, 100}, Anchor(3150, 500, 3190, 520), {3050, 520}, 2},
        {"below, spanning into the second monitor",
         1,
         {0, 0, 150, 100},
         Anchor(1900, 100, 2000, 120),
         {1920, 120},
         0},
    };
    for (const Case& c : cases) {
        // True turns the fit rule on, so every case here must report a result.
        gridcontrol::PopupPlacement p = PlacePopup(c.kind, c.bounds, c.anchor, true, kMonitors);
        EXPECT_EQ(p.position, c.expected) << c.what;
        ASSERT_TRUE(p.result.has_value()) << c.what;
        EXPECT_EQ(*p.result, c.result) << c.what;
    }
}

// Kind 0 keeps the popup where its bounds put it, even across the monitor edge, and reports
// nothing.
TEST(PlacePopup, KindZeroAndNoAnchorReportNothing) {
    gridcontrol::PopupPlacement p =
        PlacePopup(0, {1900, 1000, 2050, 1100}, Anchor(0, 0, 10, 10), true, kMonitors);
    EXPECT_EQ(p.position, QPoint(1900, 1000));
    EXPECT_FALSE(p.result.has_value());

    // Without an anchor, the fit rule still moves the popup up to 1040 - 100 = 940, but no result
    // is reported.
    p = PlacePopup(1, {100, 1000, 250, 1100}, std::nullopt, true, kMonitors);
    EXPECT_EQ(p.position, QPoint(100, 940));  // moved up so its bottom is on the screen
    EXPECT_FALSE(p.result.has_value());

    p = PlacePopup(1, {100, 1000, 250, 1100}, std::nullopt, false, kMonitors);
    EXPECT_EQ(p.position, QPoint(100, 1000));
}

// With the fit rule off, the popup stays below the anchor at (1850, 1020) even though it runs past
// both edges, and the result is 0 rather than absent.
TEST(PlacePopup, WithoutTheFitFlagNothingMoves) {
    gridcontrol::PopupPlacement p =
        PlacePopup(1, {0, 0, 150, 100}, Anchor(1850, 1000, 1900, 1020), false, kMonitors);
    EXPECT_EQ(p.position, QPoint(1850, 1020));
    EXPECT_EQ(p.result, 0);
}

// The height is the shown row count, capped at the visible count and at least one row, times the
// item height, plus two borders. For example, 20 items with 8 visible give 8 * 16 + 2 * 2 = 132,
// and an empty list with border 1 gives 16 + 2.
TEST(PopupList, HeightRule) {
    struct Case {
        int count, visible, itemHeight, border, height;
    };
    const Case cases[] = {
        {3, 8, 16, 2, 3 * 16 + 4}, {20, 8, 16, 2, 8 * 16 + 4}, {0, 8, 16, 1, 16 + 2},
        {8, 8, 16, 0, 8 * 16},     {1, 8, 13 + 3, 1, 16 + 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridcontrol::PopupListHeight(c.count, c.visible, c.itemHeight, c.border), c.height)
            << c.count;
}

// Arguments are top item, wheel notches, item count and visible count; a negative notch moves the
// top down the list, and the top stays within 0 and count - visible.
TEST(PopupList, WheelMovesTheTopItemWithinTheList) {
    EXPECT_EQ(gridcontrol::PopupListTopAfterWheel(0, -1, 20, 8), 1);
    EXPECT_EQ(gridcontrol::PopupListTopAfterWheel(0, 1, 20, 8), 0);
    // 11 + 3 = 14 is clamped to 20 - 8 = 12.
    EXPECT_EQ(gridcontrol::PopupListTopAfterWheel(11, -3, 20, 8), 12);
    EXPECT_EQ(gridcontrol::PopupListTopAfterWheel(5, 2, 20, 8), 3);
    // When all items fit, the top can only be 0.
    EXPECT_EQ(gridcontrol::PopupListTopAfterWheel(0, -1, 3, 8), 0);
}
