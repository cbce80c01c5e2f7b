/*
 * Lays a tokenized markup text out into lines within a rectangle and records what to paint and
 * where anchors lie. LayoutBuilder::Run takes the tokens line by line: MeasureLine walks from the
 * next token with the current State to find how many fit, then AddLine resets the state to the
 * snapshot taken at the line's start and walks the same tokens again to place text runs, fills,
 * bullets and icons at the aligned position. Each tag is dispatched on its first one or two
 * letters and changes State; the canvas font changed while measuring is restored at the end.
 */
#include "ui/markup/markup_layout.h"

#include <QAbstractFileIconProvider>
#include <QFileIconProvider>
#include <QFileInfo>
#include <algorithm>

namespace ui {

namespace {

using gui::clNone;
using gui::Rect;
using gui::TColor;

// Pixels of indentation per list nesting level.
constexpr int kListIndent = 12;

enum class Align { Left, Right, Center };
enum class Pass { Measure, Place };
enum class TagEffect { None, EndsLine, DoesNotFit };

// Everything a tag can change; recorded at the start of a line so that the placing pass replays the
// line from the same state the measuring pass started with.
struct State {
    gui::Font font;
    TColor background = clNone;
    TColor fontBackground = clNone;  // restored by the font end tag
    TColor paraSaved = clNone;       // restored by the paragraph end tag
    TColor paraBand = clNone;        // band colour while the paragraph background is on
    // Font colour and background saved by <HI>, restored by its end tag.
    TColor hiSavedColor = 0;
    TColor hiSavedBackground = clNone;
    bool inAnchor = false;
    QString href;
    int anchorCount = 0;
    int imageCount = 0;
    int listLevel = 0;
    Align align = Align::Left;
    int indent = 0;
    bool shadow = false;
    bool errorUnderline = false;
    bool hidden = false;
    bool sub = false;
    bool sup = false;
    bool paraBackground = false;
};

struct Line {
    int x = 0;  // running position, from the line's left edge
    int height = 0;
    // Extra room below and above the line: a quarter of the tallest sub or sup chunk's height.
    int subExtra = 0;
    int supExtra = 0;
    // How far an ALIGN=TOP or MIDDLE image raises the line's text.
    int imageOffset = 0;
    // Width of one space when the last chunk ended in a space; excluded from the line's width.
    int trailing = 0;
    size_t consumed = 0;  // tokens
    QChar lastVisible;    // last character placed: words split by tags are never broken
    // Set by the first list item; a second one ends the line before it.
    bool listItem = false;
    bool ended = false;
};

// Where the placing pass puts the line that the measuring pass laid out.
struct LinePlacement {
    int left = 0;
    int top = 0;
    Line metrics;
    // Example: top 0, height 16, subExtra 4 and supExtra 0 give a bottom of 20.
    int Bottom() const { return top + metrics.height + metrics.subExtra + metrics.supExtra; }
};

// The text between the first two double quotes at or after `from`; empty without them.
QString QuotedAfter(QStringView s, qsizetype from) {
    // Example: from 0 in <A HREF="x.htm"> gives x.htm; a negative start gives an empty string.
    if (from < 0) return {};
    qsizetype q1 = s.indexOf(u'"', from);
    if (q1 < 0) return {};
    qsizetype q2 = s.indexOf(u'"', q1 + 1);
    if (q2 < 0) return {};
    return s.mid(q1 + 1, q2 - q1 - 1).toString();
}

QString AttributeValue(const QString& attrs, const QString& name) {
    // A case-sensitive search for the first occurrence, so callers pass upper-cased attributes.
    qsizetype at = attrs.indexOf(name);
    return at < 0 ? QString() : QuotedAfter(attrs, at + name.size());
}

int LeadingNumber(const QString& s, qsizetype from = 0) {
    long long n = 0;
    // ASCII digits only; stops once past 100000, so 1234567 reads as 123456 and cannot overflow. A
    // string not starting with a digit gives 0.
    for (qsizetype i = from; i < s.size() && s[i].isDigit() && s[i].unicode() < 128; ++i) {
        n = n * 10 + (s[i].unicode() - u'0');
        if (n > 100000) break;
    }
    return static_cast<int>(n);
}

int FontSizeFromAttrs(const QString& attrs) {
    qsizetype at = attrs.indexOf(QStringLiteral("SIZE"));
    qsizetype eq = attrs.indexOf(u'=', at + 4);
    if (eq < 0) return -1;
    qsizetype i = eq + 1;
    if (i < attrs.size() && attrs[i] == u'"') ++i;
    int n = LeadingNumber(attrs, i);
    static const int kSizes[] = {8, 10, 12, 14, 16};
    // Sizes 1 to 5 map to points, so SIZE=3 gives 12; any other number is taken as points, so
    // SIZE=20 gives 20.
    return (n >= 1 && n <= 5) ? kSizes[n - 1] : n;
}

// The upper-cased attributes of a tag: what follows its name.
QString UpperAttributes(const QString& upper) {
    const qsizetype nameEnd = upper.indexOf(u' ');
    // The result keeps the leading space; a tag without a space gives an empty string.
    return nameEnd < 0 ? QString() : upper.mid(nameEnd);
}

QIcon ShellIcon(const QString& name) {
    QFileIconProvider provider;
    bool numeric = false;
    name.toInt(&numeric);
    // Numeric or empty names, and paths that do not exist, get the generic file icon.
    if (numeric || name.isEmpty()) return provider.icon(QAbstractFileIconProvider::File);
    QFileInfo info(name);
    if (info.exists()) return provider.icon(info);
    return provider.icon(QAbstractFileIconProvider::File);
}

// Lays a text out line by line. Each line is walked twice: measuring decides what fits and where the
// line ends; placing replays exactly those pieces at the aligned position and records what is painted
// and where anchors are.
class LayoutBuilder {
  public:
    LayoutBuilder(gui::Canvas& canvas, const MarkupTokens& tokens, const Rect& rect, TColor anchorColor)
        : canvas_(canvas), tokens_(tokens), rect_(rect), anchorColor_(anchorColor) {
        // The entry font and brush are what closing tags and <BL> return to.
        entryFont_ = canvas.GetFont();
        entryBrush_ = canvas.BrushColor();
        state_.font = entryFont_;
    }

    MarkupLayout Run() {
        out_.rect = rect_;
        const size_t count = tokens_.tokens.size();
        size_t next = 0;
        // With droppedTail set, the loop ends only once a line reaches the last token without a
        // tag ending it, so a text whose last line ends at a tag gets one more, empty line.
        bool tailDone = !tokens_.droppedTail;
        int top = rect_.top;
        while (next < count || !tailDone) {
            Line measured = MeasureLine(next);
            if (next + measured.consumed == count && !measured.ended) tailDone = true;
            AddLine(next, measured, top);
            next += measured.consumed;
            const int nextTop = top + out_.lines.back().height;
            if (nextTop + measured.height > rect_.bottom) break;
            top = nextTop;
        }
        // An empty text still measures one line of the entry font.
        if (out_.textHeight == 0) {
            UseFont(entryFont_);
            out_.textHeight = GhHeight();
        }
        canvas_.SetFont(entryFont_);
        return std::move(out_);
    }

  private:
    Line MeasureLine(size_t from) {
        // Sub and sup never carry over to the next line; the snapshot is what the placing pass
        // starts from.
        state_.sub = state_.sup = false;
        lineStart_ = state_;
        Line line;
        UseFont(state_.font);
        // Every line is at least one gh line of its starting font tall.
        line.height = GhHeight();
        measured_.clear();
        Walk(from, tokens_.tokens.size(), Pass::Measure, line, nullptr);
        // Never stall on a piece that cannot be placed.
        if (line.consumed == 0 && from < tokens_.tokens.size()) line.consumed = 1;
        return line;
    }

    void AddLine(size_t from, const Line& measured, int top) {
        // After measuring, state_ holds the end-of-line state, so an ALIGN met anywhere in the
        // line aligns the whole line. Example: 40 pixels of chunks ending in a 4-pixel space give
        // a width of 36.
        const int width = measured.x - measured.trailing;
        LinePlacement place{AlignedLeft(width), top, measured};
        PlaceLine(from, from + measured.consumed, place);
        out_.textWidth = std::max(out_.textWidth, width);
        const int height = place.Bottom() - top;
        out_.textHeight += height;
        out_.lines.push_back({place.left, top, width, height});
    }

    void PlaceLine(size_t from, size_t to, const LinePlacement& place) {
        // Replays from the line-start snapshot; after placing, state_ again equals the end-of-line
        // state the next line starts from.
        state_ = lineStart_;
        replayed_ = 0;
        // A paragraph background carried in from an earlier line fills its band before any text.
        if (state_.paraBackground) FillBand(place);
        Line line;
        Walk(from, to, Pass::Place, line, &place);
        // The line's last run is never merged with the next line's.
        Flush();
    }

    int AlignedLeft(int width) const {
        // Example: left 0, right 200, width 100: right alignment gives 100, centring gives 1 + 49
        // = 50; the paragraph indent is added after.
        const int defaultLeft = rect_.left + 1;
        int left = defaultLeft;
        if (state_.align == Align::Right) {
            left = std::max(defaultLeft, rect_.right - width);
        } else if (state_.align == Align::Center) {
            int spare = (rect_.right - defaultLeft) - width;
            if (spare > 0) left = defaultLeft + spare / 2;
        }
        return left + state_.indent;
    }

    void UseFont(const gui::Font& font) {
        if (!(canvas_.GetFont() == font)) canvas_.SetFont(font);
    }

    // Every piece of text is one line in its box, with the font's external leading.
    QSize TextSize(QStringView s) const { return {canvas_.MeasureText(s), GhHeight()}; }
    // Height of a line of "gh" in the current font.
    int GhHeight() const { return canvas_.LineHeight(true); }

    void Walk(size_t from, size_t to, Pass pass, Line& line, const LinePlacement* place) {
        size_t i = from;
        while (i < to && !line.ended) {
            const MarkupToken& t = tokens_.tokens[i];
            if (t.kind == MarkupToken::Kind::Text) {
                // Hidden text is consumed unmeasured, while tags inside it still apply.
                if (!state_.hidden && !PlaceChunk(tokens_.Text(t), pass, line, place)) break;
                ++i;
                continue;
            }
            const TagEffect effect = Tag(tokens_.Text(t), pass, line, place);
            // A tag that does not fit stays unconsumed and starts the next line; a line-ending tag
            // such as <BR> is consumed.
            if (effect == TagEffect::DoesNotFit) {
                line.ended = true;
                break;
            }
            ++i;
            if (effect == TagEffect::EndsLine) line.ended = true;
        }
        line.consumed = i - from;
    }

    bool PlaceChunk(QStringView chunk, Pass pass, Line& line, const LinePlacement* place) {
        UseFont(state_.font);
        // The placing pass replays the sizes the measuring pass found for the same chunks.
        QSize size;
        // Sizes are replayed in order; measuring again only happens if placing meets more chunks
        // than were measured.
        if (pass == Pass::Measure || replayed_ >= measured_.size()) {
            size = TextSize(chunk);
            if (pass == Pass::Measure) measured_.push_back(size);
        } else {
            size = measured_[replayed_++];
        }
        line.height = std::max(line.height, size.height());
        // Example: a 16-pixel sub chunk reserves 4 pixels below the line.
        if (state_.sub) line.subExtra = std::max(line.subExtra, size.height() / 4);
        if (state_.sup) line.supExtra = std::max(line.supExtra, size.height() / 4);
        if (pass == Pass::Measure) {
            const int available = rect_.right - (rect_.left + 1);
            const bool insideWord = !line.lastVisible.isNull() && line.lastVisible != u' ';
            // A chunk fits when it ends before the available width, when it is wider than the
            // whole line anyway (placed and left to overflow), or when it continues a word, so a
            // tag in mid-word never breaks it. Only measuring breaks lines.
            const bool fits = available > line.x + size.width() || available <= size.width() || insideWord;
            if (!fits) {
                line.ended = true;
                return false;
            }
        } else {
            AddChunk(chunk, size, line, *place);
        }
        line.x += size.width();
        // Only one space is counted, however many the chunk ends with.
        line.trailing = chunk.endsWith(u' ') ? canvas_.MeasureText(u" ") : 0;
        if (!chunk.isEmpty()) line.lastVisible = chunk.back();
        return true;
    }

    void AddChunk(QStringView chunk, QSize size, const Line& line, const LinePlacement& place) {
        const Line& m = place.metrics;
        const int left = place.left + line.x;
        const int lineBottom = place.Bottom();
        // Plain text sits at the line bottom less the sub room; sup text rises by supExtra, sub
        // text drops to the full bottom, and an image alignment raises all. Example: top 0, height
        // 16, subExtra 4: plain bottom 16, sub bottom 20.
        int bottom = lineBottom - m.subExtra;
        if (state_.sup) bottom -= m.supExtra;
        if (state_.sub) bottom += m.subExtra;
        bottom -= m.imageOffset;
        AddAnchorBox(left, size.width(), lineBottom - m.imageOffset);
        // Neighbouring chunks of one look become one run: the same pixels, far fewer calls to draw.
        MarkupTextRun next{{},
                           Rect{left, place.top, rect_.right, bottom},
                           left + size.width(),
                           lineBottom - m.subExtra,
                           state_.font,
                           state_.background,
                           state_.shadow,
                           state_.errorUnderline};
        if (!pending_.text.isEmpty() && Continues(pending_, next)) {
            pending_.text += chunk;
            pending_.textRight = next.textRight;
            return;
        }
        // A differing chunk closes the pending run first, which keeps the paint order.
        Flush();
        pending_ = std::move(next);
        pending_.text = chunk.toString();
    }

    static bool Continues(const MarkupTextRun& run, const MarkupTextRun& n) {
        return n.box.left == run.textRight && n.box.top == run.box.top && n.box.bottom == run.box.bottom &&
               n.font == run.font && n.background == run.background && n.shadow == run.shadow &&
               n.errorUnderline == run.errorUnderline;
    }

    void Flush() {
        if (pending_.text.isEmpty()) return;
        out_.items.emplace_back(std::move(pending_));
        pending_ = MarkupTextRun{};
    }

    // An anchor is hit horizontally within the chunk and vertically within the text of its line, so
    // that a point on another line never marks it.
    void AddAnchorBox(int left, int width, int textBottom) {
        if (!state_.inAnchor) return;
        // The anchor number is the count after its opening tag: the first anchor is 1.
        out_.anchors.push_back({left, textBottom - GhHeight(), left + width, textBottom, false,
                                state_.anchorCount, state_.href});
    }

    void Fill(const Rect& box, TColor colour) { out_.items.emplace_back(MarkupFill{box, colour}); }

    void FillBand(const LinePlacement& place) {
        // Nothing is filled when the paragraph's BGCOLOR was empty.
        if (state_.paraBand == clNone) return;
        Fill(Rect{rect_.left, place.top, rect_.right, place.Bottom()}, state_.paraBand);
    }

    TagEffect Tag(QStringView tag, Pass pass, Line& line, const LinePlacement* place) {
        if (pass == Pass::Place) Flush();  // tags may paint; what came before goes first
        // "</" tags shorter than four characters, such as "</>", are ignored.
        if (tag.size() >= 2 && tag[1] == u'/') return tag.size() >= 4 ? CloseTag(tag) : TagEffect::None;
        return OpenTag(tag, pass, line, place);
    }

    TagEffect OpenTag(QStringView tag, Pass pass, Line& line, const LinePlacement* place) {
        // Tags are told apart by first and second letter only; bare marks a one-letter tag such as
        // <B>.
        const QChar letter = tag[1].toUpper();
        const QChar second = tag.size() > 2 ? tag[2].toUpper() : QChar();
        const bool bare = second == u'>';
        switch (letter.unicode()) {
            case u'A':
                AnchorTag(tag);
                return TagEffect::None;
            case u'B':
                if (bare) state_.font.style |= gui::fsBold;
                if (second == u'R') return TagEffect::EndsLine;
                // <BL> colours text with the entry brush colour, white when the canvas had none.
                if (second == u'L') state_.font.color = entryBrush_ == clNone ? gui::clWhite : entryBrush_;
                if (second == u'O') BodyTag(UpperAttributes(tag.toString().toUpper()), place);
                return TagEffect::None;
            case u'E':
                state_.errorUnderline = true;
                return TagEffect::None;
            case u'F':
                FontTag(tag);
                return TagEffect::None;
            case u'H':
                return HTag(second, place);
            case u'I':
                if (bare) state_.font.style |= gui::fsItalic;
                if (second == u'N') IndentTag(tag, line);
                if (second == u'M') return ImageTag(tag, tag.toString().toUpper(), pass, line, place);
                return TagEffect::None;
            case u'L':
                return ListItem(line, place);
            case u'P':
                ParagraphTag(tag, UpperAttributes(tag.toString().toUpper()), place);
                return TagEffect::None;
            case u'R': {
                // The angle is the quoted number after the first a, times ten: <R A="90"> gives
                // 900; no a gives 0.
                qsizetype a = tag.indexOf(u'a', 2, Qt::CaseInsensitive);
                state_.font.angle = a < 0 ? 0 : LeadingNumber(QuotedAfter(tag, a)) * 10;
                return TagEffect::None;
            }
            case u'S':
                STag(tag, second, bare);
                return TagEffect::None;
            case u'U':
                // <U> underlines; any longer U tag, such as <UL>, opens a list level.
                if (bare)
                    state_.font.style |= gui::fsUnderline;
                else
                    state_.listLevel++;
                return TagEffect::None;
            case u'Z':
                state_.hidden = true;
                return TagEffect::None;
            default:
                return TagEffect::None;
        }
    }

    void AnchorTag(QStringView tag) {
        state_.anchorCount++;
        state_.href = QuotedAfter(tag, 0);
        state_.font.style |= gui::fsUnderline;
        state_.font.color = anchorColor_;
        state_.inAnchor = true;
    }

    // <HI> highlights, <HR> draws a rule under the line and ends it.
    TagEffect HTag(QChar second, const LinePlacement* place) {
        if (second == u'I') {
            state_.hiSavedColor = state_.font.color;
            state_.hiSavedBackground = state_.background;
            state_.background = gui::clHighlight;
            state_.font.color = gui::clHighlightText;
        } else if (second == u'R') {
            // Drawn only while placing, one pixel high at the bottom of the text rows, above the
            // sub and sup room.
            if (place) {
                const int y = place->top + place->metrics.height;
                Fill(Rect{place->left, y, rect_.right, y + 1}, gui::clBlack);
            }
            return TagEffect::EndsLine;
        }
        return TagEffect::None;
    }

    void STag(QStringView tag, QChar second, bool bare) {
        // <SUB> and <SUP> are tested before the SH prefix and the bare <S>.
        if (tag.startsWith(u"<SUB>", Qt::CaseInsensitive))
            state_.sub = true;
        else if (tag.startsWith(u"<SUP>", Qt::CaseInsensitive))
            state_.sup = true;
        else if (second == u'H')
            state_.shadow = true;
        else if (bare)
            state_.font.style |= gui::fsStrikeOut;
    }

    TagEffect CloseTag(QStringView tag) {
        const QChar letter = tag[2].toUpper();
        const QChar second = tag[3].toUpper();
        const bool bare = second == u'>';
        switch (letter.unicode()) {
            case u'A':
                state_.font.style &= ~gui::fsUnderline;
                state_.font.color = entryFont_.color;
                state_.inAnchor = false;
                break;
            case u'B':
                // </B> unbolds; any longer </B...> tag, such as </BL>, restores the entry colour.
                if (bare)
                    state_.font.style &= ~gui::fsBold;
                else
                    state_.font.color = entryFont_.color;
                break;
            case u'E':
                state_.errorUnderline = false;
                break;
            case u'F':
                state_.font.name = entryFont_.name;
                state_.font.size = entryFont_.size;
                state_.font.height = entryFont_.height;
                state_.font.color = entryFont_.color;
                // The background returns to what <FONT BGCOLOR> or <BODY BGCOLOR> saved.
                state_.background = state_.fontBackground;
                break;
            case u'H':
                state_.font.color = state_.hiSavedColor;
                state_.background = state_.hiSavedBackground;
                break;
            case u'I':
                state_.font.style &= ~gui::fsItalic;
                break;
            case u'P':
                // Ends the line, so no band is filled on the lines after it.
                state_.background = state_.paraSaved;
                state_.paraBackground = false;
                return TagEffect::EndsLine;
            case u'R':
                state_.font.angle = 0;
                break;
            case u'S':
                // </SU...> clears both sub and sup.
                if (second == u'U')
                    state_.sub = state_.sup = false;
                else if (second == u'H')
                    state_.shadow = false;
                else
                    state_.font.style &= ~gui::fsStrikeOut;
                break;
            case u'U':
                // Outside a list any </U...> removes the underline; inside one, a longer tag
                // closes a level.
                if (bare || state_.listLevel == 0)
                    state_.font.style &= ~gui::fsUnderline;
                else
                    state_.listLevel--;
                break;
            case u'Z':
                state_.hidden = false;
                break;
            default:
                break;
        }
        return TagEffect::None;
    }

    void BodyTag(const QString& attrs, const LinePlacement* place) {
        QString value = AttributeValue(attrs, QStringLiteral("BGCOLOR"));
        // Only values containing CL or # are taken; others are ignored.
        if (!value.contains(QStringLiteral("CL")) && !value.contains(u'#')) return;
        state_.background = HtmlColor(value);
        // So that </F> returns to the body colour.
        state_.fontBackground = state_.background;
        // While placing, the whole rectangle is filled at this point in the item order.
        if (place) Fill(rect_, state_.background);
    }

    void FontTag(QStringView tag) {
        if (!tag.endsWith(u'>')) return;
        // mid(5) drops "<FONT" and keeps the space before the first attribute, so " COLOR" matches
        // COLOR but never BGCOLOR.
        const QString attrs = tag.mid(5).toString().toUpper();
        if (attrs.contains(QStringLiteral("FACE")))
            state_.font.name = AttributeValue(attrs, QStringLiteral("FACE"));
        if (attrs.contains(QStringLiteral(" COLOR")))
            state_.font.color = HtmlColor(AttributeValue(attrs, QStringLiteral(" COLOR")));
        if (attrs.contains(QStringLiteral("BGCOLOR"))) {
            state_.fontBackground = state_.background;
            state_.background = HtmlColor(AttributeValue(attrs, QStringLiteral("BGCOLOR")));
        }
        if (attrs.contains(QStringLiteral("SIZE"))) {
            int points = FontSizeFromAttrs(attrs);
            if (points >= 0) {
                // Clamped to 1..1000 points: SIZE=0 gives 1.
                state_.font.size = std::clamp(points, 1, 1000);
                state_.font.height = 0;
            }
        }
        state_.font.angle = 0;  // a change of the font ends a rotation
    }

    void IndentTag(QStringView tag, Line& line) {
        qsizetype x = tag.indexOf(u'x', 2, Qt::CaseInsensitive);
        if (x < 0) return;
        QString value = QuotedAfter(tag, x);
        bool ok = false;
        int n = value.toInt(&ok);
        // Moves the pen only forward: <IN X="40"> at x 10 moves to 40, at x 60 does nothing.
        if (ok && n > line.x) line.x = n;
    }

    void ParagraphTag(QStringView tag, const QString& attrs, const LinePlacement* place) {
        if (!tag.endsWith(u'>')) return;
        if (attrs.contains(QStringLiteral("ALIGN"))) {
            QString value = AttributeValue(attrs, QStringLiteral("ALIGN"));
            // RIGHT, then LEFT, then CENTER are tested: a later match wins.
            if (value.contains(QStringLiteral("RIGHT"))) state_.align = Align::Right;
            if (value.contains(QStringLiteral("LEFT"))) state_.align = Align::Left;
            if (value.contains(QStringLiteral("CENTER"))) state_.align = Align::Center;
        }
        if (attrs.contains(QStringLiteral("INDENT")))
            state_.indent = LeadingNumber(AttributeValue(attrs, QStringLiteral("INDENT")));
        if (attrs.contains(QStringLiteral("BGCOLOR"))) {
            QString value = AttributeValue(attrs, QStringLiteral("BGCOLOR"));
            // An empty BGCOLOR still turns the paragraph background on, with no band colour.
            TColor colour = value.isEmpty() ? clNone : HtmlColor(value);
            state_.paraSaved = state_.background;
            state_.background = colour;
            state_.paraBand = colour;
            state_.paraBackground = true;
            if (place) FillBand(*place);
        }
    }

    TagEffect ListItem(Line& line, const LinePlacement* place) {
        // A second <LI> in one line does not fit, so each item starts a new line.
        if (line.listItem) return TagEffect::DoesNotFit;
        line.listItem = true;
        const int p = line.x;
        // Example: at level 1 from x 0, the bullet goes at 0 and the text at 12; odd levels use a
        // round bullet, even ones an o.
        line.x = p + state_.listLevel * kListIndent;
        if (place) {
            QString bullet = state_.listLevel % 2 == 1 ? QString(QChar(0x2022)) : QStringLiteral("o");
            Rect box{place->left + p + (state_.listLevel - 1) * kListIndent, place->top, rect_.right,
                     place->Bottom()};
            out_.items.emplace_back(MarkupBullet{bullet, box, state_.font});
        }
        return TagEffect::None;
    }

    // An image's source is its SRC value. (Its ALT value would stand in for the image last hit; within
    // one layout no image is laid out again after it was hit, so ALT never applies.)
    TagEffect ImageTag(QStringView tag, const QString& upper, Pass pass, Line& line,
                       const LinePlacement* place) {
        state_.imageCount++;
        qsizetype srcAt = upper.indexOf(QStringLiteral("SRC"));
        QString source = srcAt < 0 ? QString() : QuotedAfter(tag, srcAt + 3);
        QSize size(0, 0);
        QIcon icon;
        const QString kind = source.left(5).toUpper();
        if (kind == QStringLiteral("SSYS:") || kind == QStringLiteral("LSYS:")) {
            // Only SSYS: and LSYS: sources give an icon, of 16 or 32 pixels; any other source
            // takes no room but still counts and can be an anchor.
            const int side = kind[0] == u'S' ? 16 : 32;
            size = QSize(side, side);
            icon = ShellIcon(source.mid(5));
        }
        const int available = rect_.right - (rect_.left + 1);
        // Same fit rule as text, without the mid-word exception.
        if (pass == Pass::Measure && line.x + size.width() > available && available > size.width())
            return TagEffect::DoesNotFit;
        const int gh = GhHeight();
        if (place)
            PlaceImage(Rect::FromSize(place->left + line.x, place->top, size.width(), size.height()), icon);
        line.x += size.width();
        line.height = std::max(line.height, size.height());
        const QString align = AttributeValue(upper, QStringLiteral("ALIGN"));
        // Example: a 32-pixel line with gh 16: TOP raises the text by 16, MIDDLE by 8.
        if (align.startsWith(QStringLiteral("TOP"))) line.imageOffset = line.height - gh;
        if (align.startsWith(QStringLiteral("MIDDLE"))) line.imageOffset = (line.height - gh) / 2;
        return TagEffect::None;
    }

    void PlaceImage(const Rect& box, const QIcon& icon) {
        // Image anchors carry number 0.
        if (state_.inAnchor)
            out_.anchors.push_back({box.left, box.top, box.right, box.bottom, true, 0, state_.href});
        if (!icon.isNull()) out_.items.emplace_back(MarkupIcon{icon, box});
    }

    gui::Canvas& canvas_;
    const MarkupTokens& tokens_;
    const Rect rect_;
    const TColor anchorColor_;
    gui::Font entryFont_;
    TColor entryBrush_ = clNone;
    State state_;
    State lineStart_;
    // Sizes of the current line's text chunks in measuring order, replayed by index while placing.
    std::vector<QSize> measured_;
    size_t replayed_ = 0;
    // The run being extended by neighbouring chunks until a change of look or a tag flushes it.
    MarkupTextRun pending_;
    MarkupLayout out_;
};

}  // namespace

bool MarkupAnchorBox::Contains(int x, int y) const {
    // Vertical edges never hit; text boxes include their left and right edges, image boxes do not:
    // for 10..50, x 50 hits text but not an image.
    if (y <= top || y >= bottom) return false;
    return image ? (x > left && x < right) : (x >= left && x <= right);
}

MarkupLayout LayOutMarkup(gui::Canvas& canvas, const MarkupTokens& tokens, const gui::Rect& rect,
                          gui::TColor anchorColor) {
    return LayoutBuilder(canvas, tokens, rect, anchorColor).Run();
}

}  // namespace ui
