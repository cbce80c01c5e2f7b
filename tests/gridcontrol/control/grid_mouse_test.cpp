// The grid under real mouse events on a shown window: sizing lines, presses in the body and on second
// lines, the wheel, the scroll bar and the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "gridcontrol/control/draw_grid.h"
#include "gridcontrol/control/string_grid.h"
#include "platform/gui/application.h"
#include "platform/gui/text.h"

namespace {

class GridMouse : public testing::Test {
  protected:
    GridMouse() { gui::EnsureApplication(); }
};

constexpr TGridOptions kLines = kDefaultGridOptions;

TGridOptions With(std::initializer_list<TGridOption> extra) {
    TGridOptions o = kLines;
    for (TGridOption x : extra) o.Include(x);
    return o;
}

// Shows a grid as the active window, its client exactly its size.
template <typename Grid>
void ShowActive(Grid& g, int width, int height, TGridOptions options) {
    g.SetBorderStyle(T_CustomGrid::bsNone);
    g.resize(width, height);
    g.SetOptions(options);
    g.show();
    g.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&g));
}

// The pointer pressed at `from`, moved to each point of `path` with the button held.
void Drag(QWidget* w, QPoint from, std::initializer_list<QPoint> path) {
    QTest::mousePress(w, Qt::LeftButton, {}, from);
    for (QPoint p : path) QTest::mouseMove(w, p);
}

void Release(QWidget* w, QPoint at) {
    QTest::mouseRelease(w, Qt::LeftButton, {}, at);
}

// A window that takes the activation away from the grid: a cancel-mode request.
void Deactivate(QWidget& other) {
    other.resize(50, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
}

int SumOfColumns(const T_CustomGrid& g) {
    int sum = 0;
    for (int i = 0; i < g.ColCount(); ++i) sum += g.GetColWidth(i) < 0 ? 0 : g.GetColWidth(i) + 1;
    return sum;
}

// What the columns must fill: the client less room for a scroll bar that is not shown.
int FitWidth(const T_CustomGrid& g) {
    const bool bar = g.verticalScrollBar()->maximum() > 0;
    return g.Geo().ClientWidth() - (bar ? 0 : g.ScrollBarWidth());
}

int CountPixels(const QImage& image, const QRect& area, QRgb color) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) == color) ++n;
    return n;
}

QImage Shot(T_CustomGrid& g) {
    return g.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

const QRgb kNavy = qRgb(0, 0, 128);

}  // namespace

// Columns 64 wide with 1-pixel lines: column 1 starts at 65 and its line lies at 129; row lines every
// 25 pixels. Widths are written (a, b, c, ...) for columns 0.. .
TEST_F(GridMouse, SizingByDraggingTheLines) {
    struct Case {
        const char* name;
        std::vector<int> widths;  // empty: the defaults
        QPoint press, drop;
        int colWidth = -2;  // expected width of `col`, -2 when not checked
        int col = 1;
        int rowHeight = -2;  // expected height of row 1, -2 when not checked
        bool fills = true;   // the columns fill the client width afterwards
    };
    const Case cases[] = {
        {"column widened", {}, {129, 10}, {150, 10}, 85},
        {"column narrowed", {}, {129, 10}, {100, 10}, 35},
        {"narrow columns after it refuse widening",
         {64, 64, 14, 14, 14},
         {129, 10},
         {160, 10},
         64,
         1,
         -2,
         false},
        {"narrow columns after it allow narrowing", {64, 64, 14, 14, 14}, {129, 10}, {110, 10}, 45},
        {"the column cut by the client edge", {}, {299, 10}, {310, 10}, -2, 4},
        {"the last column inside the client", {40, 40, 40, 40, 40}, {204, 10}, {240, 10}, -2, 4},
        {"a size of 1 changes nothing", {}, {129, 10}, {66, 10}, 64, 1, -2, false},
        {"row raised", {}, {10, 49}, {10, 80}, -2, 1, 55, false},
        {"row held at 300", {}, {10, 49}, {10, 700}, -2, 1, 300, false},
        {"row not below the default", {}, {10, 49}, {10, 30}, -2, 1, 24, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T_DrawGrid g;
        for (size_t i = 0; i < c.widths.size(); ++i) g.SetColWidth(int(i), c.widths[i]);
        ShowActive(g, 300, 200, With({goColSizing, goRowSizing}));
        Drag(g.viewport(), c.press, {c.drop});
        EXPECT_NE(g.Mode(), TGridMode::Normal);
        Release(g.viewport(), c.drop);
        EXPECT_EQ(g.Mode(), TGridMode::Normal);
        if (c.colWidth != -2) {
            EXPECT_EQ(g.GetColWidth(c.col), c.colWidth);
        }
        if (c.rowHeight != -2) {
            EXPECT_EQ(g.GetRowHeight(1), c.rowHeight);
        }
        if (c.fills) {
            EXPECT_EQ(SumOfColumns(g), FitWidth(g));
        }
    }
}

// Widening the last column, or the one cut at the client edge, has no columns after it to measure; the
// resize is applied and the fit gives the column what the client width leaves it.
TEST_F(GridMouse, SizingTheLastColumnIsTakenUpByTheFit) {
    for (int width : {300, 400}) {
        SCOPED_TRACE(width);
        T_DrawGrid g;
        ShowActive(g, width, 200, With({goColSizing}));
        const int line = std::min(width - 1, 5 * 65 - 1);
        Drag(g.viewport(), {line, 10}, {{line + 30, 10}});
        Release(g.viewport(), {line + 30, 10});
        EXPECT_EQ(SumOfColumns(g), FitWidth(g));
        EXPECT_EQ(g.GetColWidth(3), 64);  // the columns before it keep their widths
    }
}

TEST_F(GridMouse, TheSizingLineFollowsThePointerAndACancelDropsIt) {
    T_DrawGrid g;
    ShowActive(g, 300, 200, With({goColSizing}));
    Drag(g.viewport(), {129, 10}, {{170, 40}});
    QImage during = Shot(g);
    EXPECT_GT(CountPixels(during, QRect(170, 0, 1, 200), kNavy), 40);  // dotted
    EXPECT_EQ(CountPixels(during, QRect(129, 30, 1, 170), kNavy), 0);

    QWidget other;
    Deactivate(other);  // a cancel-mode request
    EXPECT_EQ(g.Mode(), TGridMode::Normal);
    EXPECT_EQ(CountPixels(Shot(g), QRect(0, 0, 300, 200), kNavy), 0);
    Release(g.viewport(), {170, 40});
    EXPECT_EQ(g.GetColWidth(1), 64);
    EXPECT_FALSE(g.HasColWidthList());
}

TEST_F(GridMouse, PointerOverALineShowsTheSplitCursor) {
    T_DrawGrid g;
    ShowActive(g, 300, 200, With({goColSizing, goRowSizing}));
    struct Case {
        QPoint at;
        Qt::CursorShape shape;
    };
    for (Case c : {Case{{129, 10}, Qt::SplitHCursor}, Case{{10, 49}, Qt::SplitVCursor},
                   Case{{100, 100}, Qt::ArrowCursor}}) {
        QMouseEvent move(QEvent::MouseMove, c.at, g.viewport()->mapToGlobal(c.at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(g.viewport(), &move);
        EXPECT_EQ(g.viewport()->cursor().shape(), c.shape) << c.at.x() << "," << c.at.y();
    }
}

namespace {

// An in-place editor over a line edit, showing the cell's text.
class LineEditor : public gridcontrol::CellEditor {
  public:
    explicit LineEditor(QWidget* parent) : edit(parent) { edit.hide(); }
    QWidget* EditorWidget() override { return &edit; }
    std::string EditorText() const override { return gui::FromQString(edit.text()); }
    void SetTextRect(const QRect&) override {}
    QLineEdit edit;
};

class EditingGrid : public T_StringGrid {
  public:
    EditingGrid() : editor(viewport()) {}
    LineEditor editor;

  protected:
    void GetCellEditor(bool& second, gridcontrol::CellEditor*& e, bool& ok) override {
        ok = true;
        e = &editor;
        editor.edit.setText(gui::ToQString(GetEditText(second, Col(), Row())));
    }
};

}  // namespace

// A press in the body moves the cursor (with goEditing only), opens the editor there and reports a click.
TEST_F(GridMouse, PressesInTheBody) {
    struct Case {
        const char* name;
        TGridOptions options;
        QPoint at;
        TCellPos cursor;
        int clicks;
    };
    const Case cases[] = {
        {"editing: the pressed cell", With({goEditing}), {140, 80}, {2, 3, false}, 1},
        {"editing: the cursor's own cell", With({goEditing}), {70, 30}, {1, 1, false}, 0},
        {"editing: a fixed cell", With({goEditing}), {10, 80}, {1, 1, false}, 0},
        {"without goEditing the body is only looked at", kLines, {140, 80}, {1, 1, false}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditingGrid g;
        int clicks = 0;
        g.OnClick = [&](T_CustomGrid*) { ++clicks; };
        ShowActive(g, 300, 200, c.options);
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, c.at);
        EXPECT_EQ(g.Current(), c.cursor);
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_TRUE(g.EditorShowing());
        EXPECT_EQ(g.EditCell(), (gridcontrol::CellCoord{c.cursor.Col, c.cursor.Row}));
        EXPECT_EQ(g.editor.edit.geometry(), g.CellBounds(c.cursor.Col, c.cursor.Row).ToQRect());
        EXPECT_TRUE(g.hasFocus() || g.editor.edit.hasFocus());
    }
}

// A press below a row's first line opens the second line: the row grows to two lines and second-line
// editing returns to the pressed column; a press on a first line ends it.
TEST_F(GridMouse, PressBelowTheFirstLineEntersTheSecondLine) {
    EditingGrid g;
    g.SetDefaultRowHeight(17);
    g.SetUseSecondLine(true);
    g.SetRightEndSecond(3);
    g.SetCellText(-2, 2, "second");
    ShowActive(g, 300, 200, With({goEditing}));
    g.SetRowHeight(2, 30);
    const gui::Rect cell = g.CellBounds(3, 2);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, {cell.left + 5, cell.top + 17 + 3});
    EXPECT_EQ(g.GetRowHeight(2), 34);
    EXPECT_TRUE(g.SecondLineEdit);
    EXPECT_EQ(g.SecondLineReturnCol, 3);
    EXPECT_EQ(g.Current(), (TCellPos{3, 2, true}));
    EXPECT_TRUE(g.EditorOnSecondLine());
    EXPECT_EQ(g.editor.edit.text(), "second");
    EXPECT_EQ(g.editor.edit.geometry(), g.SecondLineBounds(2, true).ToQRect());

    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, {cell.left + 5, cell.top + 5});
    EXPECT_FALSE(g.SecondLineEdit);
    EXPECT_EQ(g.Current(), (TCellPos{3, 2, false}));
    EXPECT_FALSE(g.EditorOnSecondLine());

    // Exactly at the end of the first line is still the first line; without UseSecondLine there is none.
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, {cell.left + 5, cell.top + 17});
    EXPECT_FALSE(g.SecondLineEdit);
    g.SetUseSecondLine(false);
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, {cell.left + 5, cell.top + 25});
    EXPECT_FALSE(g.SecondLineEdit);
}

TEST_F(GridMouse, DoubleClickOnlyReports) {
    EditingGrid g;
    ShowActive(g, 300, 200, With({goEditing}));
    int doubles = 0, clicks = 0;
    g.OnDblClick = [&](T_CustomGrid*) { ++doubles; };
    g.OnClick = [&](T_CustomGrid*) { ++clicks; };
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, {140, 80});
    EXPECT_EQ(clicks, 1);
    QTest::mouseDClick(g.viewport(), Qt::LeftButton, {}, {140, 80});
    Release(g.viewport(), {140, 80});
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(g.Current(), (TCellPos{2, 3, false}));
    EXPECT_TRUE(g.EditorShowing());
}

namespace {

void Wheel(QWidget* w, int delta, QPoint at = {20, 20}) {
    QWheelEvent e(at, w->mapToGlobal(at), {}, {0, delta}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                  false);
    QApplication::sendEvent(w, &e);
}

// A grid of numbered rows: cell (1, r) holds "r".
void NumberRows(T_StringGrid& g, int rows) {
    g.SetRowCount(rows);
    for (int r = 1; r < rows; ++r) g.SetCellText(1, r, std::to_string(r));
}

}  // namespace

// One notch walks the cursor one row; the rows scroll with it and the bar shows where they are. Half
// notches add up; the cursor stays within the data rows.
TEST_F(GridMouse, WheelWalksTheCursorOneRowPerNotch) {
    struct Case {
        const char* name;
        std::vector<int> turns;
        int startRow, row;
        bool overBar = false;
    };
    const Case cases[] = {
        {"three notches down", {-120, -120, -120}, 1, 4},
        {"up", {120}, 5, 4},
        {"not above the first data row", {120, 120}, 1, 1},
        {"not below the last row", {-120, -120}, 99, 99},
        {"half notches add up", {-60, -60, -60}, 1, 2},
        {"down past the last visible row scrolls", std::vector<int>(12, -120), 1, 13},
        {"over the scroll bar as over the cells", {-120, -120}, 1, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditingGrid g;
        NumberRows(g, 100);
        ShowActive(g, 300, 200, With({goEditing}));
        g.MoveCursor(false, 1, c.startRow, true, true);
        QWidget* target = c.overBar ? static_cast<QWidget*>(g.verticalScrollBar()) : g.viewport();
        for (int delta : c.turns) Wheel(target, delta);
        EXPECT_EQ(g.Row(), c.row);
        EXPECT_TRUE(g.EditorShowing());
        EXPECT_EQ(g.EditCell().Row, c.row);
        EXPECT_FALSE(g.CellBounds(1, c.row).IsEmpty());  // scrolled into view
        EXPECT_EQ(g.verticalScrollBar()->value(), g.Geo().VertScrollPos());
    }
}

// Whichever way the rows are scrolled, the bar stands where the rows are, and what shows is what a grid
// scrolled there directly shows.
TEST_F(GridMouse, ScrollBarAndRowsStayInStep) {
    struct Case {
        const char* name;
        std::function<void(T_StringGrid&)> scroll;
    };
    const Case cases[] = {
        {"line down on the bar",
         [](T_StringGrid& g) { g.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); }},
        {"page down on the bar",
         [](T_StringGrid& g) { g.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd); }},
        {"the bar's position set", [](T_StringGrid& g) { g.verticalScrollBar()->setSliderPosition(64); }},
        {"wheel over the cells",
         [](T_StringGrid& g) {
             for (int i = 0; i < 10; ++i) Wheel(g.viewport(), -120);
         }},
        {"wheel over the bar",
         [](T_StringGrid& g) {
             for (int i = 0; i < 10; ++i) Wheel(g.verticalScrollBar(), -120);
         }},
        {"cursor moved far", [](T_StringGrid& g) { g.MoveCursor(false, 1, 70, true, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T_StringGrid g;
        NumberRows(g, 100);
        ShowActive(g, 300, 200, With({goEditing}));
        c.scroll(g);
        QApplication::processEvents();
        EXPECT_GT(g.TopRow(), 1);
        EXPECT_EQ(g.verticalScrollBar()->value(), g.Geo().VertScrollPos());
        const QImage shown = Shot(g);
        T_StringGrid direct;
        NumberRows(direct, 100);
        ShowActive(direct, 300, 200, With({goEditing}));
        direct.MoveCursor(false, g.Col(), g.Row(), true, false);
        direct.ScrollTo(g.LeftCol(), g.TopRow());
        EXPECT_EQ(shown, Shot(direct));
    }
}

// The focus coming to the grid opens the editor; leaving for another control closes it and writes it back.
TEST_F(GridMouse, FocusOpensAndClosesTheEditor) {
    QWidget window;
    auto* g = new EditingGrid;
    g->setParent(&window);
    auto* other = new QLineEdit(&window);
    other->move(0, 210);
    g->SetBorderStyle(T_CustomGrid::bsNone);
    g->resize(300, 200);
    g->SetOptions(With({goEditing}));
    window.resize(300, 240);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    EXPECT_FALSE(g->EditorShowing());
    g->setFocus();
    EXPECT_TRUE(g->EditorShowing());
    EXPECT_TRUE(g->editor.edit.hasFocus());  // the editor takes the focus from the grid
    g->editor.edit.setText("typed");
    other->setFocus();
    EXPECT_FALSE(g->EditorShowing());
    EXPECT_EQ(g->GetCellText(1, 1), "typed");
}
