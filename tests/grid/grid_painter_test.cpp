// The cell painter without a grid: backgrounds, frames, marks and the row header, read back from pixels;
// and the caption of a row being moved.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "grid/grid_painter.h"
#include "platform/gui/application.h"

namespace {

// Paints one cell of 60 x 17 at (10, 10) into a white image and returns it.
QImage Painted(const grid::CellLook& look, int rowHeight = 17) {
    gui::EnsureApplication();
    QImage image(100, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    gui::Canvas canvas(painter);
    grid::PaintCellText(canvas, gui::Rect::FromSize(10, 10, 60, rowHeight), look);
    return image;
}

grid::CellLook DataCell(const char* text, const char* marker = "") {
    grid::CellLook look;
    look.col = 2;
    look.text = QString::fromLatin1(text);
    look.marker = marker;
    look.background = grid::kOddRowColor;
    look.gridRight = 100;
    look.font.color = gui::clBlack;
    return look;
}

TEST(GridPainter, DataCellFillsItsOuterRectangleAndFramesOnlyNonEmptyTexts) {
    QImage filled = Painted(DataCell("12"));
    EXPECT_EQ(filled.pixelColor(40, 26), QColor(253, 251, 234));
    EXPECT_EQ(filled.pixelColor(40, 9), QColor(242, 241, 243)) << "frame on the grid line above";
    EXPECT_EQ(filled.pixelColor(9, 20), QColor(242, 241, 243)) << "frame on the grid line left";
    EXPECT_EQ(filled.pixelColor(40, 8), QColor(255, 255, 255)) << "nothing outside the outer rectangle";
    QImage empty = Painted(DataCell(""));
    EXPECT_EQ(empty.pixelColor(40, 9), QColor(253, 251, 234));
}

TEST(GridPainter, MarkLinesRunOnTheGridLineAbove) {
    EXPECT_EQ(Painted(DataCell("x", "d p")).pixelColor(30, 9), QColor(255, 0, 0));
    EXPECT_EQ(Painted(DataCell("x", "dhg")).pixelColor(30, 9), QColor(0, 128, 0));
    EXPECT_EQ(Painted(DataCell("x", "d")).pixelColor(30, 9), QColor(242, 241, 243));
}

TEST(GridPainter, TitleCellsAreFramedGrey) {
    grid::CellLook look = DataCell("Preis");
    look.titleRow = look.fixedRow = true;
    QImage image = Painted(look);
    EXPECT_EQ(image.pixelColor(40, 8), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(8, 20), QColor(128, 128, 128));
    // The gradient runs from white at the top to silver at the bottom.
    EXPECT_GT(image.pixelColor(65, 10).red(), image.pixelColor(65, 26).red());
}

// Where the dark ink of a cell's text lies across the cell: its horizontal centre.
double InkCentre(const QImage& image) {
    int left = image.width(), right = -1;
    for (int y = 10; y < 27; ++y)
        for (int x = 10; x < 70; ++x)
            if (image.pixelColor(x, y).lightness() < 100) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < 0 ? -1 : (left + right) / 2.0;
}

// Data cells draw centred texts on the right like right-aligned ones; titles draw them centred. The cell
// spans x 10..69: a left text starts at 12, a right one ends near 69, a centred title sits about 40.
TEST(GridPainter, AlignmentOfDataAndTitleTexts) {
    struct Case {
        bool title;
        TAlignment alignment;
        double low, high;  // where the ink's centre must lie
    } cases[] = {
        {false, taLeftJustify, 12, 22}, {false, taRightJustify, 58, 69}, {false, taCenter, 58, 69},
        {true, taLeftJustify, 12, 22},  {true, taRightJustify, 56, 68},  {true, taCenter, 36, 44},
    };
    for (const Case& c : cases) {
        grid::CellLook look = DataCell("12");
        look.titleRow = look.fixedRow = c.title;
        look.alignment = c.alignment;
        const double centre = InkCentre(Painted(look));
        EXPECT_GE(centre, c.low) << (c.title ? "title " : "data ") << int(c.alignment);
        EXPECT_LE(centre, c.high) << (c.title ? "title " : "data ") << int(c.alignment);
    }
}

TEST(GridPainter, RowHeaderShowsItsMarks) {
    grid::CellLook look = DataCell("", "dh");
    look.col = 0;
    QImage highlighted = Painted(look);
    EXPECT_EQ(highlighted.pixelColor(66, 13), QColor(0, 255, 0)) << "inside the inset rectangle";
    look.marker = "";
    QImage plain = Painted(look);
    EXPECT_NE(plain.pixelColor(66, 13), QColor(0, 255, 0));
}

TEST(GridPainter, RowDragCaption) {
    EXPECT_EQ(grid::RowDragCaption("3", "Schraube"), "    Pos.3 Schraube");
    EXPECT_EQ(grid::RowDragCaption("", " Schraube "), "    Schraube");
    EXPECT_EQ(grid::RowDragCaption("12", ""), "    Pos.12");
    EXPECT_EQ(grid::RowDragCaption("", ""), "    Verschieben..");
}

}  // namespace
