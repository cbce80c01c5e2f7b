#include "ui/richtext/rtf_table_grid.h"

#include <algorithm>
#include <iterator>

namespace rtf {

namespace {

// A row's edges from its left edge on, each at least one twip right of the one before.
std::vector<int> RowEdges(const TableRow& row) {
    std::vector<int> edges{row.left};
    for (const TableCell& cell : row.cells) edges.push_back(std::max(cell.right, edges.back() + 1));
    return edges;
}

int ColumnAt(const std::vector<int>& edges, int edge) {
    return static_cast<int>(std::lower_bound(edges.begin(), edges.end(), edge) - edges.begin());
}

// One column per cell, the widest row's edges for all: for tables whose rows share too few edges.
TableGrid CellPerColumn(const Table& table) {
    TableGrid grid;
    for (const TableRow& row : table.rows) {
        std::vector<int> edges = RowEdges(row);
        if (edges.size() > grid.edges.size()) grid.edges = std::move(edges);
        std::vector<CellPlacement>& placements = grid.rows.emplace_back();
        for (size_t i = 0; i < row.cells.size(); ++i) placements.push_back({static_cast<int>(i), 1});
    }
    return grid;
}

}  // namespace

TableGrid LayoutTable(const Table& table) {
    std::vector<std::vector<int>> rowEdges;
    std::vector<int> all;
    for (const TableRow& row : table.rows) {
        rowEdges.push_back(RowEdges(row));
        all.insert(all.end(), rowEdges.back().begin(), rowEdges.back().end());
    }
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    if (all.size() > kMaxGridColumns + 1) return CellPerColumn(table);
    TableGrid grid;
    grid.edges = std::move(all);
    for (const std::vector<int>& edges : rowEdges) {
        std::vector<CellPlacement>& placements = grid.rows.emplace_back();
        for (size_t i = 0; i + 1 < edges.size(); ++i) {
            const int from = ColumnAt(grid.edges, edges[i]);
            placements.push_back({from, ColumnAt(grid.edges, edges[i + 1]) - from});
        }
    }
    return grid;
}

}  // namespace rtf
