/*
 * Lays out directive text in two passes, then draws or only measures it. `Layouter` replays the
 * parsed steps and records each text or image as an `Item` on a `Line`. Each item holds a copy of
 * the font and colour current at that point, an x from the line start and a vertical offset. With
 * every line's width and height known, `DrawDirectiveText` aligns each line inside the clipped
 * rectangle and `DrawLine` paints its items.
 */
#include "gridcontrol/popups/directive_text_draw.h"

#include <QFontMetrics>
#include <QPainter>

#include "gridcontrol/popups/directive_text.h"
#include "platform/gui/color.h"

namespace gridcontrol {

namespace {

// A colour given by name ("red", "#ff0000") or by number (0x00BBGGRR); invalid when it cannot be read.
QColor ReadColor(const QString& text) {
    bool ok = false;
    // A "0x" prefix is read as hex and anything else as decimal. Text that is not a number, such
    // as "#ff0000" or "red", goes to `QColor::fromString`.
    const qlonglong n = text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)
                            ? text.mid(2).toLongLong(&ok, 16)
                            : text.toLongLong(&ok);
    if (ok) return gui::ToQColor(static_cast<gui::TColor>(n));
    return QColor::fromString(text);
}

// One line's items, laid out before drawing so that alignment and the line height are known.
struct Item {
    // Copies of the font and colour, so later directives do not change items already laid out.
    QFont font;
    QColor color;
    QString text;
    QPixmap image;
    QColor rule;
    // `x` counts from the line's left edge, and `dy` is the vertical pen offset from the "/o" h
    // and H directives.
    int x = 0, width = 0, dy = 0;
};

struct Line {
    std::vector<Item> items;
    int width = 0, height = 0;
};

class Layouter {
  public:
    explicit Layouter(const DirectiveTextStyle& style)
        : style_(style), font_(style.font), color_(style.color) {
        // Opens the first line, so `lines_` is never empty and `back()` is always valid.
        NewLine();
    }

    void Run(const std::vector<DirectiveStep>& steps) {
        for (const DirectiveStep& step : steps) Take(step);
    }
    std::vector<Line>& Lines() { return lines_; }

  private:
    void NewLine() {
        lines_.emplace_back();
        x_ = 0;
        dy_ = 0;
        // Every line, even an empty one, starts as tall as "Wg" in the current font; "/#/#"
        // therefore gives three lines of that height.
        Grow(QFontMetrics(font_).size(0, QStringLiteral("Wg")).height());
    }
    // A line's height only grows.
    void Grow(int height) { lines_.back().height = std::max(lines_.back().height, height); }
    void Add(Item item) {
        // `dy_` stays in force for the rest of the line and resets only at `NewLine`.
        item.x = x_;
        item.dy = dy_;
        x_ += item.width;
        // Keeps the maximum because a "W" offset can move `x_` back before a later item.
        lines_.back().width = std::max(lines_.back().width, x_);
        lines_.back().items.push_back(std::move(item));
    }

    void Take(const DirectiveStep& s) {
        switch (s.kind) {
            case DirectiveStep::Text: {
                Grow(QFontMetrics(font_).size(0, QStringLiteral("Wg")).height());
                // Positional fields: font, colour, text, no image, no rule, x 0 and the text
                // advance as width; `Add` fills in x.
                return Add({font_, color_, s.text, {}, {}, 0, QFontMetrics(font_).horizontalAdvance(s.text)});
            }
            case DirectiveStep::LineBreak:
                return NewLine();
            case DirectiveStep::Bold:
                return font_.setBold(s.on);
            case DirectiveStep::Italic:
                return font_.setItalic(s.on);
            case DirectiveStep::Underline:
                return font_.setUnderline(s.on);
            case DirectiveStep::StrikeOut:
                return font_.setStrikeOut(s.on);
            case DirectiveStep::FontSize:
                return Size(s.param);
            case DirectiveStep::Color: {
                QColor c = ReadColor(s.param);
                // An unreadable colour keeps the current one.
                if (c.isValid()) color_ = c;
                return;
            }
            case DirectiveStep::FontName:
                return font_.setFamily(s.param.isEmpty() ? style_.font.family() : s.param);
            case DirectiveStep::Rule: {
                Item rule;
                rule.rule = ReadColor(s.param);
                // Bypasses `Add`, so a rule takes no width and leaves `x_` as it is.
                if (rule.rule.isValid()) lines_.back().items.push_back(rule);
                return;
            }
            case DirectiveStep::Offset:
                return Offset(s);
            case DirectiveStep::Image:
                return Image(s);
        }
    }

    void Size(const QString& param) {
        bool ok = false;
        const int n = param.toInt(&ok);
        if (!ok) return;
        // `pointSize` is -1 for a font set in pixels, and 8 is used as the base then.
        const int base = style_.font.pointSize() > 0 ? style_.font.pointSize() : 8;
        // For example, with current size 10, "+2" gives 12, "-1" gives 9, "0" gives the base size
        // and "14" gives 14. The result is clamped to 1..200.
        int size = param.startsWith(u'+') || param.startsWith(u'-') ? font_.pointSize() + n
                   : n == 0                                         ? base
                                                                    : n;
        font_.setPointSize(std::clamp(size, 1, 200));
    }

    void Offset(const DirectiveStep& s) {
        bool ok = false;
        int n = s.param.toInt(&ok);
        const bool horizontal = s.letter == u'w' || s.letter == u'W';
        if (!ok) {
            // A non-numeric parameter is measured: "/ow{MMM}" advances by the width of "MMM".
            QSize size = QFontMetrics(font_).size(0, s.param);
            n = horizontal ? size.width() : size.height();
        }
        n = std::clamp(n, -10000, 10000);
        // Lowercase letters move right or down, and uppercase letters move left or up.
        if (s.letter == u'w') x_ += n;
        if (s.letter == u'W') x_ -= n;
        if (s.letter == u'h') dy_ += n;
        if (s.letter == u'H') dy_ -= n;
    }

    void Image(const DirectiveStep& s) {
        QPixmap image = style_.image ? style_.image(s.param) : QPixmap();
        if (image.isNull()) return;  // a missing image leaves its place empty
        // Only "p" images raise the line height; other images may extend past the line.
        if (s.letter == u'p') Grow(image.height());
        Item item{font_, color_, {}, image, {}, 0, image.width()};
        Add(std::move(item));
    }

    const DirectiveTextStyle& style_;
    QFont font_;
    QColor color_;
    int x_ = 0, dy_ = 0;
    std::vector<Line> lines_;
};

void DrawLine(QPainter& p, const Line& line, int left, int top, const QRect& rect) {
    for (const Item& item : line.items) {
        if (item.rule.isValid()) {
            p.setPen(item.rule);
            // A rule spans the whole rectangle at the line's top, whatever the line's alignment.
            p.drawLine(rect.left(), top, rect.right(), top);
        } else if (!item.image.isNull()) {
            QRect r(left + item.x, top + item.dy, item.image.width(), item.image.height());
            // An image that is not wholly inside the rectangle is skipped, not cut off.
            if (rect.contains(r)) p.drawPixmap(r.topLeft(), item.image);
        } else {
            p.setFont(item.font);
            p.setPen(item.color);
            // The box is one pixel wider than the advance and as tall as the line, so text from a
            // smaller font is centred vertically in a taller line.
            p.drawText(QRect(left + item.x, top + item.dy, item.width + 1, line.height),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, item.text);
        }
    }
}

}  // namespace

QSize DrawDirectiveText(QPainter* painter, const QRect& rect, const QString& text,
                        const DirectiveTextStyle& style) {
    Layouter layouter(style);
    layouter.Run(ParseDirectiveText(text));
    const std::vector<Line>& lines = layouter.Lines();
    QSize used(0, 0);
    for (const Line& line : lines)
        used = QSize(std::max(used.width(), line.width), used.height() + line.height);
    if (!painter) return used;
    painter->save();
    // `save` and `restore` undo the clip, font and pen changes for the caller.
    painter->setClipRect(rect);
    int top = rect.top();
    // For example, a rectangle 100 high holding 40 pixels of text starts 30 lower; taller text
    // gives a negative shift.
    if (style.alignment & Qt::AlignVCenter) top += (rect.height() - used.height()) / 2;
    if (style.alignment & Qt::AlignBottom) top += rect.height() - used.height();
    for (const Line& line : lines) {
        int left = rect.left();
        // For example, with left 0 and width 200 (right 199), a 50-wide line starts at 150.
        if (style.alignment & Qt::AlignRight) left = rect.right() + 1 - line.width;
        // With the same numbers, centring adds (200-50)/2 = 75 to the left edge.
        if (style.alignment & Qt::AlignHCenter) left += (rect.width() - line.width) / 2;
        DrawLine(*painter, line, left, top, rect);
        top += line.height;
    }
    painter->restore();
    return used;
}

}  // namespace gridcontrol
