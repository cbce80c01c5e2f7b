#pragma once
// The texts and objects of one grid row. The texts lie back to back in one exactly sized allocation,
// after the end offset of each: a row costs little more than its text bytes. A row whose texts fill
// most of its positions keeps an offset per position, so that a text is found by its position alone;
// a row with few texts far apart keeps the position and end of each text only, so that empty cells take
// no memory wherever a text is written. Objects are rare and kept apart.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "gridcontrol/storage/cell_object.h"

class T_StringSparseList {
  public:
    // Hands out the storage of many lists from shared chunks, for rows filled one after the other as a
    // load does: one allocation per chunk instead of one per row. A chunk is freed when the pool and
    // every list that took storage from it have let go. Each piece handed out is followed by at least
    // kReadAhead bytes of the same chunk: the next pieces, or a reserve at the chunk's end.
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
        const int k = sparse_ ? Find(index) : (static_cast<uint32_t>(index) < items_ ? index : -1);
        if (k < 0) return {};
        const uint32_t begin = k ? Ends()[k - 1] : 0;
        return {Bytes() + begin, Ends()[k] - begin};
    }
    // The texts of every position back to back, position 0 first: for code that looks at all of a
    // row's bytes at once.
    std::string_view Texts() const { return {Bytes(), byteCount_}; }
    // Where the texts lie in Texts(): item k's text ends at ends[k] (and begins where item k-1's ends, item
    // 0's at 0). Item k is position k where the row keeps one offset per position (empty texts included,
    // up to the last text), position cols[k] where it keeps them sparse (then only texts are items).
    struct Items {
        const uint32_t* cols;  // none where item k is position k
        const uint32_t* ends;
        uint32_t count;
    };
    Items TextItems() const { return {sparse_ ? Cols() : nullptr, Ends(), items_}; }
    // Whether kReadAhead bytes past the end of Texts() may be read as well (what they hold means nothing),
    // so that a reader may copy texts near the end in whole steps: true for rows whose storage came from
    // a pool.
    static constexpr size_t kReadAhead = 32;
    bool ReadsAhead() const { return block_ && block_.get()[-1] != 0; }
    // A mark that code reading the texts may set, to remember what it found in them: every change of
    // the texts clears it, so a set mark speaks of the texts as they are. (Objects are no texts.)
    bool Marked() const { return marked_; }
    void SetMark() const { marked_ = 1; }
    gridcontrol::CellObject* GetObject(int index) const { return objectCount_ ? FindObject(index) : nullptr; }
    // An empty text at a position without object removes the position's item.
    void Put(int index, std::string_view text);
    // Several texts with one rebuild of the row; a later text for a position replaces an earlier one.
    void PutMany(const std::vector<std::pair<int, std::string_view>>& texts);
    // Fills an empty list without objects from n texts packed back to back in bytes: text k ends at
    // ends[k] and goes to position cols[k] (position k when cols is none). Positions ascend strictly;
    // those in between stay empty. The storage comes from the pool when one is given.
    void AssignPacked(const int* cols, const uint32_t* ends, size_t n, const char* bytes,
                      BlockPool* pool = nullptr);
    // Where a caller that fills a list itself writes: text k's end offset at ends[k], the texts back to
    // back at bytes.
    struct Room {
        uint32_t* ends;
        char* bytes;
    };
    // Makes an empty list without objects hold n texts (n > 0) at positions 0..n-1, the last of them not
    // empty, with storage from the pool; the caller then writes them into the room returned, so that
    // ends[n-1] is total. kReadAhead bytes past the texts may be written as well (what they get is lost).
    Room AssignRoom(size_t n, uint32_t total, BlockPool& pool);
    // Setting none on an item with empty text removes it; an object on an absent item creates one.
    void PutObject(int index, gridcontrol::CellObject* object);
    void Insert(int index, std::string_view text);
    void Delete(int index);
    void Exchange(int i, int j);
    void Move(int from, int to);
    void Clear();
    // Positions that hold an object, in index order.
    std::vector<std::pair<int, gridcontrol::CellObject*>> Objects() const;
    // Positions that hold a text or an object, in index order.
    std::vector<int> Positions() const;

  private:
    using Entry = std::pair<int, std::string_view>;  // a position and its non-empty text
    static void CheckIndex(int index);
    gridcontrol::CellObject* FindObject(int index) const;
    // The item of a position in a sparse row, -1 when it has none.
    int Find(int index) const;
    // A block holds the positions (sparse rows only), then the end offsets, then the bytes.
    const uint32_t* Cols() const { return block_.get(); }
    const uint32_t* Ends() const { return block_.get() + (sparse_ ? items_ : 0); }
    const char* Bytes() const { return reinterpret_cast<const char*>(Ends() + items_); }
    // A block is preceded by one word: 0 for a block of its own, else its distance in words from the
    // start of the pool chunk it lies in.
    struct BlockDeleter {
        void operator()(uint32_t* block) const;
    };
    using Block = std::unique_ptr<uint32_t[], BlockDeleter>;
    static Block Allocate(size_t words, BlockPool* pool);
    // Whether items for texts up to position last, n of them, are kept sparse.
    static bool KeptSparse(uint32_t last, size_t n) { return last >= 2 * n + 16; }
    // Rebuilds the block from the non-empty texts, positions ascending.
    void Rebuild(const std::vector<Entry>& entries);
    void Build(const std::vector<Entry>& entries, BlockPool* pool);
    // Put where the row keeps an offset per position and goes on doing so: the new block is the old one
    // with the text spliced in. False when the general way is needed.
    bool PutDense(uint32_t index, std::string_view text);
    // The list's texts as entries, in a buffer reused from call to call.
    std::vector<Entry>& Entries() const;
    // The count after the texts changed: past the last text or object.
    void Recount();

    using ObjectSlot = std::pair<int, gridcontrol::CellObject*>;
    ObjectSlot* ObjectsBegin() const { return objects_; }
    ObjectSlot* ObjectsEnd() const { return objects_ + objectCount_; }
    // Makes the n slots at from the list's objects; from may lie in the list's own slots.
    void SetObjects(const ObjectSlot* from, size_t n);

    uint32_t count_ = 0;
    uint32_t items_ : 31 = 0;  // offsets in the block: one per position, or one per text when sparse
    uint32_t sparse_ : 1 = 0;
    uint32_t objectCount_ : 31 = 0;
    mutable uint32_t marked_ : 1 = 0;
    uint32_t byteCount_ = 0;  // kept here, so that the sizes of many rows are read without their blocks
    Block block_;
    // objectCount_ slots, sorted by index: single_ for one object (a row's second line), an exactly sized
    // array of their own for more.
    ObjectSlot* objects_ = nullptr;
    ObjectSlot single_{};
};
