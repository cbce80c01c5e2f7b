/*
 * Checks the markup renderer HtmlDraw by drawing into a white image and comparing the line count,
 * text width and height, and anchor hits it reports with widths and line heights measured through
 * the same Canvas and font metrics. Render, LineHeight and Width are the shared helpers, and pixel
 * checks look for exact colours or ink boxes against the white fill. Later tests cover the colour
 * parser, the line-break converter, the tokenizer that cuts markup into text chunks and tags, and
 * a layout cache whose kept layout must answer hit tests exactly as a fresh HtmlDraw call does.
 */
#include "ui/markup/html_draw.h"
#include "ui/markup/markup_layout_cache.h"
#include "ui/markup/markup_paint.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "tests/ui/ui_test_support.h"

namespace {

using gui::Rect;

// Bundles the pixels with the renderer's measurements, so one call serves both kinds of check.
struct Rendered {
    QImage image;
    ui::HtmlDrawResult result;
};

// Renders markup into a white image in the default font (Tahoma 8, black), the layout rectangle
// being the whole image unless given.
Rendered Render(const QString& markup, QSize size, ui::HtmlDrawParams params = {}, Rect rect = {}) {
    uitest::EnsureApp();
    Rendered out;
    out.image = QImage(size, QImage::Format_RGB32);
    out.image.fill(Qt::white);
    QPainter p(&out.image);
    gui::Canvas canvas(p);
    canvas.SetBrushColor(gui::clWhite);
    if (rect.IsEmpty()) rect = Rect::FromSize(0, 0, size.width(), size.height());
    out.result = ui::HtmlDraw(canvas, markup, rect, params);
    return out;
}

// One line's advance is the cell height plus external leading; the measuring tests expect
// textHeight to be exactly the line count times this value.
int LineHeight(int points = 8) {
    uitest::EnsureApp();
    gui::Font f;
    f.size = points;
    gui::CellMetrics m = gui::CellMetricsOf(f);
    return m.Height() + m.externalLeading;
}

// Width of a text as the canvas measures it in the default font (the metrics the renderer uses).
int Width(const QString& s, unsigned style = 0, int points = 8) {
    uitest::EnsureApp();
    // The 1x1 image only gives the painter, and so the canvas, a device to measure with; nothing
    // is drawn on it.
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter p(&scratch);
    gui::Canvas canvas(p);
    gui::Font f;
    f.size = points;
    f.style = style;
    canvas.SetFont(f);
    return canvas.TextWidth(s);
}

// Matches the colour exactly over an inclusive area, so anti-aliased edge pixels never count; a
// default-constructed (null) area means the whole image.
bool HasColour(const QImage& image, QColor colour, QRect area = {}) {
    if (area.isNull()) area = image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour) return true;
    return false;
}

struct MeasureCase {
    const char* markup;
    int rectWidth;
    int lines;
    QString sameWidthAs;  // plain text whose width the markup must measure; empty = not checked
};

TEST(HtmlDraw, LineBreakingAndMeasuring) {
    const int wide = 400;
    // Two pixels short of "eins zwei": with an ordinary space the second word must wrap, while
    // "eins&nbsp;zwei" has to stay on one line.
    const int narrow = Width("eins zwei") - 2;  // too narrow for two short words
    const MeasureCase cases[] = {
        {"", wide, 0, ""},
        {"A&amp;B", wide, 1, "A&B"},
        {"A&AMP;B", wide, 1, "A&B"},                 // entity names ignore case
        {"&amp;lt;", wide, 1, "<"},                  // "&amp;" first, then "&lt;" in the chunk
        {"eins&nbsp;zwei", narrow, 1, "eins zwei"},  // a non-breaking space never breaks
        {"eins zwei", narrow, 2, ""},
        {"eins<BR>zwei", wide, 2, ""},
        {"eins<br>zwei", wide, 2, ""},
        {"eins\r\nzwei", wide, 2, ""},                         // CR LF starts a line like <BR>
        {"eins\nzwei", wide, 1, "einszwei"},                   // a bare line feed is dropped
        {"eins<Z>versteckt </Z>zwei", wide, 1, "einszwei"},    // hidden text is not measured
        {"<B>eins</B>zwei", narrow, 1, ""},                    // a word split by tags stays whole
        {"eins <B>zwei</B>", narrow, 2, ""},                   // a word after a tag still wraps
        {"Riesenwortohnepause kurz", Width("Riesen"), 2, ""},  // too wide: alone on its line
        {"eins<HR>zwei", wide, 2, ""},
        {"<P>eins</P>zwei", wide, 2, ""},
        {"<", wide, 1, ""},  // malformed tags: one empty line, no error, no loop
        {"<FONT", wide, 1, ""},
        {"<A href=\">", wide, 1, ""},
        {"#zz", wide, 1, "#zz"},
        {"x<FONT color=\"#zz\" size=\"\">y", wide, 1, ""},
        {"<UL><LI>a<LI>b</UL>", wide, 2, ""},  // a second list item does not fit the line
    };
    // Width is compared only where sameWidthAs is set, and height only when lines are expected,
    // since empty text reports one line's height with zero lines.
    for (const MeasureCase& c : cases) {
        Rendered r = Render(QString::fromUtf8(c.markup), {c.rectWidth, 200});
        EXPECT_EQ(r.result.lineCount, c.lines) << c.markup;
        if (!c.sameWidthAs.isEmpty()) {
            EXPECT_EQ(r.result.textWidth, Width(c.sameWidthAs)) << c.markup;
        }
        if (c.lines > 0) {
            EXPECT_EQ(r.result.textHeight, c.lines * LineHeight()) << c.markup;
        }
    }
}

TEST(HtmlDraw, EmptyTextReportsTheHeightOfOneLine) {
    Rendered r = Render(QString(), {100, 50});
    EXPECT_EQ(r.result.textWidth, 0);
    EXPECT_EQ(r.result.textHeight, LineHeight());
    EXPECT_EQ(uitest::InkBox(r.image, qRgb(255, 255, 255)), QRect());
}

TEST(HtmlDraw, TrailingSpaceIsNotCounted) {
    EXPECT_EQ(Render("eins zwei ", {400, 50}).result.textWidth, Width("eins zwei"));
}

TEST(HtmlDraw, StopsWhenTheNextLineWouldLeaveTheRectangle) {
    const int h = LineHeight();
    // Room for two and a half lines: for h = 13 the rectangle is 32 high, so lines end at 13 and
    // 26, and a third, ending at 39, would leave it.
    Rendered r = Render("1<BR>2<BR>3<BR>4<BR>5", {100, h * 5 / 2});
    EXPECT_EQ(r.result.lineCount, 2);
    EXPECT_EQ(r.result.textHeight, 2 * h);
    EXPECT_EQ(Render("1<BR>2<BR>3", {100, h / 2}).result.lineCount, 1) << "the first line always counts";
}

// Sizes 3 and 10 give 12- and 10-point lines. In the nested case the inner X measures at 16 points
// and the X after one </FONT> at the default 8 rather than at size 1, so the end tag goes back to
// the starting font, not to the enclosing FONT.
TEST(HtmlDraw, FontSizesAndEndTagReturnToTheStartingFont) {
    EXPECT_EQ(Render("<FONT size=\"3\">X</FONT>", {200, 100}).result.textHeight, LineHeight(12));
    EXPECT_EQ(Render("<FONT size=10>X</FONT>", {200, 100}).result.textHeight, LineHeight(10));
    EXPECT_EQ(Render("<FONT size=\"1\"><FONT size=\"5\">X</FONT>X", {200, 100}).result.textWidth,
              Width("X", 0, 16) + Width("X"));
}

TEST(HtmlDraw, FontColourAppliesUntilTheEndTag) {
    Rendered r = Render("<FONT color=\"#808080\">MMMM</Font>MMMM", {300, 40});
    const int split = Width("MMMM");
    // The second area begins one pixel past the split, so the pixels where the two words meet are
    // left out.
    const QRect first(0, 0, split, 40), second(split + 1, 0, 300 - split - 1, 40);
    EXPECT_TRUE(HasColour(r.image, QColor(0x80, 0x80, 0x80), first));
    EXPECT_FALSE(HasColour(r.image, Qt::black, first));
    EXPECT_TRUE(HasColour(r.image, Qt::black, second));
    EXPECT_FALSE(HasColour(r.image, QColor(0x80, 0x80, 0x80), second));
}

TEST(HtmlDraw, BoldTagWidensTheText) {
    EXPECT_EQ(Render("<B>Fett</B>", {300, 40}).result.textWidth, Width("Fett", gui::fsBold));
}

TEST(HtmlDraw, RightAlignedLineShowsEveryWordUpToTheRightEdge) {
    // The last word ("i") is narrower than a "W": it must be drawn all the same.
    Rendered r = Render("<P align=\"right\">ab cd i", {200, 30});
    QRect ink = uitest::InkBox(r.image, qRgb(255, 255, 255));
    ASSERT_FALSE(ink.isNull());
    // The ink must reach within three pixels of the right edge and begin no later than where the
    // whole line would start, allowing two pixels of slack.
    EXPECT_GE(ink.right(), 200 - 3);
    EXPECT_LE(ink.left(), 200 - Width("ab cd i") + 2);
    QRect lastWord = uitest::InkBox(r.image, qRgb(255, 255, 255), QRect(200 - Width("i"), 0, Width("i"), 30));
    EXPECT_FALSE(lastWord.isNull());
}

TEST(HtmlDraw, CentredLine) {
    Rendered r = Render("<P align=\"center\">Mitte", {201, 30});
    QRect ink = uitest::InkBox(r.image, qRgb(255, 255, 255));
    // Centred in 200 pixels after a one-pixel offset: for a word 30 wide the ink should begin near
    // 1 + 85 = 86, within two pixels.
    const int expectedLeft = 1 + (200 - Width("Mitte")) / 2;
    EXPECT_NEAR(ink.left(), expectedLeft, 2);
}

// A hit reports whether hitX, hitY lies on an anchor, its href and its number counted from 1, or
// -1 for none. Only "Verweis" on the first line is an anchor, so the same x on the second line and
// a point over "Te" both miss; with noDraw the hit is still found but the image stays white.
TEST(HtmlDraw, AnchorIsHitOnlyInsideItsLine) {
    const QString markup = "<A href=\"http://example.test/a\">Verweis</A> Text<BR>zweite Zeile";
    const int h = LineHeight();
    ui::HtmlDrawParams params;
    params.hitX = 1 + Width("Verweis") / 2;
    params.hitY = h / 2;
    Rendered on = Render(markup, {300, 60}, params);
    EXPECT_TRUE(on.result.overAnchor);
    EXPECT_EQ(on.result.anchorHref, "http://example.test/a");
    EXPECT_EQ(on.result.mouseAnchor, 1);
    params.hitY = h + h / 2;  // same x, second line
    Rendered below = Render(markup, {300, 60}, params);
    EXPECT_FALSE(below.result.overAnchor);
    EXPECT_EQ(below.result.mouseAnchor, -1);
    params.hitY = h / 2;
    params.hitX = 1 + Width("Verweis Te");
    EXPECT_FALSE(Render(markup, {300, 60}, params).result.overAnchor);
    params.noDraw = true;
    params.hitX = 1 + Width("Verweis") / 2;
    Rendered quiet = Render(markup, {300, 60}, params);
    EXPECT_TRUE(quiet.result.overAnchor);
    EXPECT_EQ(uitest::InkBox(quiet.image, qRgb(255, 255, 255)), QRect()) << "noDraw paints nothing";
}

TEST(HtmlDraw, SecondAnchorIsNumberedTwo) {
    ui::HtmlDrawParams params;
    // The middle of "zweiter", which follows "a b "; anchors are numbered in text order, so this
    // reports 2.
    params.hitX = 1 + Width("a b ") + Width("zweiter") / 2;
    params.hitY = LineHeight() / 2;
    Rendered r = Render("<A href=\"x\">a</A> b <A href=\"y\">zweiter</A>", {300, 30}, params);
    EXPECT_EQ(r.result.anchorHref, "y");
    EXPECT_EQ(r.result.mouseAnchor, 2);
}

// A FONT bgcolor fills only behind its own word, a BODY bgcolor reaches the far corner of the
// rectangle, and a P bgcolor paints a full-width band that stops before the next line; a shadow
// widens the ink box by two pixels right and down.
TEST(HtmlDraw, BackgroundsAndShadow) {
    Rendered bg = Render("<FONT bgcolor=\"#00FF00\">grün</FONT> weiß", {200, 30});
    EXPECT_TRUE(HasColour(bg.image, QColor(0, 255, 0), QRect(0, 0, Width("grün"), 30)));
    EXPECT_FALSE(HasColour(bg.image, QColor(0, 255, 0), QRect(Width("grün ") + 2, 0, 50, 30)));
    Rendered body = Render("<BODY bgcolor=\"clYellow\">x", {50, 30});
    EXPECT_EQ(body.image.pixelColor(45, 25), QColor(255, 255, 0));
    Rendered band = Render("<P bgcolor=\"#0000FF\">a</P>b", {100, 60});
    EXPECT_EQ(band.image.pixelColor(95, 2), QColor(0, 0, 255)) << "the band spans the whole width";
    EXPECT_NE(band.image.pixelColor(95, LineHeight() + 2), QColor(0, 0, 255))
        << "and ends with the paragraph";
    const QRgb white = qRgb(255, 255, 255);
    QRect plain = uitest::InkBox(Render("Schatten", {200, 30}).image, white);
    QRect shadowed = uitest::InkBox(Render("<SH>Schatten</SH>", {200, 30}).image, white);
    EXPECT_EQ(shadowed.right(), plain.right() + 2) << "the grey copy lies 2 pixels right and down";
    EXPECT_EQ(shadowed.bottom(), plain.bottom() + 2);
}

// Hex values come back with red and blue swapped, as 0xBBGGRR: "#FF0000" gives 0x0000FF and
// "#00ff80" gives 0x80FF00. The short "#12" gives 0x12, and bad digits or unknown names give 0.
TEST(HtmlDraw, ColourValues) {
    EXPECT_EQ(ui::HtmlColor("#FF0000"), 0x0000FFu);
    EXPECT_EQ(ui::HtmlColor("#00ff80"), 0x80FF00u);
    EXPECT_EQ(ui::HtmlColor("#12"), 0x000012u);
    EXPECT_EQ(ui::HtmlColor("#zz"), 0u);
    EXPECT_EQ(ui::HtmlColor("clRed"), 0x0000FFu);
    EXPECT_EQ(ui::HtmlColor("unbekannt"), 0u);
}

// Every colour name the markup knows, with its value (RGB as 0xBBGGRR, system colours by their index).
// The dark 3-D shadow is the grey-text colour here, and the scroll-bar colour is no markup name (black).
TEST(HtmlDraw, EveryColourName) {
    const std::pair<const char*, gui::TColor> rgb[] = {
        {"clred", 0x0000FF},       {"clblack", 0x000000},  {"clblue", 0xFF0000},    {"clgreen", 0x008000},
        {"claqua", 0xFFFF00},      {"clyellow", 0x00FFFF}, {"clfuchsia", 0xFF00FF}, {"clwhite", 0xFFFFFF},
        {"cllime", 0x00FF00},      {"clsilver", 0xC0C0C0}, {"clgray", 0x808080},    {"clolive", 0x008080},
        {"clnavy", 0x800000},      {"clpurple", 0x800080}, {"clteal", 0x808000},    {"clmaroon", 0x000080},
        {"clscrollbar", 0x000000},
    };
    const std::pair<const char*, int> system[] = {
        {"clbackground", 1},
        {"clactivecaption", 2},
        {"clinactivecaption", 3},
        {"clmenu", 4},
        {"clwindow", 5},
        {"clwindowframe", 6},
        {"clmenutext", 7},
        {"clwindowtext", 8},
        {"clcaptiontext", 9},
        {"clactiveborder", 10},
        {"clinactiveborder", 11},
        {"clappworkspace", 12},
        {"clhighlight", 13},
        {"clhighlighttext", 14},
        {"clbtnface", 15},
        {"clbtnshadow", 16},
        {"clgraytext", 17},
        {"clbtntext", 18},
        {"clinactivecaptiontext", 19},
        {"clbtnhighlight", 20},
        {"cl3ddkshadow", 17},
        {"cl3dlight", 22},
        {"clinfotext", 23},
        {"clinfobk", 24},
    };
    // Each name is checked as written and in capitals, so matching ignores case.
    for (auto [name, value] : rgb) {
        EXPECT_EQ(ui::HtmlColor(QString::fromLatin1(name)), value) << name;
        EXPECT_EQ(ui::HtmlColor(QString::fromLatin1(name).toUpper()), value) << name << " in capitals";
    }
    for (auto [name, index] : system) {
        // System names are compared with gui::SystemColor of their index, not with a fixed RGB
        // value.
        EXPECT_EQ(ui::HtmlColor(QString::fromLatin1(name)), gui::SystemColor(index)) << name;
        EXPECT_EQ(ui::HtmlColor(QString::fromLatin1(name).toUpper()), gui::SystemColor(index))
            << name << " in capitals";
    }
}

TEST(HtmlDraw, EntitiesGiveWindows1252Characters) {
    EXPECT_EQ(Render("&euro;&sect;&copy;", {300, 30}).result.textWidth, Width(QString::fromUtf8("€§©")));
}

TEST(HtmlDraw, CanvasStateIsRestored) {
    uitest::EnsureApp();
    QImage image(100, 30, QImage::Format_RGB32);
    QPainter p(&image);
    gui::Canvas canvas(p);
    gui::Font f;
    f.color = gui::clBlue;
    canvas.SetFont(f);
    canvas.SetBrushColor(gui::clWhite);
    // The B and FONT tags are never closed, yet font and brush must afterwards be as they were set
    // before the call.
    ui::HtmlDraw(canvas, "<B><FONT size=\"5\" color=\"#00FF00\">offen", Rect{0, 0, 100, 30});
    EXPECT_EQ(canvas.GetFont(), f);
    EXPECT_EQ(canvas.BrushColor(), gui::clWhite);
}

TEST(HtmlDraw, ConvertLineBreaks) {
    // Traced: CR LF and the lone CR each become <BR> while the lone LF is dropped; with false
    // every break is dropped.
    EXPECT_EQ(ui::ConvertLineBreaks("a\r\nb\nc\rd", true), "a<BR>bc<BR>d");
    EXPECT_EQ(ui::ConvertLineBreaks("a\r\nb\nc\rd", false), "abcd");
}

}  // namespace

namespace {

// The pieces as "T:text" and "G:tag", joined by "|".
QString Pieces(const QString& markup) {
    // Token text is read back through t.Text, and droppedTail marks input discarded at the end.
    ui::MarkupTokens t = ui::TokenizeMarkup(markup);
    QStringList out;
    for (const ui::MarkupToken& token : t.tokens)
        out << (token.kind == ui::MarkupToken::Kind::Tag ? "G:" : "T:") + t.Text(token).toString();
    return out.join(u'|') + (t.droppedTail ? "|dropped" : "");
}

// A space stays with the word before it and ends the chunk, so a second space forms a chunk of its
// own; entities are decoded inside chunks, and CR LF becomes a <BR> tag.
TEST(MarkupTokens, CutsChunksAtSpacesAndTags) {
    const struct {
        const char* markup;
        const char* pieces;
    } cases[] = {
        {"eins zwei  drei", "T:eins |T:zwei |T: |T:drei"},
        {"<B>fett</B> x", "G:<B>|T:fett|G:</B>|T: |T:x"},
        {"a&lt;b&gt; c", "T:a<b> |T:c"},  // decoded in the chunk, never a tag
        {"&amp;lt;", "T:<"},              // named entities first, then the chunk's own
        {"x&nbsp;y", "T:x y"},
        {"a\r\nb", "T:a|G:<BR>|T:b"},
        {"a<#b>c", "T:a#bc"},       // the "<#" escape: its "<" and the next ">" go
        {"a<FONT", "T:a|G:<FONT"},  // an open tag runs to the end
        {"a<", "T:a|dropped"},      // a lone "<" at the end is dropped
        {"a<b", "T:a|dropped"},     // and so is "<x"
        {"a<bc", "T:a|G:<bc"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pieces(QString::fromUtf8(c.markup)), QString::fromUtf8(c.pieces)) << c.markup;
}

// Lays the markup out once through the cache, then hit-tests the kept layout at every third x from
// 0 to 117 on the first line, across both anchors and the plain text between them; each answer
// must equal a fresh HtmlDraw at the same point.
TEST(MarkupLayout, KeptLayoutAnswersLikeAFreshCall) {
    uitest::EnsureApp();
    const QString markup = "<A href=\"x\">eins</A> zwei <A href=\"y\">drei</A><BR>vier";
    const Rect rect{0, 0, 300, 60};
    ui::MarkupLayoutCache cache;
    const ui::MarkupLayout& layout = cache.Get(markup, rect, gui::Font{}, gui::clWhite, 0xFF0000);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[1].top, LineHeight());
    for (int x = 0; x < 120; x += 3) {
        ui::HtmlDrawParams params;
        params.hitX = x;
        params.hitY = LineHeight() / 2;
        const ui::HtmlDrawResult fresh = Render(markup, {300, 60}, params).result;
        const ui::MarkupHit kept = ui::HitTestMarkup(layout, x, params.hitY);
        EXPECT_EQ(kept.overAnchor, fresh.overAnchor) << x;
        EXPECT_EQ(kept.href, fresh.anchorHref) << x;
        EXPECT_EQ(kept.mouseAnchor, fresh.mouseAnchor) << x;
    }
    // Only as wide as "eins zwei ", so "drei" wraps, and "vier" after the <BR> makes three lines.
    const ui::MarkupLayout& narrow =
        cache.Get(markup, Rect{0, 0, Width("eins zwei "), 60}, gui::Font{}, gui::clWhite, 0xFF0000);
    EXPECT_EQ(narrow.lines.size(), 3u) << "a new width is laid out anew";
}

}  // namespace
