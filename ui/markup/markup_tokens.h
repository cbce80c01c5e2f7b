#pragma once
// The first layer of the mini-HTML renderer: a message text made ready (named entities, the "<#" escape,
// carriage returns as line breaks) and cut into the pieces the line breaker works with, text chunks and
// tags. The pieces do not depend on the font or the rectangle, so a text is cut once however often it
// is laid out.
#include <QString>
#include <QStringView>
#include <vector>

#include "platform/gui/color.h"

namespace ui {

struct MarkupToken {
    enum class Kind { Text, Tag };
    Kind kind = Kind::Text;
    qsizetype from = 0;  // in MarkupTokens::source
    qsizetype length = 0;
    int decoded = -1;  // a text chunk with "&nbsp;", "&lt;" or "&gt;": its index in MarkupTokens::decoded
};

struct MarkupTokens {
    QString source;  // the prepared text
    std::vector<MarkupToken> tokens;
    std::vector<QString> decoded;
    bool droppedTail = false;  // the text ended in a "<" with at most one character after it

    // A text chunk as it is shown (entities decoded), or a tag as written, from "<" through ">".
    QStringView Text(const MarkupToken& t) const {
        return t.decoded >= 0 ? QStringView(decoded[t.decoded]) : QStringView(source).mid(t.from, t.length);
    }
};

// Prepares the text and cuts it into pieces. A text chunk runs up to the next "<", or through the first
// space before it; a tag runs through its first ">" (or to the end); a "<" with at most one character
// after it at the very end is dropped.
MarkupTokens TokenizeMarkup(const QString& text);

// Removes every line feed; a carriage return becomes "<BR>" with toTags, else it is removed.
QString ConvertLineBreaks(const QString& text, bool toTags);

// A colour attribute value: "#RRGGBB" (missing pairs count as 0) or a colour name such as "clRed";
// unknown names give black.
gui::TColor HtmlColor(const QString& value);

}  // namespace ui
