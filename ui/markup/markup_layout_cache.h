#pragma once
// The layout of one text kept for as long as its text, rectangle, starting font and colours stay: a
// label lays its text out once and paints and hit-tests the same layout until one of them changes.
#include <optional>

#include "ui/markup/markup_layout.h"

namespace ui {

class MarkupLayoutCache {
  public:
    // The layout of `text` in `rect` starting from `font` and the background colour `brush` (what the
    // canvas holds when painting starts); laid out anew only when one of them changed since the last call.
    const MarkupLayout& Get(const QString& text, const gui::Rect& rect, const gui::Font& font,
                            gui::TColor brush, gui::TColor anchorColor);
    void Clear();

  private:
    struct Key {
        gui::Rect rect;
        gui::Font font;
        gui::TColor brush = gui::clNone;
        gui::TColor anchorColor = gui::clNone;
        bool operator==(const Key&) const = default;
    };
    QString text_;
    MarkupTokens tokens_;
    std::optional<Key> key_;
    MarkupLayout layout_;
};

}  // namespace ui
