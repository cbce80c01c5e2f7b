#pragma once
// Where the cells of a rich-text table stand in a grid of columns. In rich text every row gives its own
// cell edges; an editor's table has columns shared by all rows. The columns are the edges of all rows
// together, and a cell spans the columns between its own edges; columns that a row does not reach stay
// empty. Edges out of order are moved apart so that every cell is at least a twip wide.
#include <vector>

#include "ui/richtext/rtf_document.h"

namespace rtf {

// More columns than this (hostile input) are not laid out by edges: cells then take one column each.
inline constexpr size_t kMaxGridColumns = 64;

struct CellPlacement {
    int column = 0;
    int span = 1;
};

struct TableGrid {
    std::vector<int> edges;  // column boundaries in twips, ascending: columns + 1 of them
    std::vector<std::vector<CellPlacement>> rows;

    int Columns() const { return edges.empty() ? 0 : static_cast<int>(edges.size()) - 1; }
};

TableGrid LayoutTable(const Table& table);

}  // namespace rtf
