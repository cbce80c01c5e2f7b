#pragma once
// Text with drawing directives, as the hint window, the calculator's display and button captions use it:
// "/b" bold, "/i" italic, "/u" underline, "/s" strike-out or a size, "/c{colour}", "/f{font}", "/l{colour}"
// a rule, "/o" a pen offset, "/i?{image}" an inline image, "/#" a line break, "/{...}/}" literal text.
// The parser turns the text into a list of steps; the drawer (directive_text_draw.h) runs them.
#include <QString>
#include <vector>

namespace gridcontrol {

struct DirectiveStep {
    enum Kind {
        Text,  // text: a run of plain characters
        LineBreak,
        Bold,       // on
        Italic,     // on
        Underline,  // on
        StrikeOut,  // on
        FontSize,   // param: "+2", "-1", "0" (the base size) or a size in points
        Color,      // param: a colour name or number
        FontName,   // param: a font name; empty: the base font's name
        Rule,       // param: the colour of a line across the current line at its top
        Offset,     // letter: w W h H; param: pixels, or a text whose width or height is taken
        Image,      // letter: m p d h n s; param: the image name; param2: the fade amount for d
    };
    DirectiveStep(Kind k = Text) : kind(k) {}  // NOLINT: steps are written as {DirectiveStep::Bold}

    Kind kind;
    QString text;
    bool on = true;
    QChar letter;
    QString param;
    QString param2;
};

std::vector<DirectiveStep> ParseDirectiveText(const QString& text);

}  // namespace gridcontrol
