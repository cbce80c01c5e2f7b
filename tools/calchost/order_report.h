#pragma once
// What the module did to an order: the tables before and after a call, compared line by line. The host
// integrator reads it as text; scripts read the same as JSON.
#include <optional>
#include <string>
#include <vector>

namespace host {

struct LineChange {
    int line = 0;             // 1-based, in the order's own order
    std::string kind;         // the row-kind marker's first character ("" for a plain article)
    std::string position;     // "Pos."
    std::string designation;  // "Bezeichnung1"
    std::string taxBefore, taxAfter, sumBefore, sumAfter;
    bool changed = false;
    std::string leftAloneBecause;  // for lines the module does not touch: which kind of line they are
};

struct OrderReport {
    bool written = false;  // ACTION = WRITE came back
    std::vector<LineChange> lines;
    std::string footer;                      // "replaced", "unchanged", "not sent by the host"
    double totalBefore = 0, totalAfter = 0;  // of the article lines' sums
};

// Both are whole exchange areas (or parameter-table texts). Order lines are read from "DATA", inflated
// when they are compressed.
OrderReport CompareOrders(const std::string& before, const std::string& after);

std::string ReportText(const OrderReport& report);
std::string ReportJson(const OrderReport& report);

}  // namespace host
