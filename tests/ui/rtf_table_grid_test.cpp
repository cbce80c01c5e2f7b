/*
 * Tests of rtf::LayoutTable, which turns rows given as a left edge plus the right edge of each
 * cell (in twips) into one list of column edges shared by the whole table, with the starting
 * column and span of every cell in every row. Each test builds rows with Row and compares the
 * placements as (column, span) pairs.
 */
#include "ui/richtext/rtf_table_grid.h"

#include <gtest/gtest.h>

namespace {

using rtf::CellPlacement;
using rtf::Table;
using rtf::TableCell;
using rtf::TableRow;

// Cells get empty content because only their right edges matter to the layout.
TableRow Row(int left, std::vector<int> rights) {
    TableRow row{left, {}};
    for (int right : rights) row.cells.push_back(TableCell{right, {}});
    return row;
}

std::vector<std::pair<int, int>> Placements(const std::vector<CellPlacement>& row) {
    std::vector<std::pair<int, int>> out;
    for (const CellPlacement& p : row) out.emplace_back(p.column, p.span);
    return out;
}

TEST(TableGrid, ColumnsAreTheEdgesOfAllRows) {
    // A row whose first cell covers the first two cells of the row above, and a row that starts later.
    const rtf::TableGrid grid =
        rtf::LayoutTable(Table{{Row(0, {3060, 6120, 8580}), Row(0, {6120, 8580}), Row(3060, {6120})}});
    EXPECT_EQ(grid.edges, (std::vector<int>{0, 3060, 6120, 8580}));
    ASSERT_EQ(grid.rows.size(), 3u);
    EXPECT_EQ(Placements(grid.rows[0]), (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}}));
    // The second row's first cell ends at 6120, two edges further on, so it spans columns 0 and 1.
    // The third row starts at 3060, so its only cell begins in column 1.
    EXPECT_EQ(Placements(grid.rows[1]), (std::vector<std::pair<int, int>>{{0, 2}, {2, 1}}));
    EXPECT_EQ(Placements(grid.rows[2]), (std::vector<std::pair<int, int>>{{1, 1}}));
}

TEST(TableGrid, EdgesOutOfOrderAreMovedApart) {
    const rtf::TableGrid grid = rtf::LayoutTable(Table{{Row(-108, {500, 200, 200})}});
    // The edges 200 and 200 are not past 500, so each is expected to become one more than the edge
    // before it: 501, then 502.
    EXPECT_EQ(grid.edges, (std::vector<int>{-108, 500, 501, 502}));
    EXPECT_EQ(Placements(grid.rows[0]), (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}}));
}

TEST(TableGrid, TooManyDifferentEdgesGiveACellPerColumn) {
    Table table;
    for (int i = 0; i < 40; ++i) table.rows.push_back(Row(0, {100 + i, 5000 + i}));
    table.rows.push_back(Row(0, {1000, 2000, 3000}));
    const rtf::TableGrid grid = rtf::LayoutTable(table);
    // Forty rows with two different edges each give too many edges, so the expected grid takes the
    // edges of the widest row and every other row gets one column per cell.
    EXPECT_EQ(grid.edges, (std::vector<int>{0, 1000, 2000, 3000}));  // those of the row with most cells
    EXPECT_EQ(Placements(grid.rows[0]), (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));
    EXPECT_EQ(Placements(grid.rows.back()), (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {2, 1}}));
}

}  // namespace
