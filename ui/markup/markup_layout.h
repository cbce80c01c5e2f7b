#pragma once
// The second layer of the mini-HTML renderer: a text laid out in a rectangle. The result holds what is
// painted, in painting order (text runs with their boxes and looks, filled bands, rules, bullets, icons),
// the boxes in which anchors are hit, and the line boxes. Painting and hit-testing read it; neither lays
// out again, so a label lays a text out once per text, font and size (MarkupLayoutCache).
#include <QIcon>
#include <QString>
#include <variant>
#include <vector>

#include "platform/gui/canvas.h"
#include "ui/markup/markup_tokens.h"

namespace ui {

// A piece of text of one look, drawn bottom-aligned in its box (which runs to the rectangle's right).
struct MarkupTextRun {
    QString text;
    gui::Rect box;
    int textRight = 0;   // where the text ends
    int zigzagBase = 0;  // base line of the error underline
    gui::Font font;
    gui::TColor background = gui::clNone;
    bool shadow = false;
    bool errorUnderline = false;
};
struct MarkupFill {
    gui::Rect box;
    gui::TColor colour = gui::clNone;
};
struct MarkupBullet {
    QString text;
    gui::Rect box;
    gui::Font font;
};
struct MarkupIcon {
    QIcon icon;
    gui::Rect box;
};
using MarkupPaintItem = std::variant<MarkupTextRun, MarkupFill, MarkupBullet, MarkupIcon>;

// Where a point hits an anchor. A text box counts its left and right edges and excludes its top and
// bottom; an image box excludes all four edges.
struct MarkupAnchorBox {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool image = false;
    int number = 0;  // 1, 2, ... in text order (text boxes)
    QString href;
    bool Contains(int x, int y) const;
};

struct MarkupLine {
    int left = 0;  // aligned start of the line's text
    int top = 0;
    int width = 0;   // trailing space excluded
    int height = 0;  // with the sub- and superscript extras
};

struct MarkupLayout {
    gui::Rect rect;  // the layout rectangle (painting is clipped to it)
    std::vector<MarkupPaintItem> items;
    std::vector<MarkupAnchorBox> anchors;
    std::vector<MarkupLine> lines;
    int textWidth = 0;   // widest line, trailing spaces excluded
    int textHeight = 0;  // sum of the line heights; "gh" height for an empty text
};

// Lays the text out in `rect`, starting from the canvas's font and brush colour (the canvas is used to
// measure and is left as it was found). Anchors take `anchorColor`.
MarkupLayout LayOutMarkup(gui::Canvas& canvas, const MarkupTokens& tokens, const gui::Rect& rect,
                          gui::TColor anchorColor);

}  // namespace ui
