/*
 * Holds the grid's column definitions: each TColumn is owned by its collection through unique_ptr
 * and refers back to it, and each title refers back to its column. Every setter ends in
 * TColumn::Changed, which reaches the collection's ItemChanged. ItemChanged calls the owner's
 * ColumnChanged at once, or, between BeginUpdate and EndUpdate, records a single pending change
 * that is sent when the count returns to zero. Widths live in the grid and are reached by index
 * through ColumnOwner. Add and Delete report count changes to the owner; AddItem and RemoveLast do
 * not.
 */
#include "grid/column.h"

#include <algorithm>

#include "platform/core/scope_exit.h"

// ---- TColumnTitle ----------------------------------------------------------------------------------

void TColumnTitle::SetCaption(const std::string& caption) {
    caption_ = caption;
    column_.Changed();
}

void TColumnTitle::SetAlignment(TAlignment alignment) {
    alignment_ = alignment;
    column_.Changed();
}

// Until a font is assigned, the title follows the grid's columns font.
gui::Font TColumnTitle::Font() const {
    if (font_) return *font_;
    grid::ColumnOwner* owner = column_.Owner();
    return owner ? owner->ColumnsFont() : gui::Font{};
}

void TColumnTitle::SetFont(const gui::Font& font) {
    font_ = font;
    column_.Changed();
}

void TColumnTitle::Assign(const TColumnTitle& source) {
    caption_ = source.caption_;
    alignment_ = source.alignment_;
    font_ = source.font_;
    column_.Changed();
}

// Reset does not call Changed; TColumn::Reset uses it inside Assign's update.
void TColumnTitle::Reset() {
    caption_.reset();
    alignment_.reset();
    font_.reset();
}

// ---- TColumn ---------------------------------------------------------------------------------------

TColumn::TColumn(TDataGridColumns& collection, int creationNumber)
    : collection_(collection), creationNumber_(creationNumber), title_(*this) {}

// Linear search by address; -1 when the column is not in its collection.
int TColumn::Index() const {
    return collection_.IndexOf(this);
}
grid::ColumnOwner* TColumn::Owner() const {
    return &collection_.Owner();
}

void TColumn::SetFieldName(const std::string& name) {
    bool blank = std::all_of(name.begin(), name.end(), [](char c) { return c == ' '; });
    fieldName_ = blank ? "TColumn-" + std::to_string(creationNumber_) : name;
    Changed();
}

std::string TColumn::DisplayName() const {
    size_t b = fieldName_.find_first_not_of(' ');
    if (b == std::string::npos) return "TColumn";
    size_t e = fieldName_.find_last_not_of(' ');
    // For example, "  Preis " gives "Preis".
    return fieldName_.substr(b, e - b + 1);
}

int TColumn::Width() const {
    int i = Index();
    grid::ColumnOwner* owner = Owner();
    // A column outside the grid's column range reports width 10.
    return i >= 0 && i < owner->GridColumnCount() ? owner->GridColumnWidth(i) : 10;
}

void TColumn::SetWidth(int width) {
    // Only 0..9 are raised: 5 becomes 10, while -1 and other negatives pass through. Outside the
    // grid's range nothing is stored, but Changed still fires.
    if (width >= 0 && width < 10) width = 10;
    int i = Index();
    if (i >= 0 && i < Owner()->GridColumnCount()) Owner()->SetGridColumnWidth(i, width);
    Changed();
}

void TColumn::SetFormat(TColumnFormat format) {
    // The mask is cleared only on an actual change of format; setting the same format keeps it.
    if (format != format_) displayMask_.clear();
    format_ = format;
    Changed();
}

gui::TColor TColumn::Color() const {
    return color_.value_or(Owner()->ColumnsColor());
}

gui::Font TColumn::Font() const {
    return font_.value_or(Owner()->ColumnsFont());
}

bool TColumn::ReadOnly() const {
    if (readOnly_) return *readOnly_;
    // Unassigned read-only follows the grid: a grid that does not allow editing makes the column
    // read-only.
    return !Owner()->ColumnsEditable();
}

void TColumn::Changed() {
    collection_.ItemChanged();
}

void TColumn::Reset() {
    alignment_.reset();
    color_.reset();
    font_.reset();
    readOnly_.reset();
    // Reset leaves the format, masks, numeric settings, Intern, MaxLength, DropDownRows, PopupMenu
    // and ButtonExists alone; Assign copies those directly. LimitToList ends false here, unlike
    // its default of true.
    PickList.clear();
    ButtonStyle = cbsAuto;
    fieldName_.clear();
    CheckField = LimitToList = Streaming = false;
    title_.Reset();
}

void TColumn::Assign(const TColumn& source) {
    if (&source == this) return;
    collection_.BeginUpdate();
    // EndUpdate runs on every exit, even if a copy throws. The Changed calls from SetWidth and the
    // title's Assign collapse into one ColumnChanged. Fields assigned directly raise no change of
    // their own.
    const core::ScopeExit endUpdate([this] { collection_.EndUpdate(); });
    Reset();
    SetWidth(20);
    alignment_ = source.alignment_;
    color_ = source.color_;
    font_ = source.font_;
    readOnly_ = source.readOnly_;
    title_.Assign(source.title_);
    DropDownRows = source.DropDownRows;
    ButtonStyle = source.ButtonStyle;
    PickList = source.PickList;
    PopupMenu = source.PopupMenu;
    // The width comes from the grid by the source's index, so a source outside its grid's range
    // gives 10.
    SetWidth(source.Width());
    fieldName_ = source.fieldName_;
    numericDigits_ = source.numericDigits_;
    numericKind_ = source.numericKind_;
    numericPrecision_ = source.numericPrecision_;
    ButtonExists = source.ButtonExists;
    CheckField = source.CheckField;
    Intern = source.Intern;
    Streaming = source.Streaming;
    LimitToList = source.LimitToList;
    editMask_ = source.editMask_;
    MaxLength = source.MaxLength;
    format_ = source.format_;
    displayMask_ = source.displayMask_;
}

// ---- TDataGridColumns ------------------------------------------------------------------------------

TDataGridColumns::TDataGridColumns(grid::ColumnOwner& owner) : owner_(owner) {
    // The collection counts as ready from construction on.
    ready_ = true;
}

TDataGridColumns::~TDataGridColumns() = default;

int TDataGridColumns::IndexOf(const TColumn* column) const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == column) return static_cast<int>(i);
    return -1;
}

TColumn& TDataGridColumns::AddItem() {
    int number = Count() + 1;
    // The creation number is the count before adding: the third column gets 2, while its initial
    // name uses 3.
    items_.push_back(std::make_unique<TColumn>(*this, number - 1));
    TColumn& c = *items_.back();
    c.fieldName_ = "TColumn-" + std::to_string(number);
    return c;
}

TColumn& TDataGridColumns::Add() {
    TColumn& c = AddItem();
    owner_.ColumnAdded();
    return c;
}

void TDataGridColumns::RemoveLast() {
    items_.pop_back();
}

void TDataGridColumns::Delete(int i) {
    if (i < 0 || i >= Count()) return;
    items_.erase(items_.begin() + i);
    owner_.ColumnRemoved();
}

void TDataGridColumns::Move(int from, int to) {
    // Both indices must be in range. A move tells neither the owner nor the change notice.
    if (from == to || from < 0 || to < 0 || from >= Count() || to >= Count()) return;
    auto item = std::move(items_[from]);
    items_.erase(items_.begin() + from);
    items_.insert(items_.begin() + to, std::move(item));
}

void TDataGridColumns::Assign(const TDataGridColumns& source) {
    if (&source == this) return;
    BeginUpdate();
    const core::ScopeExit endUpdate([this] { EndUpdate(); });
    while (Count() > source.Count()) Delete(Count() - 1);
    while (Count() < source.Count()) Add();
    // Delete and Add report to the owner at once, since the update count does not defer them. Only
    // the column changes from the copying loop are held back until EndUpdate.
    for (int i = 0; i < Count(); ++i) (*this)[i].Assign(source[i]);
}

void TDataGridColumns::EndUpdate() {
    // The count never drops below zero; an extra EndUpdate still delivers a pending change.
    if (updateCount_ > 0) --updateCount_;
    if (updateCount_ == 0 && pendingChange_) {
        pendingChange_ = false;
        ItemChanged();
    }
}

void TDataGridColumns::ItemChanged() {
    // During an update only the flag is set, so any number of changes yields one ColumnChanged.
    if (updateCount_ > 0) {
        pendingChange_ = true;
        return;
    }
    owner_.ColumnChanged();
}
