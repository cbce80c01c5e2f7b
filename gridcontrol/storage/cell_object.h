#pragma once
// Objects that code attaches to grid cells. The grid owns none of them except the string lists it
// creates for second lines.
#include <string>
#include <string_view>

namespace gridcontrol {

class StringList;

class CellObject {
  public:
    virtual ~CellObject() = default;
    // The object as a string list, none for any other object: cheaper than a cast where every row asks.
    virtual StringList* AsStringList() { return nullptr; }
};

// A string list attached to a cell; the grid keeps a row's second-line text in one. The text is kept
// byte for byte as it was set.
class StringList : public CellObject {
  public:
    StringList* AsStringList() override { return this; }
    const std::string& Text() const { return text_; }
    void SetText(std::string_view text) { text_.assign(text); }

    // Position in the registry of the grid that created the list; -1 for lists made by other code.
    int RegistrySlot = -1;

  private:
    std::string text_;
};

}  // namespace gridcontrol
