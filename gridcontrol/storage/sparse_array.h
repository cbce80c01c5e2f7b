#pragma once
// Sparse storage by index: a two-level pointer array and a list over it. Memory is taken only for the
// sections that hold something.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gridcontrol/storage/grid_errors.h"

namespace gridcontrol {

enum class SectionSize { Small, Large };  // 16 or 256 entries a section

}  // namespace gridcontrol

class TSparsePointerArray {
  public:
    explicit TSparsePointerArray(gridcontrol::SectionSize size = gridcontrol::SectionSize::Small);
    ~TSparsePointerArray();
    TSparsePointerArray(const TSparsePointerArray&) = delete;
    TSparsePointerArray& operator=(const TSparsePointerArray&) = delete;

    // None for an index whose section or slot is absent. (Inline: grids read rows and cells often.)
    void* Get(uint32_t index) const {
        if (static_cast<int64_t>(index) == cachedIndex_) return cachedItem_;
        const uint32_t s = index >> shift_;
        void* item = s < sections_.size() && sections_[s] ? sections_[s][index & mask_] : nullptr;
        cachedIndex_ = index;
        cachedItem_ = item;
        return item;
    }
    // Storing none where nothing is stored does nothing. An index at or beyond the largest size a grid
    // list may have raises "Gitter zu groß für Operation" instead of growing the directory without bound.
    void Put(uint32_t index, void* item) {
        const uint32_t s = index >> shift_;
        if (item && s < sections_.size() && sections_[s] &&
            index < static_cast<uint32_t>(gridcontrol::kMaxListSize)) {  // the common case, inline
            cachedIndex_ = index;  // a loader reads the row it has just put
            cachedItem_ = item;
            sections_[s][index & mask_] = item;
            if (static_cast<int>(index) > high_) high_ = static_cast<int>(index);
            return;
        }
        PutElsewhere(index, item);
    }
    int HighIndex() const { return high_; }
    int SectionSize() const { return 1 << shift_; }
    // Visits the present items in index order; stops at the first non-zero result and returns it.
    int ForEach(const std::function<int(int index, void* item)>& visitor) const;

  private:
    void PutElsewhere(uint32_t index, void* item);
    void RecomputeHigh(int from);
    int shift_;
    uint32_t mask_;
    std::vector<std::unique_ptr<void*[]>> sections_;
    int high_ = -1;
    mutable int64_t cachedIndex_ = -1;
    mutable void* cachedItem_ = nullptr;
};

// A list over a sparse array: count is the highest used index + 1.
class T_SparseList {
  public:
    explicit T_SparseList(gridcontrol::SectionSize size = gridcontrol::SectionSize::Small) : size_(size) {}

    int Count() const { return count_; }
    void* Get(int index) const {
        if (index < 0) CheckIndex(index);  // raises
        return array_->Get(static_cast<uint32_t>(index));
    }
    void Put(int index, void* item) {
        if (index < 0) CheckIndex(index);  // raises
        array_->Put(static_cast<uint32_t>(index), item);
        count_ = array_->HighIndex() + 1;
    }
    void Insert(int index, void* item);
    void Delete(int index);
    void Exchange(int i, int j);
    void Move(int from, int to);
    void Clear();
    int ForEach(const std::function<int(int index, void* item)>& visitor) const {
        return array_->ForEach(visitor);
    }

  private:
    static void CheckIndex(int index);
    gridcontrol::SectionSize size_;
    int count_ = 0;
    std::unique_ptr<TSparsePointerArray> array_ = std::make_unique<TSparsePointerArray>(size_);
};
