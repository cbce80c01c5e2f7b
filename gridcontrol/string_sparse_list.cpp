/*
 * Keeps one grid row's texts in a single block as end offsets followed by the texts in framed
 * form: each text stands between quotes and is followed by a comma, so every position, empty or
 * not, takes bytes. Most writes take every text as a view through Texts(), edit that vector and
 * pass it to Rebuild, which frames them into a new block, hands it over with Adopt and lets Trim
 * drop trailing empty positions. Put splices in one text, and PutFresh, AssignPacked and
 * AssignDelimited build a block straight from their input. Objects lie in a sorted slot array
 * beside the texts.
 */
#include "gridcontrol/string_sparse_list.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gridcontrol/grid_errors.h"
#include "platform/core/strings.h"

void T_StringSparseList::CheckIndex(int index) {
    if (index < 0) throw core::EListError(core::Format(gridcontrol::kListIndexError, index));
    if (index >= gridcontrol::kMaxListSize) gridcontrol::RaiseGridError(gridcontrol::kGridTooLarge);
}

gridcontrol::CellObject* T_StringSparseList::FindObject(int index) const {
    for (const ObjectSlot* p = ObjectsBegin(); p != ObjectsEnd(); ++p)
        if (p->first == index) return p->second;
    return nullptr;
}

std::vector<std::pair<int, gridcontrol::CellObject*>> T_StringSparseList::Objects() const {
    return {ObjectsBegin(), ObjectsEnd()};
}

// One view per position, then empty views up to minSize, so a caller may write or insert at an
// index up to minSize without resizing.
std::vector<std::string_view> T_StringSparseList::Texts(size_t minSize) const {
    std::vector<std::string_view> texts(std::max<size_t>(count_, minSize));
    for (uint32_t i = 0; i < count_; ++i) texts[i] = Get(static_cast<int>(i));
    return texts;
}

namespace {

constexpr size_t kChunkWords = size_t{1} << 14;  // 64 KiB

void ReleaseChunk(uint32_t* chunk) {
    if (--chunk[0] == 0) delete[] chunk;
}

}  // namespace

T_StringSparseList::BlockPool::~BlockPool() {
    if (chunk_) ReleaseChunk(chunk_);
}

// A new chunk starts when none is open or the piece plus the slack would not fit; the old chunk
// loses only the pool's hold and lives on while its blocks do.
uint32_t* T_StringSparseList::BlockPool::Take(size_t words) {
    // The blocks of a chunk lie back to back: the bytes after one block are readable as the next one's,
    // and a chunk ends with the slack for its last block.
    constexpr size_t kSlackWords = kSlack / sizeof(uint32_t);
    if (!chunk_ || used_ + words + kSlackWords > capacity_) {
        if (chunk_) ReleaseChunk(chunk_);
        capacity_ = std::max(kChunkWords, words + 1 + kSlackWords);
        chunk_ = new uint32_t[capacity_];
        chunk_[0] = 1;  // the pool's own hold
        used_ = 1;
    }
    uint32_t* head = chunk_ + used_;
    *head = static_cast<uint32_t>(used_);
    used_ += words;
    ++chunk_[0];
    return head;
}

// A head of 0 marks a block with an allocation of its own; any other head is a distance into a
// pool chunk, whose hold is dropped.
void T_StringSparseList::BlockDeleter::operator()(uint32_t* block) const {
    uint32_t* head = block - 1;
    if (*head == 0)
        delete[] head;
    else
        ReleaseChunk(head - *head);
}

// The byte size is checked first, since offsets are 32-bit. The words are the head, count offsets
// and the bytes rounded up: from a pool, count 3 and 10 bytes take 1 + 3 + 3 = 7 words. bytesOut
// points just past the offsets.
T_StringSparseList::Block T_StringSparseList::Allocate(uint32_t count, size_t bytes, char*& bytesOut,
                                                       BlockPool* pool) {
    if (bytes > UINT32_MAX) gridcontrol::RaiseGridError(gridcontrol::kGridTooLarge);
    // A block of its own carries its slack; one from a pool has the blocks after it, or the chunk's.
    const size_t slack = pool ? 0 : kSlack;
    const size_t words = 1 + count + (bytes + slack + sizeof(uint32_t) - 1) / sizeof(uint32_t);
    uint32_t* head;
    if (pool) {
        head = pool->Take(words);
    } else {
        head = new uint32_t[words];
        *head = 0;
    }
    Block block(head + 1);
    bytesOut = reinterpret_cast<char*>(block.get() + count);
    return block;
}

namespace {

// Writes a text in delimited form at p; returns the end.
char* PutFramed(char* p, std::string_view text) {
    *p++ = '"';
    // A zero-length copy is skipped, as an empty view's data may be null. "ab" comes out as quote,
    // a, b, quote, comma: 5 bytes.
    if (!text.empty()) std::memcpy(p, text.data(), text.size());
    p += text.size();
    *p++ = '"';
    *p++ = ',';
    return p;
}

}  // namespace

// Each position's offset is the end of its framed text, comma included: texts "a" and "" give 7
// bytes with offsets [4, 7]. The views are read in the copy loop, before Adopt takes the new
// block; Trim then drops position 1 unless an object lies there.
void T_StringSparseList::Rebuild(const std::vector<std::string_view>& texts) {
    size_t n = texts.size(), total = 0;
    for (auto t : texts) total += t.size() + kFrame;
    if (n == 0) {
        Adopt(nullptr, nullptr, 0);
        return;
    }
    char* bytes;
    auto block = Allocate(static_cast<uint32_t>(n), total, bytes);
    char* p = bytes;
    for (size_t i = 0; i < n; ++i) {
        p = PutFramed(p, texts[i]);
        block[i] = static_cast<uint32_t>(p - bytes);
    }
    Adopt(std::move(block), bytes, static_cast<uint32_t>(n));
    Trim();
}

// Drops trailing positions that hold neither text nor object.
void T_StringSparseList::Trim() {
    int lastObject = objectCount_ ? objects_[objectCount_ - 1].first : -1;
    // A position at or below the last object's index stays even when its text is empty. byteCount_
    // becomes the end of the last kept framed text.
    while (count_ > 0 && static_cast<int>(count_) - 1 > lastObject && Begin(count_ - 1) == End(count_ - 1))
        --count_;
    byteCount_ = count_ ? block_[count_ - 1] : 0;
    if (count_ == 0) Adopt(nullptr, nullptr, 0);
}

void T_StringSparseList::Put(int index, std::string_view text) {
    CheckIndex(index);
    const uint32_t i = static_cast<uint32_t>(index);
    // An empty text past the end, or a text equal to the one stored, changes nothing.
    if (i >= count_ && text.empty()) return;
    if (i < count_ && Get(index) == text) return;
    const uint32_t total = ByteCount();
    // One exactly sized block: the offsets, then the bytes before the text, the new text, the bytes
    // after it. A position past the end first gets the empty positions before it.
    const uint32_t newCount = std::max(count_, i + 1);
    const uint32_t added = newCount - count_;
    // Past the end, the empty positions before the new one are framed first: b is the byte after
    // its opening quote, behind added - 1 empty frames, and e equals b.
    const uint32_t b = i < count_ ? Begin(index) : total + kFrame * (added - 1) + 1;
    const uint32_t e = i < count_ ? End(index) : b;
    const size_t newTotal = size_t{total} + size_t{kFrame} * added - (e - b) + text.size();
    char* bytes;
    auto block = Allocate(newCount, newTotal, bytes);
    // Replacing copies the bytes before and after around the new text, and every offset from index
    // on shifts by the change in size: a 2-byte text replaced by a 5-byte one adds 3 to each.
    if (i < count_) {
        std::memcpy(bytes, Bytes(), b);
        if (!text.empty()) std::memcpy(bytes + b, text.data(), text.size());
        std::memcpy(bytes + b + text.size(), Bytes() + e, total - e);
        std::memcpy(block.get(), block_.get(), count_ * sizeof(uint32_t));
        const int64_t delta = static_cast<int64_t>(text.size()) - (e - b);
        for (uint32_t k = i; k < newCount; ++k) block[k] = static_cast<uint32_t>(block[k] + delta);
    } else {
        // Appending copies the old bytes and offsets whole, then frames each new position, empty
        // except the target.
        if (total) std::memcpy(bytes, Bytes(), total);
        if (count_) std::memcpy(block.get(), block_.get(), count_ * sizeof(uint32_t));
        char* p = bytes + total;
        for (uint32_t k = count_; k < newCount; ++k) {
            p = PutFramed(p, k == i ? text : std::string_view());
            block[k] = static_cast<uint32_t>(p - bytes);
        }
    }
    Adopt(std::move(block), bytes, newCount);
    Trim();
}

// A fresh list with texts in strictly ascending order goes through PutFresh. Otherwise every index
// is checked before anything changes; a later text for a position overwrites an earlier one, and
// Rebuild with Trim drops any empty tail.
void T_StringSparseList::PutMany(const std::vector<std::pair<int, std::string_view>>& texts) {
    if (texts.empty()) return;
    if (count_ == 0 && !objectCount_ && PutFresh(texts)) return;
    int highest = 0;
    for (auto& [i, t] : texts) {
        CheckIndex(i);
        if (!t.empty()) highest = std::max(highest, i);
    }
    auto all = Texts(static_cast<size_t>(highest) + 1);
    std::vector<std::string> copies;  // texts that point into our own buffer
    const char* own = count_ ? Bytes() : nullptr;
    for (auto& [i, t] : texts) {
        // highest covers every non-empty text, so a text beyond all.size() is empty and has no
        // position to fill.
        if (static_cast<size_t>(i) >= all.size()) continue;  // empty beyond the end
        bool inside = own && t.data() >= own && t.data() < own + ByteCount();
        // Room for every given text keeps emplace_back from reallocating, which would move short
        // strings' bytes and leave earlier views dangling.
        if (inside && copies.capacity() == 0) copies.reserve(texts.size());  // views must stay put
        all[i] = inside ? std::string_view(copies.emplace_back(t)) : t;
    }
    Rebuild(all);
}

// An empty list given texts at strictly ascending positions (as a row being loaded is) is built straight
// from them, without the list of every position that a general write goes through.
bool T_StringSparseList::PutFresh(const std::vector<std::pair<int, std::string_view>>& texts) {
    // All texts are checked before anything is allocated, so a false return or a thrown index
    // leaves the list empty; false sends input that does not ascend strictly the general way.
    int previous = -1, highest = -1;
    size_t total = 0;
    for (auto& [i, t] : texts) {
        CheckIndex(i);
        if (i <= previous) return false;
        previous = i;
        if (!t.empty()) {
            highest = i;
            total += t.size();
        }
    }
    if (highest < 0) return true;  // only empty texts: the list stays empty
    // Positions after the last non-empty text are not stored: texts at 1 and 3 give n 4, each
    // position framed.
    const uint32_t n = static_cast<uint32_t>(highest) + 1;
    char* bytes;
    auto block = Allocate(n, total + size_t{kFrame} * n, bytes);
    char* p = bytes;
    uint32_t k = 0;
    for (auto& [i, t] : texts) {
        if (i > highest) break;
        for (; k < static_cast<uint32_t>(i); ++k) {  // positions between the given ones
            p = PutFramed(p, {});
            block[k] = static_cast<uint32_t>(p - bytes);
        }
        p = PutFramed(p, t);
        block[k++] = static_cast<uint32_t>(p - bytes);
    }
    Adopt(std::move(block), bytes, n);
    return true;
}

// Empty positions between the columns get empty frames. With cols [1, 4] and ends [2, 2], the
// second text is empty, so last is 1 and count 2: position 0 an empty frame, position 1 the two
// bytes framed.
void T_StringSparseList::AssignPacked(const int* cols, const uint32_t* ends, size_t n, const char* bytes,
                                      BlockPool* pool) {
    // The last text that holds bytes decides the count; empty texts after it take no position.
    size_t last = n;
    while (last > 0 && ends[last - 1] == (last > 1 ? ends[last - 2] : 0)) --last;
    if (last == 0) return;
    CheckIndex(cols[last - 1]);
    const uint32_t count = static_cast<uint32_t>(cols[last - 1]) + 1;
    char* own;
    auto block = Allocate(count, ends[last - 1] + size_t{kFrame} * count, own, pool);
    char* p = own;
    uint32_t k = 0, begin = 0;
    for (size_t t = 0; t < last; ++t) {
        for (; k < static_cast<uint32_t>(cols[t]); ++k) {  // positions between the given ones
            p = PutFramed(p, {});
            block[k] = static_cast<uint32_t>(p - own);
        }
        p = PutFramed(p, {bytes + begin, ends[t] - begin});
        block[k++] = static_cast<uint32_t>(p - own);
        begin = ends[t];
    }
    Adopt(std::move(block), own, count);
}

// Judges from the offsets alone whether packed texts are already framed: every text must be at
// least kFrame bytes long, and the bytes themselves are not read. Returns the number of positions
// up to the last text longer than kFrame, or kNotDelimited.
size_t T_StringSparseList::DelimitedPositions(const uint32_t* ends, size_t n) {
    size_t last = 0, k = 0;
    uint32_t begin = 0;
    bool framed = true;
#if defined(__SSE2__)
    // Four texts a step: each text's length with its frame, from its end and the end before it. With
    // every offset below 2^31 (checked), a length from offsets going back is negative and compares as
    // short.
    const __m128i frame = _mm_set1_epi32(static_cast<int>(kFrame) - 1), empty = _mm_set1_epi32(kFrame);
    __m128i before = _mm_setzero_si128();
    for (; k + 4 <= n; k += 4) {
        const __m128i end = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ends + k));
        // Lane i of start holds the end of text k + i - 1, with lane 0 taken from the last lane of
        // the step before.
        const __m128i start = _mm_or_si128(_mm_slli_si128(end, 4), _mm_srli_si128(before, 12));
        const __m128i length = _mm_sub_epi32(end, start);
        // A sign bit on any end, an offset of 2^31 or more, clears framed.
        framed &= _mm_movemask_ps(_mm_castsi128_ps(end)) == 0;
        framed &= _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(length, frame))) == 0xF;
        // filled marks the texts of this step longer than kFrame, and its highest bit is the last
        // of them: for 0b0101, countl_zero is 29, minus 28 is 1, so last = k + 3.
        if (const int filled = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(length, empty))))
            last = k + 4 - static_cast<size_t>(std::countl_zero(static_cast<unsigned>(filled)) - 28);
        before = end;
    }
    // The scalar loop goes on from the last end the vector steps read.
    if (k) begin = ends[k - 1];
#endif
    // Mostly short texts, empty or not at random: the tests are gathered instead of branched on.
    for (; k < n; ++k) {
        const uint32_t end = ends[k];
        framed &= end >= begin + kFrame;
        last = end > begin + kFrame ? k + 1 : last;
        begin = end;
    }
    return framed ? last : kNotDelimited;
}

// When the offsets pass DelimitedPositions, the bytes and offsets up to the last position with
// content are copied as they are. A false return leaves the list unchanged so the caller can go
// another way.
bool T_StringSparseList::AssignDelimited(const char* bytes, const uint32_t* ends, size_t n, BlockPool* pool) {
    const size_t last = DelimitedPositions(ends, n);
    if (last == kNotDelimited) return false;
    if (last == 0) return true;
    CheckIndex(static_cast<int>(last - 1));
    const uint32_t total = ends[last - 1];
    char* own;
    auto block = Allocate(static_cast<uint32_t>(last), total, own, pool);
    std::memcpy(own, bytes, total);
    std::memcpy(block.get(), ends, last * sizeof(uint32_t));
    Adopt(std::move(block), own, static_cast<uint32_t>(last));
    return true;
}

// Shrinking the same array to more than one slot keeps it; otherwise the new storage is filled
// before the old array is freed, since from may point into it.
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
        ObjectSlot* slots = new ObjectSlot[n];
        std::copy(from, from + n, slots);
        objects_ = slots;
    }
    objectCount_ = static_cast<uint32_t>(n);
    delete[] own;
}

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
        std::vector<ObjectSlot> slots(begin, end);
        slots.insert(slots.begin() + (it - begin), {index, object});
        SetObjects(slots.data(), slots.size());
    } else if (found) {
        std::copy(it + 1, end, it);
        SetObjects(begin, objectCount_ - 1);
    }
    // An object at or past the count extends the row: the texts are rebuilt with empty frames up
    // to index so that count_ reaches it. Otherwise a removal may leave trailing empty positions,
    // which Trim drops.
    if (object && static_cast<uint32_t>(index) >= count_) {
        Rebuild(Texts(static_cast<size_t>(index) + 1));
    } else {
        Trim();
    }
}

void T_StringSparseList::Insert(int index, std::string_view text) {
    CheckIndex(index);
    // The text is copied, since it may lie in this list's block. Texts is padded to index so that
    // inserting there is valid: index 5 on a row of 2 positions gives 6.
    std::string keep(text);
    auto texts = Texts(static_cast<size_t>(index));
    texts.insert(texts.begin() + index, keep);
    for (ObjectSlot* p = ObjectsBegin(); p != ObjectsEnd(); ++p)
        if (p->first >= index) ++p->first;
    Rebuild(texts);
}

void T_StringSparseList::Delete(int index) {
    if (index < 0 || static_cast<uint32_t>(index) >= count_) return;
    // The index is below count_, so the erase is within the vector; texts and objects above it
    // move down one.
    auto texts = Texts(0);
    texts.erase(texts.begin() + index);
    if (objectCount_) {
        const ObjectSlot* end =
            std::remove_if(ObjectsBegin(), ObjectsEnd(), [&](auto& p) { return p.first == index; });
        objectCount_ = static_cast<uint32_t>(end - ObjectsBegin());
        for (ObjectSlot* p = ObjectsBegin(); p != ObjectsEnd(); ++p)
            if (p->first > index) --p->first;
        SetObjects(ObjectsBegin(), objectCount_);
    }
    Rebuild(texts);
}

void T_StringSparseList::Exchange(int i, int j) {
    CheckIndex(i);
    CheckIndex(j);
    if (i == j) return;
    std::string a(Get(i)), b(Get(j));
    gridcontrol::CellObject* oa = GetObject(i);
    gridcontrol::CellObject* ob = GetObject(j);
    // The vector is padded to the larger index, and the swapped texts are strings that outlive the
    // views until Rebuild has copied them.
    auto texts = Texts(static_cast<size_t>(std::max(i, j)) + 1);
    texts[i] = b;
    texts[j] = a;
    Rebuild(texts);
    PutObject(i, ob);
    PutObject(j, oa);
}

void T_StringSparseList::Move(int from, int to) {
    CheckIndex(from);
    CheckIndex(to);
    if (from == to) return;
    // The text and object are copied out before Delete removes them from the source position.
    std::string text(Get(from));
    gridcontrol::CellObject* object = GetObject(from);
    PutObject(from, nullptr);
    Delete(from);
    Insert(to, text);
    if (object) PutObject(to, object);
}

void T_StringSparseList::Clear() {
    // Drops the texts, then frees any object array.
    Adopt(nullptr, nullptr, 0);
    SetObjects(nullptr, 0);
}
