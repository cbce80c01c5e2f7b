/*
 * Stores pointers by index in fixed-size sections that are made only when first written; a
 * directory vector holds them, and absent ones stay null. The last index read or written is cached
 * in Get and Put. high_ tracks the highest filled slot. T_SparseList builds insert, delete,
 * exchange and move on top by copying pointers between indexes. Its count follows high_ on Put and
 * grows on Insert and Exchange.
 */
#include "gridcontrol/storage/sparse_array.h"

#include "gridcontrol/storage/grid_errors.h"
#include "platform/core/strings.h"

TSparsePointerArray::TSparsePointerArray(gridcontrol::SectionSize size)
    : shift_(size == gridcontrol::SectionSize::Large ? 8 : 4), mask_((1u << shift_) - 1) {}

TSparsePointerArray::~TSparsePointerArray() = default;

// Where a section is to be made, an item removed, or the index is out of range.
void TSparsePointerArray::PutElsewhere(uint32_t index, void* item) {
    uint32_t s = index >> shift_;
    bool present = s < sections_.size() && sections_[s];
    // Clearing an empty slot returns before the size check, so it never raises.
    if (!item && (!present || !sections_[s][index & mask_])) return;
    if (index >= static_cast<uint32_t>(gridcontrol::kMaxListSize))
        gridcontrol::RaiseGridError(gridcontrol::kGridTooLarge);
    if (s >= sections_.size()) sections_.resize(s + 1);
    if (!sections_[s]) sections_[s] = std::make_unique<void*[]>(size_t{1} << shift_);  // zero-filled
    // The slot is about to change, so a cached read of this index would be stale.
    cachedIndex_ = -1;
    sections_[s][index & mask_] = item;
    if (item && static_cast<int>(index) > high_) high_ = static_cast<int>(index);
    // Clearing the highest slot means searching downward for the new highest.
    if (!item && static_cast<int>(index) == high_) RecomputeHigh(high_);
}

void TSparsePointerArray::RecomputeHigh(int from) {
    for (int i = from; i >= 0; --i) {
        uint32_t s = static_cast<uint32_t>(i) >> shift_;
        if (!sections_[s]) {
            // Setting i to the section's first index lets the loop's --i carry on at the previous
            // section's last slot.
            i = static_cast<int>(s << shift_);  // skip the whole absent section
            continue;
        }
        if (sections_[s][i & mask_]) {
            high_ = i;
            return;
        }
    }
    high_ = -1;
}

int TSparsePointerArray::ForEach(const std::function<int(int, void*)>& visitor) const {
    const uint32_t size = 1u << shift_;
    for (uint32_t s = 0; s < sections_.size(); ++s) {
        if (!sections_[s]) continue;
        for (uint32_t k = 0; k < size; ++k) {
            if (void* item = sections_[s][k]) {
                if (int r = visitor(static_cast<int>((s << shift_) | k), item)) return r;
            }
        }
    }
    return 0;
}

// ---- T_SparseList ----------------------------------------------------------------------------------

void T_SparseList::CheckIndex(int index) {
    // Only negative indexes raise; indexes past the count read as empty.
    if (index < 0) throw core::EListError(core::Format(gridcontrol::kListIndexError, index));
}

void T_SparseList::Insert(int index, void* item) {
    CheckIndex(index);
    if (index >= gridcontrol::kMaxListSize || count_ >= gridcontrol::kMaxListSize)
        gridcontrol::RaiseGridError(gridcontrol::kGridTooLarge);
    // Items are copied from the end downward, so each one is moved before its slot is overwritten.
    for (int i = count_ - 1; i >= index; --i) array_->Put(static_cast<uint32_t>(i + 1), array_->Get(i));
    array_->Put(static_cast<uint32_t>(index), item);
    // Inserting past the end leaves a gap of empty slots and makes the count index + 1.
    count_ = std::max(count_, index) + 1;
}

void T_SparseList::Delete(int index) {
    if (index < 0 || index >= count_) return;
    for (int i = index; i < count_ - 1; ++i) array_->Put(static_cast<uint32_t>(i), array_->Get(i + 1));
    // The last slot is cleared so the array's highest index drops with the count.
    array_->Put(static_cast<uint32_t>(count_ - 1), nullptr);
    --count_;
}

void T_SparseList::Exchange(int i, int j) {
    CheckIndex(i);
    CheckIndex(j);
    void* a = array_->Get(i);
    void* b = array_->Get(j);
    array_->Put(static_cast<uint32_t>(i), b);
    array_->Put(static_cast<uint32_t>(j), a);
    // Exchanging with a slot past the end can raise the count. For example, exchanging 0 with 9 in
    // a list of 3 gives a count of 10.
    count_ = std::max(count_, array_->HighIndex() + 1);
}

void T_SparseList::Move(int from, int to) {
    if (from == to) return;
    void* item = Get(from);
    Delete(from);
    // The target is an index in the list after the removal.
    Insert(to, item);
}

void T_SparseList::Clear() {
    // A new array drops every section; the stored pointers are let go, not deleted.
    array_ = std::make_unique<TSparsePointerArray>(size_);
    count_ = 0;
}
