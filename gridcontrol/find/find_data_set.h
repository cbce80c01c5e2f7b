#pragma once
// The data set a find bar searches: a cursor over records with bookmarks, a record count, linked controls
// that can be switched off while the cursor races through the records, and an after-scroll event.
//
// MemoryDataSet is the plain in-memory one: a list of record texts. The order grid offers its rows
// through the same interface (grid/order_row_data_set.h).
#include <QString>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

namespace gridcontrol {

// A bookmark could not be reached (its record is gone).
class EBookmarkError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

class FindDataSet {
  public:
    using Bookmark = std::int64_t;

    virtual ~FindDataSet() = default;

    virtual bool Active() const = 0;
    virtual int RecordCount() const = 0;
    virtual void First() = 0;
    virtual void Next() = 0;
    // True when the cursor went past the last record (or there are none).
    virtual bool Eof() const = 0;
    virtual Bookmark GetBookmark() const = 0;
    // Raises EBookmarkError when the bookmark names no record.
    virtual void GotoBookmark(Bookmark bookmark) = 0;

    // Switching the controls off nests: they follow the cursor again after as many EnableControls.
    virtual void DisableControls() = 0;
    virtual void EnableControls() = 0;
    virtual bool ControlsDisabled() const = 0;

    std::function<void()> AfterScroll;
};

class MemoryDataSet : public FindDataSet {
  public:
    explicit MemoryDataSet(std::vector<QString> records = {});

    bool Active() const override { return active_; }
    void SetActive(bool active) { active_ = active; }
    int RecordCount() const override { return static_cast<int>(records_.size()); }
    void First() override { MoveTo(0); }
    void Next() override;
    bool Eof() const override { return current_ >= RecordCount(); }
    Bookmark GetBookmark() const override { return current_; }
    void GotoBookmark(Bookmark bookmark) override;
    void DisableControls() override { ++disabled_; }
    void EnableControls() override;
    bool ControlsDisabled() const override { return disabled_ > 0; }

    // The current record's index (RecordCount() past the end) and text (empty past the end).
    int RecNo() const { return current_; }
    QString CurrentText() const;
    void MoveTo(int index);
    // How often the cursor moved while the controls followed it: what a linked grid would have repainted.
    int VisibleMoves() const { return visibleMoves_; }

  private:
    std::vector<QString> records_;
    bool active_ = true;
    int current_ = 0;
    int disabled_ = 0;
    int visibleMoves_ = 0;
};

}  // namespace gridcontrol
