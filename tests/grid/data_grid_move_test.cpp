// Rows and columns of the order grid moved with the mouse: the drag image and the red indicator while the
// move goes on, the texts and second lines moved when it is accepted, nothing moved when it is cancelled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QTest>
#include <string>
#include <vector>

#include "grid/data_grid.h"
#include "platform/gui/application.h"

namespace {

class GridMove : public testing::Test {
  protected:
    GridMove() { gui::EnsureApplication(); }
};

// The order grid with the regions it repaints recorded.
class MoveGrid : public TDataGrid {
  public:
    QRegion painted;

  protected:
    void paintEvent(QPaintEvent* event) override {
        painted += event->region();
        TDataGrid::paintEvent(event);
    }
};

// Four columns (marker, "Pos.", "Bezeichnung1", "Einzelbetrag") and six lines, each with a second line.
void FillOrder(TDataGrid& g) {
    g.SetDefaultRowHeight(17);
    g.SetColCount(4);
    g.SetRowCount(7);
    g.SetUseSecondLine(true);
    g.SetLeftStartSecond(1);
    g.SetRightEndSecond(2);
    const char* names[] = {"TColumn-1", "Pos.", "Bezeichnung1", "Einzelbetrag"};
    const int widths[] = {10, 30, 150, 60};
    for (int i = 0; i < 4; ++i) {
        g.Columns()[i].SetFieldName(names[i]);
        g.Columns()[i].SetWidth(widths[i]);
        if (i > 0) g.Columns()[i].Title().SetCaption(names[i]);
    }
    for (int r = 1; r < 7; ++r) {
        g.SetCellText(1, r, std::to_string(r));
        g.SetCellText(2, r, "Artikel " + std::to_string(r));
        g.SetCellText(-2, r, "Zweite " + std::to_string(r));
    }
}

void ShowActive(TDataGrid& g) {
    g.SetBorderStyle(T_CustomGrid::bsNone);
    g.resize(320, 260);
    g.SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowMoving,
                              goColMoving, goEditing});
    g.show();
    g.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
    for (int i = 0; i < 3; ++i) g.grab();  // second lines settle their rows' heights while painting
    QApplication::processEvents();
}

QPoint Middle(const gui::Rect& r) {
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Where each row's texts are now: the numbers of the lines in rows 1..6, by their first and second line.
std::string Order(const TDataGrid& g, int col) {
    std::string order;
    for (int r = 1; r < 7; ++r) {
        const std::string text = g.GetCellText(col, r);
        order += text.empty() ? '?' : text.back();
    }
    return order;
}

int RedPixels(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == qRgb(255, 0, 0)) ++n;
    return n;
}

QImage Shot(TDataGrid& g) {
    return g.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

enum class Ending { Release, Cancel, Deactivation };

void End(TDataGrid& g, Ending ending, QPoint at) {
    if (ending == Ending::Cancel) {
        EXPECT_TRUE(g.CancelMove());  // what Escape does
    }
    if (ending == Ending::Deactivation) {
        QWidget other;
        other.resize(50, 50);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

TEST_F(GridMove, RowMoves) {
    struct Case {
        const char* name;
        Ending ending;
        std::string order;
    };
    const Case cases[] = {
        {"accepted", Ending::Release, "134526"},
        {"cancelled by Escape", Ending::Cancel, "123456"},
        {"cancelled by deactivation", Ending::Deactivation, "123456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveGrid g;
        FillOrder(g);
        ShowActive(g);
        const QPoint from = Middle(g.CellBounds(0, 2)), to = Middle(g.CellBounds(0, 5));
        QTest::mousePress(g.viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(g.viewport(), Middle(g.CellBounds(0, 4)));
        QTest::mouseMove(g.viewport(), to);
        ASSERT_EQ(g.MoveInProgress(), gridcontrol::MoveKind::Row);
        EXPECT_EQ(g.MoveTarget(), 5);

        // The arrow pointing left at the right edge of the target's fixed cell, over the drag image, which
        // shows the moved line on the fixed colour from the pressed cell's left edge, 250 pixels wide.
        const QImage during = Shot(g);
        EXPECT_GE(RedPixels(during, QRect(10, to.y() - 4, 9, 9)), 15);
        EXPECT_EQ(during.pixel(240, to.y()), gui::ToQColor(g.FixedColor()).rgb());
        EXPECT_NE(during.pixel(260, to.y()), gui::ToQColor(g.FixedColor()).rgb());

        QApplication::processEvents();
        g.painted = QRegion();
        End(g, c.ending, to);
        QApplication::processEvents();
        EXPECT_EQ(g.MoveInProgress(), gridcontrol::MoveKind::None);
        EXPECT_EQ(Order(g, 2), c.order);
        EXPECT_EQ(Order(g, -2), c.order);  // the second lines go with their rows
        EXPECT_EQ(Order(g, 1), c.order);
        // The moved row's fixed cell is repainted in its place (taking a picture paints everything).
        EXPECT_TRUE(g.painted.contains(g.CellBounds(0, 2).ToQRect()));
        const QImage after = Shot(g);
        EXPECT_EQ(RedPixels(after, after.rect()), 0);
        EXPECT_NE(after.pixel(240, to.y()), gui::ToQColor(g.FixedColor()).rgb());
    }
}

TEST_F(GridMove, ColumnMoves) {
    struct Case {
        const char* name;
        Ending ending;
        int titleColumn;  // where "Bezeichnung1" stands afterwards
    };
    const Case cases[] = {
        {"accepted", Ending::Release, 3},
        {"cancelled by Escape", Ending::Cancel, 2},
        {"cancelled by deactivation", Ending::Deactivation, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveGrid g;
        FillOrder(g);
        ShowActive(g);
        const QPoint from = Middle(g.CellBounds(2, 0)), to = Middle(g.CellBounds(3, 0));
        QTest::mousePress(g.viewport(), Qt::LeftButton, {}, from);
        QTest::mouseMove(g.viewport(), to);
        ASSERT_EQ(g.MoveInProgress(), gridcontrol::MoveKind::Column);
        EXPECT_EQ(g.MoveTarget(), 3);
        // Arrows at the target's right edge (the column moves past it), pointing down from above the
        // title and up from below it.
        const gui::Rect title = g.CellBounds(3, 0);
        const QImage during = Shot(g);
        EXPECT_GE(RedPixels(during, QRect(title.right - 4, title.bottom, 9, 9)), 15);

        QApplication::processEvents();
        g.painted = QRegion();
        End(g, c.ending, to);
        QApplication::processEvents();
        EXPECT_EQ(g.ColumnIndex("Bezeichnung1"), c.titleColumn);
        EXPECT_EQ(g.GetCellText(c.titleColumn, 4), "Artikel 4");
        if (c.ending != Ending::Release) {
            EXPECT_TRUE(g.painted.contains(g.CellBounds(2, 0).ToQRect()));
        }
        const QImage after = Shot(g);
        EXPECT_EQ(RedPixels(after, after.rect()), 0);
    }
}

// Released on its own place, a row stays where it is.
TEST_F(GridMove, ReleasedOnItsOwnRowNothingMoves) {
    MoveGrid g;
    FillOrder(g);
    ShowActive(g);
    int moves = 0;
    g.OnRowMoved = [&](T_CustomGrid*, int, int) { ++moves; };
    const QPoint at = Middle(g.CellBounds(0, 3));
    QTest::mousePress(g.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(g.MoveInProgress(), gridcontrol::MoveKind::Row);
    QTest::mouseRelease(g.viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(Order(g, 2), "123456");
}
