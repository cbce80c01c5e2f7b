/*
 * Checks the directive mini-language on two levels: ParseDirectiveText turning marked-up text into
 * a list of steps, and DrawDirectiveText measuring or painting those steps. Describe flattens a
 * step list into one short string, so that each parse case compares against a single expected
 * string. The drawing tests create the application first, then measure sizes without a painter or
 * count coloured pixels in a painted image.
 */
#include "gridcontrol/popups/directive_text.h"

#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>

#include "gridcontrol/popups/directive_text_draw.h"
#include "platform/gui/application.h"

namespace {

using gridcontrol::DirectiveStep;

// The steps written compactly: T(text) | N | B+ B- I+ I- U+ U- S+ S- | size{p} color{p} font{p} rule{p}
// | o<letter>{p} | img<letter>{p,p2}.
std::string Describe(const std::vector<DirectiveStep>& steps) {
    std::string out;
    for (const DirectiveStep& s : steps) {
        if (!out.empty()) out += ' ';
        // Every step computes this suffix, but only the four toggle kinds use it; a "0" after the
        // letter in the source text turns the toggle off.
        const std::string on = s.on ? "+" : "-";
        const std::string p = "{" + s.param.toStdString() + "}";
        switch (s.kind) {
            case DirectiveStep::Text:
                out += "T(" + s.text.toStdString() + ")";
                break;
            case DirectiveStep::LineBreak:
                out += "N";
                break;
            case DirectiveStep::Bold:
                out += "B" + on;
                break;
            case DirectiveStep::Italic:
                out += "I" + on;
                break;
            case DirectiveStep::Underline:
                out += "U" + on;
                break;
            case DirectiveStep::StrikeOut:
                out += "S" + on;
                break;
            case DirectiveStep::FontSize:
                out += "size" + p;
                break;
            case DirectiveStep::Color:
                out += "color" + p;
                break;
            case DirectiveStep::FontName:
                out += "font" + p;
                break;
            case DirectiveStep::Rule:
                out += "rule" + p;
                break;
            case DirectiveStep::Offset:
                out += "o" + QString(s.letter).toStdString() + p;
                break;
            case DirectiveStep::Image:
                // The second parameter and its comma appear only when it is set, so
                // "/im{I_BTNCALC}" prints one value and "/id{3,70}" prints two.
                out += "img" + QString(s.letter).toStdString() + "{" + s.param.toStdString() +
                       (s.param2.isEmpty() ? "" : "," + s.param2.toStdString()) + "}";
                break;
        }
    }
    return out;
}

}  // namespace

// Each row pairs a source text with its expected steps; a directive whose letter or parameter does
// not fit the grammar stays in the text unchanged.
TEST(ParseDirectiveText, Table) {
    struct Case {
        const char* text;
        const char* steps;
    };
    // The cases show the text rules: "/#" and a newline both give a line break, and a carriage
    // return at the very start gives none. Text between "/{" and "/}" is kept literally, without
    // the escape marks, and a "/{" that is never closed is simply dropped. An unknown letter, a
    // trailing "/", or a directive missing its braced parameter stays as plain text, and empty
    // input gives no steps.
    const Case cases[] = {
        {"plain", "T(plain)"},
        {"a/bb/b0c", "T(a) B+ T(b) B- T(c)"},
        {"/i/u/s/i0/u0/s0", "I+ U+ S+ I- U- S-"},
        {"/s{+2}x/s{0}", "size{+2} T(x) size{0}"},
        {"/c{clRed}r/c{255}", "color{clRed} T(r) color{255}"},
        {"/f{Tahoma}x/f0y", "font{Tahoma} T(x) font{} T(y)"},
        {"/l{0}line", "rule{0} T(line)"},
        {"/ow{10}/oH{Wg}", "ow{10} oH{Wg}"},
        {"/im{I_BTNCALC}/id{3,70}/ip{}", "imgm{I_BTNCALC} imgd{3,70} I+"},
        {"one/#two\nthree", "T(one) N T(two) N T(three)"},
        {"\rstart\rx", "T(start) N T(x)"},
        {"a/{/b stays/}b", "T(a/b staysb)"},
        {"/{unclosed /b", "T(unclosed /b)"},
        {"end/", "T(end/)"},
        {"/x/c/o{3}/ow", "T(/x/c/o{3}/ow)"},
        {"/c{open", "T(/c{open)"},
        {"", ""},
    };
    // The source text is printed on failure, so a mismatch names its case.
    for (const Case& c : cases)
        EXPECT_EQ(Describe(gridcontrol::ParseDirectiveText(QString::fromUtf8(c.text))), c.steps) << c.text;
}

// A null painter with an empty rectangle only measures, returning the size the text would take.
TEST(DrawDirectiveText, MeasuresLinesAndBoldRuns) {
    gui::EnsureApplication();
    gridcontrol::DirectiveTextStyle style;
    style.font = QFont(QStringLiteral("Sans"), 10);
    // The one-line size is the reference: two equal lines keep its width and double its height,
    // and bold makes the same word wider.
    const QSize one = gridcontrol::DrawDirectiveText(nullptr, {}, QStringLiteral("Wert"), style);
    const QSize two = gridcontrol::DrawDirectiveText(nullptr, {}, QStringLiteral("Wert/#Wert"), style);
    const QSize bold = gridcontrol::DrawDirectiveText(nullptr, {}, QStringLiteral("/bWert"), style);
    EXPECT_EQ(two.width(), one.width());
    EXPECT_EQ(two.height(), 2 * one.height());
    EXPECT_GT(bold.width(), one.width());
    // A width offset of 20 adds exactly 20 to the measured width.
    const QSize shifted = gridcontrol::DrawDirectiveText(nullptr, {}, QStringLiteral("/ow{20}Wert"), style);
    EXPECT_EQ(shifted.width(), one.width() + 20);
}

TEST(DrawDirectiveText, ColourDirectiveColoursTheText) {
    gui::EnsureApplication();
    QImage image(120, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    gridcontrol::DirectiveTextStyle style;
    style.font = QFont(QStringLiteral("Sans"), 14);
    gridcontrol::DrawDirectiveText(&p, image.rect(), QStringLiteral("/c{255}WWW"), style);  // 0x0000FF: red
    p.end();
    int red = 0;
    // Antialiased edges are mixed with white, so only clearly red pixels are counted: red above
    // 200, green and blue below 80.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() < 80 && c.blue() < 80) ++red;
        }
    // More than 20 such pixels shows the glyphs were painted in the directive's colour rather than
    // the default.
    EXPECT_GT(red, 20);
}
