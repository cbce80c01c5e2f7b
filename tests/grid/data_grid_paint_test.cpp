// What the order grid shows of its rows on a shown grid, read back from the pixels: the selected row of the
// row-select look in the highlight colours, the other rows in the column's font colour.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <cstdlib>

#include "grid/data_grid.h"
#include "platform/gui/application.h"
#include "platform/gui/color.h"

namespace {

// How many pixels of the cell's first line are near `colour` (thin smoothed strokes never reach it
// exactly), and how many are near black.
struct Ink {
    int near = 0;
    int dark = 0;
};

Ink InkOf(const QImage& image, const gui::Rect& cell, const QColor& colour) {
    Ink ink;
    for (int y = cell.top + 2; y < cell.top + 15; ++y)
        for (int x = cell.left + 2; x < cell.right - 1; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
                std::abs(c.blue() - colour.blue()) < 40)
                ++ink.near;
            if (c.lightness() < 60) ++ink.dark;
        }
    return ink;
}

TEST(DataGridPaint, SelectedRowOfTheRowSelectLookShowsHighlightText) {
    gui::EnsureApplication();
    TDataGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(4);
    grid.SetOptions(TGridOptions(grid.Options()).Include(goRowSelect));
    for (int row : {2, 3}) grid.SetCellText(2, row, "WWWW");  // column 1 holds the cursor cell
    grid.resize(320, 120);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.SetRow(2);
    QApplication::processEvents();
    const QImage image = grid.viewport()->grab().toImage();
    const QColor highlightText = gui::ToQColor(gui::clHighlightText);

    const Ink selected = InkOf(image, grid.CellBounds(2, 2), highlightText);
    EXPECT_GT(selected.near, 10) << "the text of the selected row in the highlight text colour";
    EXPECT_EQ(selected.dark, 0) << "no black text in the selected row";
    const Ink other = InkOf(image, grid.CellBounds(2, 3), highlightText);
    EXPECT_GT(other.dark, 10) << "the other rows in the column's black";
}

}  // namespace
