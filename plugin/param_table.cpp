/*
 * The rows are optional strings walked by a cursor. Locate, Append, First and Next move it, and
 * the field accessors use its row. Reading past the end gives null, while writing there throws.
 * Every write path cuts the text fields, but "ValueA" is kept whole.
 */
#include "plugin/param_table.h"

#include "platform/core/errors.h"

namespace plugin {

// Only ValueB, or a value outside the enum, reaches the return below the switch.
std::optional<std::string>& ParamRow::operator[](ParamField f) {
    switch (f) {
        case ParamField::Ident:
            return Ident;
        case ParamField::ValueA:
            return ValueA;
        case ParamField::ValueB:
            break;
    }
    return ValueB;
}

const std::optional<std::string>& ParamRow::operator[](ParamField f) const {
    // The non-const overload only picks a member, so the row is left unchanged.
    return (*const_cast<ParamRow*>(this))[f];
}

std::string CutParamText(std::string_view text) {
    // With no zero, find gives npos and everything is kept. For example, "ab\0cd" becomes "ab",
    // and the result is then cut to 200 characters.
    text = text.substr(0, text.find('\0'));
    return std::string(text.substr(0, kParamTextLimit));
}

bool ParamTable::Locate(std::string_view key) {
    for (size_t i = 0; i < rows_.size(); ++i) {
        // A null "Ident" never matches, not even an empty key.
        if (rows_[i].Ident && *rows_[i].Ident == key) {
            current_ = i;
            return true;
        }
    }
    return false;
}

void ParamTable::Append() {
    rows_.emplace_back();
    current_ = rows_.size() - 1;
}

void ParamTable::LocateOrAppend(std::string_view key) {
    if (!Locate(key)) Append();
    // Also rewrites a located row's "Ident" with the cut key.
    SetField(ParamField::Ident, key);
}

const std::optional<std::string>& ParamTable::Field(ParamField f) const {
    static const std::optional<std::string> kNull;
    return current_ < rows_.size() ? rows_[current_][f] : kNull;
}

ParamRow& ParamTable::CurrentRow() {
    // Reached, for example, on an empty table or after Next passes the last row.
    if (current_ >= rows_.size()) throw core::Exception("Keine aktuelle Zeile");
    return rows_[current_];
}

void ParamTable::SetField(ParamField f, std::string_view value) {
    CurrentRow()[f] = f == ParamField::ValueA ? std::string(value) : CutParamText(value);
}

void ParamTable::SetPayload(std::string bytes) {
    CurrentRow().ValueA = std::move(bytes);
}

void ParamTable::AddRow(ParamRow row) {
    if (row.Ident) row.Ident = CutParamText(*row.Ident);
    if (row.ValueB) row.ValueB = CutParamText(*row.ValueB);
    rows_.push_back(std::move(row));
}

}  // namespace plugin
