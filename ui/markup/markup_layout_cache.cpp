/*
 * Keeps one layout and returns it untouched while the text and the key (rectangle, font, brush,
 * anchor colour) match the last call. A new text is tokenized again; a changed key alone reuses
 * the stored tokens and only lays them out again.
 */
#include "ui/markup/markup_layout_cache.h"

#include <QImage>
#include <QPainter>

namespace ui {

const MarkupLayout& MarkupLayoutCache::Get(const QString& text, const gui::Rect& rect, const gui::Font& font,
                                           gui::TColor brush, gui::TColor anchorColor) {
    const Key key{rect, font, brush, anchorColor};
    const bool sameText = key_ && text_ == text;
    if (sameText && *key_ == key) return layout_;
    // Tokens depend only on the text, so they are rebuilt only here.
    if (!sameText) {
        text_ = text;
        tokens_ = TokenizeMarkup(text);
    }
    // Laying out only measures text; the canvas needs a surface all the same.
    static QImage surface(1, 1, QImage::Format_RGB32);
    // Every call draws on the same 1x1 image; the painter ends when Get returns.
    QPainter painter(&surface);
    gui::Canvas canvas(painter);
    canvas.SetFont(font);
    canvas.SetBrushColor(brush);
    layout_ = LayOutMarkup(canvas, tokens_, rect, anchorColor);
    key_ = key;
    return layout_;
}

// Dropping the key makes the next Get tokenize and lay out from scratch, whatever its arguments.
void MarkupLayoutCache::Clear() {
    key_.reset();
    text_.clear();
    tokens_ = MarkupTokens{};
    layout_ = MarkupLayout{};
}

}  // namespace ui
