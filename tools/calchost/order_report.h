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
    bool article = false;  // a line the module gives the full rate
    // For lines the module leaves alone: which kind of line they are, or for an article line why it
    // stayed ("already at the full rate", or why the call changed nothing).
    std::string leftAloneBecause;
    // For an article line whose quantity, price or discount is no number: which of them ("Einzelbetrag is
    // not a number"); the module keeps the line's sum.
    std::string sumKeptBecause;
};

// What the host saw of the call besides the areas: the texts of the message windows the module showed
// (as shown, markup included), in their order.
struct CallSeen {
    std::vector<std::string> messages;
};

struct OrderReport {
    bool written = false;  // ACTION = WRITE came back
    // Why a call that did not write back changed nothing: "not changed: cancelled", "refused (not in net
    // amounts)", "refused (opened for viewing only)", "start failure: " or "not written: " and the
    // message shown. Empty when the order was written back.
    std::string notWrittenBecause;
    std::vector<LineChange> lines;
    std::string footer;                      // "replaced", "unchanged", "not sent by the host"
    double totalBefore = 0, totalAfter = 0;  // of the article lines' sums
};

// Both are whole exchange areas (or parameter-table texts). Order lines are read from "DATA", inflated
// when they are compressed.
OrderReport CompareOrders(const std::string& before, const std::string& after, const CallSeen& seen = {});

std::string ReportText(const OrderReport& report);
std::string ReportJson(const OrderReport& report);

}  // namespace host
