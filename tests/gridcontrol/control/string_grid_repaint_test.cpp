// What a shown string grid repaints after a cell is written from code: the cell's rectangle at once, or
// the whole grid when the writes end inside an update bracket.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <QTest>

#include "gridcontrol/control/string_grid.h"
#include "platform/gui/application.h"

namespace {

// Collects the regions the grid's viewport is asked to paint.
class PaintRecorder : public QObject {
  public:
    QRegion painted;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

// The application exists before the fixture's grid is made.
struct WithApplication {
    WithApplication() { gui::EnsureApplication(); }
};

class StringGridRepaint : public testing::Test, WithApplication {
  protected:
    StringGridRepaint() {
        grid.SetDefaultRowHeight(17);
        grid.SetColCount(4);
        grid.SetRowCount(6);
        grid.resize(300, 150);
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
        Settle();
        grid.viewport()->installEventFilter(&recorder);
        recorder.painted = QRegion();
    }
    void Settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    // The middle of a cell as the grid's own layout places it: columns of the default width and rows of
    // 17 pixels, each followed by a one-pixel grid line.
    QPoint CellMiddle(int col, int row) const {
        const int w = grid.DefaultColWidth() + 1, h = 17 + 1;
        return {col * w + w / 2, row * h + h / 2};
    }

    T_StringGrid grid;
    PaintRecorder recorder;
};

TEST_F(StringGridRepaint, AWrittenCellIsRepainted) {
    grid.SetCellText(2, 3, "neu");
    Settle();
    EXPECT_TRUE(recorder.painted.contains(CellMiddle(2, 3)));
    EXPECT_FALSE(recorder.painted.contains(CellMiddle(1, 1))) << "only the written cell";
}

TEST_F(StringGridRepaint, WritesInsideAnUpdateBracketRepaintWhenItEnds) {
    grid.BeginBulkUpdate();
    grid.SetCellText(2, 3, "neu");
    grid.SetCellText(1, 4, "auch");
    Settle();
    EXPECT_FALSE(recorder.painted.contains(CellMiddle(2, 3))) << "nothing while updating";
    grid.EndBulkUpdate();
    Settle();
    EXPECT_TRUE(recorder.painted.contains(CellMiddle(2, 3)));
    EXPECT_TRUE(recorder.painted.contains(CellMiddle(1, 4)));
}

}  // namespace
