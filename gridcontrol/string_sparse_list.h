#pragma once
// The texts and objects of one grid row. Texts are stored in delimited form, each between double quotes
// and followed by a comma ("a","","b",), in one exactly sized allocation after an end offset per
// position: a row costs little more than its text bytes, and code that writes rows as delimited text can
// take a row whose texts need no quoting rules as it is. Positions past the last non-empty one take
// nothing. Objects are rare and kept apart.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gridcontrol/cell_object.h"

class T_StringSparseList {
  public:
    static constexpr uint32_t kFrame = 3;  // the quotes and the comma around each text
    // Readable bytes that follow the last text, so that a reader may copy in whole 32-byte steps.
    static constexpr size_t kSlack = 32;

    // Hands out the storage of many lists from shared chunks, for rows filled one after the other as a
    // load does: one allocation per chunk instead of one per row. A chunk is freed when the pool and
    // every list that took storage from it have let go.
    class BlockPool {
      public:
        BlockPool() = default;
        ~BlockPool();
        BlockPool(const BlockPool&) = delete;
        BlockPool& operator=(const BlockPool&) = delete;

      private:
        friend class T_StringSparseList;
        uint32_t* Take(size_t words);
        uint32_t* chunk_ = nullptr;  // word 0 counts the holders
        size_t used_ = 0, capacity_ = 0;
    };

    T_StringSparseList() = default;
    ~T_StringSparseList() { SetObjects(nullptr, 0); }
    T_StringSparseList(const T_StringSparseList&) = delete;
    T_StringSparseList& operator=(const T_StringSparseList&) = delete;

    // Highest position holding a text or an object, plus one.
    int Count() const { return static_cast<int>(count_); }
    std::string_view Get(int index) const {
        if (index < 0 || static_cast<uint32_t>(index) >= count_) return {};
        return {Bytes() + Begin(index), End(index) - Begin(index)};
    }
    // Every position's text in delimited form, position 0 first: three bytes more per position than the
    // texts. A quote inside a text is kept as it is, not doubled. kSlack readable bytes follow.
    std::string_view Delimited() const { return {Bytes(), ByteCount()}; }
    // A mark for code that checked the texts for what it needs: one meaning per program, kept by the one
    // piece of code that checks. Any change to the texts clears it.
    bool Verified() const { return verified_; }
    void SetVerified() const { verified_ = 1; }
    gridcontrol::CellObject* GetObject(int index) const { return objectCount_ ? FindObject(index) : nullptr; }
    // An empty text at a position without object removes the position's item.
    void Put(int index, std::string_view text);
    // Several texts at ascending positions, with one rebuild of the row.
    void PutMany(const std::vector<std::pair<int, std::string_view>>& texts);
    // Fills an empty list without objects from n texts packed back to back in bytes: text k ends at
    // ends[k] and goes to position cols[k]. Positions ascend strictly; those in between stay empty.
    // The storage comes from the pool when one is given.
    void AssignPacked(const int* cols, const uint32_t* ends, size_t n, const char* bytes,
                      BlockPool* pool = nullptr);
    // Fills an empty list without objects from texts of positions 0..n-1 already in delimited form:
    // position k's text, quotes and comma end at ends[k] in bytes. Empty texts after the last non-empty
    // one take no position. The bytes are taken as given; false, and nothing done, when the offsets
    // cannot be those of texts in that form.
    bool AssignDelimited(const char* bytes, const uint32_t* ends, size_t n, BlockPool* pool = nullptr);
    // For such offsets: the number of positions up to the last non-empty text, or kNotDelimited.
    static constexpr size_t kNotDelimited = SIZE_MAX;
    static size_t DelimitedPositions(const uint32_t* ends, size_t n);
    // Text k of texts in that form.
    static std::string_view DelimitedText(const char* bytes, const uint32_t* ends, size_t k) {
        const uint32_t begin = k ? ends[k - 1] : 0;
        return {bytes + begin + 1, ends[k] - begin - kFrame};
    }
    // Setting none on an item with empty text removes it; an object on an absent item creates one.
    void PutObject(int index, gridcontrol::CellObject* object);
    void Insert(int index, std::string_view text);
    void Delete(int index);
    void Exchange(int i, int j);
    void Move(int from, int to);
    void Clear();
    // Positions that hold an object, in index order.
    std::vector<std::pair<int, gridcontrol::CellObject*>> Objects() const;

  private:
    static void CheckIndex(int index);
    gridcontrol::CellObject* FindObject(int index) const;
    // Where position i's text begins and ends in the bytes; block_[i] is the end of its closing quote
    // and comma.
    uint32_t Begin(int i) const { return (i == 0 ? 0 : block_[i - 1]) + 1; }
    uint32_t End(int i) const { return block_[i] - 2; }
    uint32_t ByteCount() const { return byteCount_; }
    const char* Bytes() const { return reinterpret_cast<const char*>(block_.get()) + bytesAt_; }
    // A block is preceded by one word: 0 for a block of its own, else its distance in words from the
    // start of the pool chunk it lies in.
    struct BlockDeleter {
        void operator()(uint32_t* block) const;
    };
    using Block = std::unique_ptr<uint32_t[], BlockDeleter>;
    // A new block for count end offsets and the given number of bytes (plus the slack); the offsets are
    // its first words, bytesOut receives where the bytes go.
    static Block Allocate(uint32_t count, size_t bytes, char*& bytesOut, BlockPool* pool = nullptr);
    void Adopt(Block block, char* bytes, uint32_t count) {
        block_ = std::move(block);
        bytesAt_ = block_ ? static_cast<uint32_t>(bytes - reinterpret_cast<char*>(block_.get())) : 0;
        count_ = count;
        byteCount_ = count ? block_[count - 1] : 0;
        verified_ = 0;
    }
    // Rebuilds the buffers from a full list of texts (positions 0..texts.size()-1).
    void Rebuild(const std::vector<std::string_view>& texts);
    std::vector<std::string_view> Texts(size_t minSize) const;
    // Fills an empty list; false (and nothing done) when the positions do not ascend strictly.
    bool PutFresh(const std::vector<std::pair<int, std::string_view>>& texts);
    void Trim();

    using ObjectSlot = std::pair<int, gridcontrol::CellObject*>;
    ObjectSlot* ObjectsBegin() const { return objects_; }
    ObjectSlot* ObjectsEnd() const { return objects_ + objectCount_; }
    // Makes the n slots at from the list's objects; from may lie in the list's own slots.
    void SetObjects(const ObjectSlot* from, size_t n);

    uint32_t count_ = 0;
    uint32_t objectCount_ : 31 = 0;
    mutable uint32_t verified_ : 1 = 0;
    Block block_;             // the end offsets, then the bytes, then the slack
    uint32_t bytesAt_ = 0;    // where the bytes begin in block_
    uint32_t byteCount_ = 0;  // kept here, so that the sizes of many rows are read without their blocks
    // objectCount_ slots, sorted by index: single_ for one object (a row's second line), an exactly sized
    // array of their own for more.
    ObjectSlot* objects_ = nullptr;
    ObjectSlot single_{};
};
