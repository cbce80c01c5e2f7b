// Rendered pictures of the grid: the texts appear where the geometry puts their cells.
#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

#include "gridcontrol/control/string_grid.h"
#include "platform/gui/application.h"

namespace {

class GridRender : public testing::Test {
  protected:
    GridRender() { gui::EnsureApplication(); }
};

const QColor kTextColor(255, 0, 0);

// A frameless string grid drawing its texts in pure red.
std::unique_ptr<T_StringGrid> RedTextGrid(int width, int height) {
    auto g = std::make_unique<T_StringGrid>();
    g->SetBorderStyle(T_CustomGrid::bsNone);
    QPalette pal = g->palette();
    pal.setColor(QPalette::Text, kTextColor);
    pal.setColor(QPalette::Base, Qt::white);
    g->setPalette(pal);
    g->resize(width, height);
    return g;
}

QImage Render(T_CustomGrid& g) {
    // The image starts black so any area the grid leaves unpainted stays black, which IsText never
    // accepts because its red is 0.
    QImage image(g.size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    g.render(&image);
    return image;
}

// The thresholds count pure red and reddish edge pixels as text; white background, black unpainted
// areas and blue fixed cells all fail them.
bool IsText(QRgb p) {
    return qRed(p) > 160 && qGreen(p) < 110 && qBlue(p) < 110;
}

// The bounding box of the text pixels inside r (null when there are none).
QRect TextBox(const QImage& image, const QRect& r) {
    // A null QRect united with a pixel becomes that pixel, so the box stays null only when no
    // pixel in r passes IsText.
    QRect box;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (image.rect().contains(x, y) && IsText(image.pixel(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

QRect ToQRect(const gui::Rect& r) {
    return r.ToQRect();
}

}  // namespace

TEST_F(GridRender, TextsAppearInsideTheirCells) {
    auto g = RedTextGrid(320, 200);
    g->SetRowCount(50);
    g->SetColWidth(2, -1);                                                 // hidden: its text must not show
    // Column 0 is fixed, so (0, 3) checks that fixed cells place their text as body cells do.
    const std::pair<int, int> cells[] = {{1, 3}, {3, 2}, {4, 4}, {0, 3}};  // not the cursor cell (1, 1)
    for (auto [c, r] : cells) g->SetCellText(c, r, "MM");
    // Column 2 is hidden, so no cell bounds are checked for this text; if it were drawn anywhere,
    // `all` would grow past the union.
    g->SetCellText(2, 1, "MM");
    QImage image = Render(*g);
    QRect all = TextBox(image, image.rect());
    QRect union_;
    for (auto [c, r] : cells) {
        QRect cell = ToQRect(g->CellBounds(c, r));
        ASSERT_FALSE(cell.isEmpty());
        QRect box = TextBox(image, cell);
        ASSERT_FALSE(box.isNull()) << c << "," << r;
        // Text must begin at least 2 pixels in from the cell's left and top edges.
        EXPECT_GE(box.left(), cell.left() + 2) << c << "," << r;
        EXPECT_GE(box.top(), cell.top() + 2) << c << "," << r;
        union_ |= box;
    }
    EXPECT_EQ(all, union_);  // no text anywhere else
}

TEST_F(GridRender, ScrolledGridPaintsTheRowsTheGeometryShows) {
    auto g = RedTextGrid(320, 200);
    g->SetRowCount(100);
    // Only every tenth row holds text, so after the scroll at most one marked row should be
    // visible.
    for (int r = 1; r < 100; ++r) g->SetCellText(1, r, r % 10 == 0 ? "MM" : "");
    g->ScrollTo(1, 44);
    QImage image = Render(*g);
    gui::Rect cell = g->CellBounds(1, 50);
    ASSERT_FALSE(cell.IsEmpty());
    // The body starts at row 44's top, which leaves out the fixed title row.
    QRect body(0, g->CellBounds(1, 44).top, image.width(), image.height());
    // Equal boxes show that row 50 is the only text in the body.
    EXPECT_EQ(TextBox(image, body), TextBox(image, ToQRect(cell)));  // row 50 only; row 40 scrolled away
    EXPECT_FALSE(TextBox(image, ToQRect(cell)).isNull());
}

TEST_F(GridRender, FixedCellsTakeTheFixedColourAndTheBodyTheWindowColour) {
    auto g = RedTextGrid(200, 100);
    g->SetFixedColor(gui::RGB(0, 0, 200));
    QImage image = Render(*g);
    gui::Rect fixed = g->CellBounds(0, 1), body = g->CellBounds(2, 2);
    // Sampling 5 pixels in from the corner avoids the grid lines.
    EXPECT_EQ(QColor(image.pixel(fixed.left + 5, fixed.top + 5)), QColor(0, 0, 200));
    EXPECT_EQ(QColor(image.pixel(body.left + 5, body.top + 5)), QColor(Qt::white));
}

TEST_F(GridRender, SecondLinesAreDrawnBelowTheFirstLine) {
    auto g = RedTextGrid(320, 200);
    g->SetUseSecondLine(true);
    g->SetLeftStartSecond(1);
    g->SetRightEndSecond(2);
    g->SetRowHeight(1, 60);
    g->SetCellText(-2, 1, "MM");
    QImage image = Render(*g);
    gui::Rect first = g->CellBounds(1, 1);
    QRect box = TextBox(image, ToQRect(g->SecondLineBounds(1, false)));
    ASSERT_FALSE(box.isNull());
    // The second-line text must start no higher than the end of the first line's default height.
    EXPECT_GE(box.top(), first.top + g->DefaultRowHeight());
}
