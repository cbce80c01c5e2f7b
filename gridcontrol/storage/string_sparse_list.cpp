/*
 * Keeps one grid row's texts in a single block laid out as positions (sparse rows only), end
 * offsets and bytes, with its objects in a sorted slot array beside it. Most writes read the texts
 * out as sorted position and text entries through Entries(), edit that list and hand it to Build,
 * which picks the dense or sparse layout and writes a new block. PutDense splices one text into a
 * dense row without that detour. A block comes from its own allocation or from a BlockPool chunk,
 * and the word in front of it tells BlockDeleter which. Most changes end in Recount, which clears
 * the mark and derives count_ and byteCount_.
 */
#include "gridcontrol/storage/string_sparse_list.h"

#include <algorithm>
#include <cstring>

#include "gridcontrol/storage/grid_errors.h"
#include "platform/core/strings.h"

// Negative positions raise a list error carrying the index; positions at or past kMaxListSize
// raise the grid's too-large error. Writers call it before touching any state, so a rejected index
// leaves the list as it was.
void T_StringSparseList::CheckIndex(int index) {
    if (index < 0) throw core::EListError(core::Format(gridcontrol::kListIndexError, index));
    if (index >= gridcontrol::kMaxListSize) gridcontrol::RaiseGridError(gridcontrol::kGridTooLarge);
}

// A linear scan over the object slots, which are few, most often a single one in single_.
gridcontrol::CellObject* T_StringSparseList::FindObject(int index) const {
    for (const ObjectSlot* p = ObjectsBegin(); p != ObjectsEnd(); ++p)
        if (p->first == index) return p->second;
    return nullptr;
}

// Only for sparse rows, whose Cols() ascend strictly: a binary search gives the item index of the
// position, or -1. With cols [3, 40, 90], index 40 gives 1 and index 41 gives -1.
int T_StringSparseList::Find(int index) const {
    const uint32_t* const cols = Cols();
    const uint32_t* it = std::lower_bound(cols, cols + items_, static_cast<uint32_t>(index));
    return it != cols + items_ && *it == static_cast<uint32_t>(index) ? static_cast<int>(it - cols) : -1;
}

std::vector<std::pair<int, gridcontrol::CellObject*>> T_StringSparseList::Objects() const {
    return {ObjectsBegin(), ObjectsEnd()};
}

// Texts and objects can sit at different positions, so both are gathered, sorted and deduplicated:
// texts at 0 and 5 with objects at 5 and 8 give [0, 5, 8].
std::vector<int> T_StringSparseList::Positions() const {
    std::vector<int> positions;
    for (const Entry& e : Entries()) positions.push_back(e.first);
    for (const ObjectSlot* p = ObjectsBegin(); p != ObjectsEnd(); ++p) positions.push_back(p->first);
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    return positions;
}

std::vector<T_StringSparseList::Entry>& T_StringSparseList::Entries() const {
    // One buffer for every list: a write reads the row's texts into it and builds the new row from it,
    // without an allocation of its own. No write runs inside another.
    thread_local std::vector<Entry> entries;
    // The buffer is cleared on each call, so a reference from an earlier call now holds the new
    // list's entries.
    entries.clear();
    const uint32_t* const ends = Ends();
    uint32_t begin = 0;
    // An item whose end equals the one before holds an empty text (dense rows only) and is
    // skipped, so every entry has a non-empty text and positions ascend.
    for (uint32_t k = 0; k < items_; ++k) {
        if (ends[k] != begin)
            entries.emplace_back(sparse_ ? static_cast<int>(Cols()[k]) : static_cast<int>(k),
                                 std::string_view(Bytes() + begin, ends[k] - begin));
        begin = ends[k];
    }
    return entries;
}

namespace {

// A block bigger than this gets a chunk sized to fit it.
constexpr size_t kChunkWords = size_t{1} << 14;  // 64 KiB
constexpr size_t kReadAheadWords = T_StringSparseList::kReadAhead / sizeof(uint32_t);

// Word 0 of a chunk counts its holders: the pool while it hands out from the chunk, plus one per
// block taken. The last release frees the chunk.
void ReleaseChunk(uint32_t* chunk) {
    if (--chunk[0] == 0) delete[] chunk;
}

}  // namespace

T_StringSparseList::BlockPool::~BlockPool() {
    if (chunk_) ReleaseChunk(chunk_);
}

// A new chunk starts when none is open or when the piece plus the read-ahead reserve would not
// fit, so kReadAheadWords always follow a piece. The old chunk loses only the pool's hold and
// lives on while its blocks do. The extra word in the capacity is the holder count at word 0.
uint32_t* T_StringSparseList::BlockPool::Take(size_t words) {
    if (!chunk_ || used_ + words + kReadAheadWords > capacity_) {
        if (chunk_) ReleaseChunk(chunk_);
        capacity_ = std::max(kChunkWords, words + 1 + kReadAheadWords);
        chunk_ = new uint32_t[capacity_];
        chunk_[0] = 1;  // the pool's own hold
        used_ = 1;
    }
    // The head records its distance from the chunk start, which BlockDeleter subtracts to reach
    // word 0: on a fresh chunk used_ is 1, so the head holds 1 and head - 1 is the chunk.
    uint32_t* head = chunk_ + used_;
    *head = static_cast<uint32_t>(used_);
    used_ += words;
    ++chunk_[0];
    return head;
}

// A head of 0 marks a block with an allocation of its own, freed directly; any other head is a
// distance into a pool chunk, whose hold is dropped.
void T_StringSparseList::BlockDeleter::operator()(uint32_t* block) const {
    uint32_t* head = block - 1;
    if (*head == 0)
        delete[] head;
    else
        ReleaseChunk(head - *head);
}

// One word more than asked is reserved in front as the head, and the Block points just past it.
T_StringSparseList::Block T_StringSparseList::Allocate(size_t words, BlockPool* pool) {
    uint32_t* head;
    if (pool) {
        head = pool->Take(words + 1);
    } else {
        head = new uint32_t[words + 1];
        *head = 0;
    }
    return Block(head + 1);
}

// A dense row counts items_ positions; a sparse row ends at its last column plus one; an object
// further out extends the count. With sparse cols [3, 40] and an object at 50, count_ is 51.
// byteCount_ is the last end offset, the length of all texts together.
void T_StringSparseList::Recount() {
    marked_ = 0;  // every change of the list ends here
    byteCount_ = items_ ? Ends()[items_ - 1] : 0;
    uint32_t count = 0;
    if (items_) count = sparse_ ? Cols()[items_ - 1] + 1 : items_;
    if (objectCount_) count = std::max(count, static_cast<uint32_t>(objects_[objectCount_ - 1].first) + 1);
    count_ = count;
}

// Expects what Entries() yields: non-empty texts at strictly ascending positions.
void T_StringSparseList::Build(const std::vector<Entry>& entries, BlockPool* pool) {
    if (entries.empty()) {
        block_.reset();
        items_ = 0;
        sparse_ = 0;
        Recount();
        return;
    }
    size_t total = 0;
    for (const Entry& e : entries) total += e.second.size();
    // Offsets are 32-bit, so texts that together exceed that raise the too-large error before
    // anything is allocated.
    if (total > UINT32_MAX) gridcontrol::RaiseGridError(gridcontrol::kGridTooLarge);
    const uint32_t last = static_cast<uint32_t>(entries.back().first);
    // Texts at 0 and 40 (n 2) give 40 >= 20: sparse, 2 items and 4 offset words. Texts at 0, 2 and
    // 5 give 5 >= 22, false: dense, 6 items.
    const bool sparse = KeptSparse(last, entries.size());
    const size_t items = sparse ? entries.size() : size_t{last} + 1;
    const size_t offsetWords = sparse ? 2 * items : items;
    // Bytes are rounded up to whole words: 10 bytes take 3.
    Block block = Allocate(offsetWords + (total + 3) / 4, pool);
    uint32_t* const ends = block.get() + (sparse ? items : 0);
    char* const bytes = reinterpret_cast<char*>(block.get() + offsetWords);
    uint32_t end = 0, k = 0;
    // A dense row writes an end for every position up to the entry, repeating the current end for
    // each empty one; a sparse row writes the entry's position in the column area at the same item
    // index k as its end.
    for (const Entry& e : entries) {
        if (!sparse)
            for (; k < static_cast<uint32_t>(e.first); ++k) ends[k] = end;  // empty positions between
        else
            block[k] = static_cast<uint32_t>(e.first);
        std::memcpy(bytes + end, e.second.data(), e.second.size());
        end += static_cast<uint32_t>(e.second.size());
        ends[k++] = end;
    }
    // The texts may lie in the old block: it goes only now.
    block_ = std::move(block);
    items_ = static_cast<uint32_t>(items);
    sparse_ = sparse;
    Recount();
}

// Always gives the block an allocation of its own; only AssignPacked builds from a pool.
void T_StringSparseList::Rebuild(const std::vector<Entry>& entries) {
    Build(entries, nullptr);
}

bool T_StringSparseList::PutDense(uint32_t index, std::string_view text) {
    // A text that leaves the last position empty would need the row trimmed; one far past the end may
    // make it sparse.
    const uint32_t have = items_;
    if (sparse_ || text.empty() || index >= have + 16) return false;
    const uint32_t* const ends = Ends();
    const uint32_t total = have ? ends[have - 1] : 0;
    const uint32_t items = std::max(have, index + 1);
    // b and e bound the old text at index; past the end both equal the total, so the text is
    // appended. For a row "ab", "", "c" with ends [2, 2, 3], writing "xy" at 1 gives b = e = 2 and
    // a new total of 5.
    const uint32_t b = index < have ? (index ? ends[index - 1] : 0) : total;
    const uint32_t e = index < have ? ends[index] : total;
    const size_t newTotal = size_t{total} - (e - b) + text.size();
    if (newTotal > UINT32_MAX) gridcontrol::RaiseGridError(gridcontrol::kGridTooLarge);
    Block block = Allocate(items + (newTotal + 3) / 4, nullptr);
    char* const bytes = reinterpret_cast<char*>(block.get() + items);
    if (have) {
        std::memcpy(bytes, Bytes(), b);
        std::memcpy(bytes + b + text.size(), Bytes() + e, total - e);
        // Offsets before index stay as they were; only min(index, have) of them exist in the old
        // row.
        std::memcpy(block.get(), ends, std::min(index, have) * sizeof(uint32_t));
    }
    std::memcpy(bytes + b, text.data(), text.size());
    for (uint32_t k = have; k < index; ++k) block[k] = total;  // empty positions before a new last one
    // Each end from index on shifts by the change in size: in the example delta is 2 and the ends
    // become [2, 4, 5].
    const int64_t delta = static_cast<int64_t>(text.size()) - (e - b);
    block[index] = static_cast<uint32_t>(b + text.size());
    for (uint32_t k = index + 1; k < have; ++k) block[k] = static_cast<uint32_t>(ends[k] + delta);
    block_ = std::move(block);
    items_ = items;
    Recount();
    return true;
}

// An equal text returns before any new block is made or the mark is cleared; otherwise the dense
// splice is tried before the general way through the sorted entries and Rebuild.
void T_StringSparseList::Put(int index, std::string_view text) {
    CheckIndex(index);
    if (Get(index) == text) return;
    if (PutDense(static_cast<uint32_t>(index), text)) return;
    std::vector<Entry>& entries = Entries();
    auto it = std::lower_bound(entries.begin(), entries.end(), index,
                               [](const Entry& e, int i) { return e.first < i; });
    const bool found = it != entries.end() && it->first == index;
    if (text.empty())
        entries.erase(it);  // found: the text differs from the empty one
    else if (found)
        it->second = text;
    else
        entries.insert(it, {index, text});
    Rebuild(entries);
}

// Every index is checked before anything changes, so a bad one throws with the list untouched.
// Texts are merged one at a time into the sorted entries, so a later one for the same position
// overwrites an earlier one, and an empty text drops the position's entry.
void T_StringSparseList::PutMany(const std::vector<std::pair<int, std::string_view>>& texts) {
    if (texts.empty()) return;
    for (auto& [i, t] : texts) CheckIndex(i);
    std::vector<Entry>& entries = Entries();
    for (auto& [i, t] : texts) {
        auto it = std::lower_bound(entries.begin(), entries.end(), i,
                                   [](const Entry& e, int p) { return e.first < p; });
        if (it != entries.end() && it->first == i) {
            if (t.empty())
                entries.erase(it);
            else
                it->second = t;
        } else if (!t.empty()) {
            entries.insert(it, {i, t});
        }
    }
    Rebuild(entries);
}

void T_StringSparseList::AssignPacked(const int* cols, const uint32_t* ends, size_t n, const char* bytes,
                                      BlockPool* pool) {
    if (!cols) {  // positions 0..n-1: the offsets and bytes as they are, up to the last text
        size_t items = n;
        while (items > 0 && ends[items - 1] == (items > 1 ? ends[items - 2] : 0)) --items;
        if (items == 0) return;
        // Only the last position needs checking; all the others are lower.
        CheckIndex(static_cast<int>(items - 1));
        const uint32_t total = ends[items - 1];
        Block block = Allocate(items + (size_t{total} + 3) / 4, pool);
        std::memcpy(block.get(), ends, items * sizeof(uint32_t));
        std::memcpy(block.get() + items, bytes, total);
        block_ = std::move(block);
        items_ = static_cast<uint32_t>(items);
        sparse_ = 0;
        Recount();
        return;
    }
    // The general path turns the input into entries, checking each position and requiring them to
    // ascend strictly before the list changes, then lets Build pick the layout with storage from
    // the pool.
    thread_local std::vector<Entry> entries;
    entries.clear();
    uint32_t begin = 0;
    int previous = -1;
    for (size_t k = 0; k < n; ++k) {
        const int col = cols ? cols[k] : static_cast<int>(k);
        CheckIndex(col);
        if (col <= previous) gridcontrol::RaiseGridError(gridcontrol::kIndexOutOfRange);
        previous = col;
        if (ends[k] != begin) entries.emplace_back(col, std::string_view(bytes + begin, ends[k] - begin));
        begin = ends[k];
    }
    Build(entries, pool);
}

// The fields are set directly rather than through Recount, because the offsets are not written
// yet. n - 1 is clamped so that a huge n reaches CheckIndex as too large instead of wrapping to a
// negative index.
T_StringSparseList::Room T_StringSparseList::AssignRoom(size_t n, uint32_t total, BlockPool& pool) {
    CheckIndex(static_cast<int>(std::min<size_t>(n - 1, INT32_MAX)));
    block_ = Allocate(n + (size_t{total} + 3) / 4, &pool);
    items_ = static_cast<uint32_t>(n);
    sparse_ = 0;
    marked_ = 0;
    byteCount_ = total;  // what Recount would find once the caller has written the offsets
    count_ = static_cast<uint32_t>(n);
    return {block_.get(), reinterpret_cast<char*>(block_.get() + n)};
}

// Shrinking the same array to more than one slot keeps it and only lowers the count. In every
// other case the new storage is filled first, because from may point into the old array, which is
// freed only at the end: three slots down to one copy the survivor into single_, then free the
// array.
void T_StringSparseList::SetObjects(const ObjectSlot* from, size_t n) {
    ObjectSlot* const own = objects_ != &single_ ? objects_ : nullptr;  // an array to free, if any
    if (from == own && n > 1) {                                         // fewer of the same: the array stays
        objectCount_ = static_cast<uint32_t>(n);
        return;
    }
    if (n == 0) {
        objects_ = nullptr;
    } else if (n == 1) {
        single_ = from[0];
        objects_ = &single_;
    } else {
        ObjectSlot* copy = new ObjectSlot[n];
        std::copy(from, from + n, copy);
        objects_ = copy;
    }
    objectCount_ = static_cast<uint32_t>(n);
    delete[] own;
}

// Four cases: replace in place, the first object into single_, insert into a grown copy, or remove
// by shifting the tail down one slot and shrinking.
void T_StringSparseList::PutObject(int index, gridcontrol::CellObject* object) {
    CheckIndex(index);
    ObjectSlot* const begin = ObjectsBegin();
    ObjectSlot* const end = ObjectsEnd();
    ObjectSlot* it =
        std::lower_bound(begin, end, index, [](const ObjectSlot& p, int i) { return p.first < i; });
    const bool found = it != end && it->first == index;
    if (object && found) {
        it->second = object;
    } else if (object && objectCount_ == 0) {  // the common case: a row's second line
        const ObjectSlot slot{index, object};
        SetObjects(&slot, 1);
    } else if (object) {
        std::vector<ObjectSlot> grown(begin, end);
        grown.insert(grown.begin() + (it - begin), {index, object});
        SetObjects(grown.data(), grown.size());
    } else if (found) {
        std::copy(it + 1, end, it);
        SetObjects(begin, objectCount_ - 1);
    }
    const uint32_t marked = marked_;
    Recount();
    marked_ = marked;  // the texts are as they were: what was found in them still holds
}

// Every entry and object at or after index moves up one position; an entry that would reach
// kMaxListSize raises the too-large error before the block changes. An empty text only shifts.
void T_StringSparseList::Insert(int index, std::string_view text) {
    CheckIndex(index);
    std::vector<Entry>& entries = Entries();
    auto it = std::lower_bound(entries.begin(), entries.end(), index,
                               [](const Entry& e, int i) { return e.first < i; });
    for (auto at = it; at != entries.end(); ++at) {
        if (at->first + 1 >= gridcontrol::kMaxListSize)
            gridcontrol::RaiseGridError(gridcontrol::kGridTooLarge);
        ++at->first;
    }
    if (!text.empty()) entries.insert(it, {index, text});
    for (ObjectSlot* p = ObjectsBegin(); p != ObjectsEnd(); ++p)
        if (p->first >= index) ++p->first;
    Rebuild(entries);
}

// Positions at or past the count are ignored; otherwise the position's text and object go and
// everything above moves down one.
void T_StringSparseList::Delete(int index) {
    if (index < 0 || static_cast<uint32_t>(index) >= count_) return;
    std::vector<Entry>& entries = Entries();
    std::erase_if(entries, [&](const Entry& e) { return e.first == index; });
    for (Entry& e : entries)
        if (e.first > index) --e.first;
    if (objectCount_) {
        const ObjectSlot* end =
            std::remove_if(ObjectsBegin(), ObjectsEnd(), [&](auto& p) { return p.first == index; });
        objectCount_ = static_cast<uint32_t>(end - ObjectsBegin());
        for (ObjectSlot* p = ObjectsBegin(); p != ObjectsEnd(); ++p)
            if (p->first > index) --p->first;
        // One survivor moves into single_ and the array is freed; none frees it; more keep it.
        SetObjects(ObjectsBegin(), objectCount_);
    }
    Rebuild(entries);
}

// The texts are copied into strings because the views that Get returns lie in the block PutMany
// replaces. The objects are then set at the swapped positions, where a null object removes the
// slot.
void T_StringSparseList::Exchange(int i, int j) {
    CheckIndex(i);
    CheckIndex(j);
    if (i == j) return;
    std::string a(Get(i)), b(Get(j));
    gridcontrol::CellObject* oa = GetObject(i);
    gridcontrol::CellObject* ob = GetObject(j);
    PutMany({{i, b}, {j, a}});
    PutObject(i, ob);
    PutObject(j, oa);
}

// The text and object are copied out first, since Delete removes both from the source; Insert then
// shifts up every position at or after to.
void T_StringSparseList::Move(int from, int to) {
    CheckIndex(from);
    CheckIndex(to);
    if (from == to) return;
    std::string text(Get(from));
    gridcontrol::CellObject* object = GetObject(from);
    PutObject(from, nullptr);
    Delete(from);
    Insert(to, text);
    if (object) PutObject(to, object);
}

// The block and any object array are freed; Recount then resets the count, sizes and mark.
void T_StringSparseList::Clear() {
    block_.reset();
    items_ = 0;
    sparse_ = 0;
    SetObjects(nullptr, 0);
    Recount();
}
