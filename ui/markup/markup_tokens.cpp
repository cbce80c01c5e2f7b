/*
 * Splits markup into text and tag tokens. Prepare first replaces named entities, removes the first
 * "<#" escape and turns each CR into "<BR>", dropping LF; TokenizeMarkup then cuts the result into
 * word chunks and tags. Token positions index the prepared source kept in the result, not the
 * input, and a chunk holding "&" gets a decoded copy in `decoded`, found by the token's index.
 * ConvertLineBreaks and HtmlColor are also used on their own.
 */
#include "ui/markup/markup_tokens.h"

#include <algorithm>

#include "platform/core/cp1252.h"

namespace ui {

namespace {

// Each byte goes through Cp1252ToUnicode to give the replacing character.
struct Entity {
    const char* name;
    unsigned char byte;
};
constexpr Entity kEntities[] = {{"&amp;", '&'},     {"&quot;", '"'},   {"&sect;", 0xA7},
                                {"&permil;", 0x89}, {"&reg;", 0xAE},   {"&copy;", 0xA9},
                                {"&para;", 0xB6},   {"&trade;", 0x99}, {"&euro;", 0x80}};

// True when one of the named entities starts at `at` (letters in any case).
bool EntityAt(QStringView text, qsizetype at) {
    for (const Entity& e : kEntities) {
        // Matches letters in any case, so "&AMP;" counts as "&amp;".
        if (text.mid(at).startsWith(QLatin1String(e.name), Qt::CaseInsensitive)) return true;
    }
    return false;
}

QString ReplaceEntities(QString text) {
    // Most texts have no named entity at all ("&lt;" and "&gt;" are decoded later, chunk by chunk):
    // one look at each "&" settles that.
    bool any = false;
    for (qsizetype at = text.indexOf(u'&'); at >= 0 && !any; at = text.indexOf(u'&', at + 1))
        any = EntityAt(text, at);
    if (!any) return text;
    // Each pass replaces only the first occurrence of each entity, and passes repeat until one
    // changes nothing; this also unwraps nested escapes: "&amp;amp;" becomes "&amp;" on the first
    // pass and "&" on the second.
    bool changed = true;
    while (changed) {
        changed = false;
        for (const Entity& e : kEntities) {
            QString name = QString::fromLatin1(e.name);
            qsizetype at = text.indexOf(name, 0, Qt::CaseInsensitive);
            if (at < 0) continue;
            text.replace(at, name.size(), QChar(static_cast<char16_t>(core::Cp1252ToUnicode(e.byte))));
            changed = true;
        }
    }
    return text;
}

// The first "<#" loses its "<", and the first ">" after it goes too.
void RemoveHashEscape(QString& text) {
    // Only the first escape is handled: "a<#b>c" loses its "<" to give "a#b>c", then the ">" found
    // from there goes, giving "a#bc".
    const qsizetype at = text.indexOf(QStringLiteral("<#"));
    if (at < 0) return;
    text.remove(at, 1);
    const qsizetype gt = text.indexOf(u'>', at);
    if (gt >= 0) text.remove(gt, 1);
}

// The order matters: a "<BR>" made from a CR here is read as a tag, while "&lt;" survives to be
// decoded inside a chunk, where it can no longer start one.
QString Prepare(const QString& text) {
    QString out = ReplaceEntities(text);
    RemoveHashEscape(out);
    return ConvertLineBreaks(out, true);
}

// "&nbsp;", "&lt;" and "&gt;" inside one chunk; a "<" made here never starts a tag.
QString DecodeChunk(QString chunk) {
    chunk.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    chunk.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    chunk.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    return chunk;
}

// End of the text chunk starting at `pos`: the next "<", or just after the first space before it.
qsizetype ChunkEnd(QStringView src, qsizetype pos) {
    // "ab cd<b>" from 0 ends at 3 ("ab "); at a space the loop does not move, so each further
    // space is a chunk of its own.
    qsizetype end = pos;
    while (end < src.size() && src[end] != u'<' && src[end] != u' ') ++end;
    if (end < src.size() && src[end] == u' ') ++end;
    return end;
}

}  // namespace

MarkupTokens TokenizeMarkup(const QString& text) {
    MarkupTokens out;
    out.source = Prepare(text);
    const QStringView src(out.source);
    qsizetype pos = 0;
    while (pos < src.size()) {
        if (src[pos] != u'<') {
            const qsizetype end = ChunkEnd(src, pos);
            MarkupToken t{MarkupToken::Kind::Text, pos, end - pos, -1};
            const QStringView chunk = src.mid(pos, end - pos);
            if (chunk.contains(u'&')) {
                // Text tokens without "&" keep -1 and are read straight from the source.
                t.decoded = static_cast<int>(out.decoded.size());
                out.decoded.push_back(DecodeChunk(chunk.toString()));
            }
            out.tokens.push_back(t);
            pos = end;
            continue;
        }
        // With at most two characters left from a "<", as in "ab<i", the rest is dropped and
        // flagged rather than made a tag.
        if (src.size() - pos <= 2) {  // a lone "<" or "<x" at the end
            out.droppedTail = true;
            break;
        }
        const qsizetype gt = src.indexOf(u'>', pos);
        // A tag without a closing ">" runs to the end of the source.
        const qsizetype end = gt < 0 ? src.size() : gt + 1;
        out.tokens.push_back({MarkupToken::Kind::Tag, pos, end - pos, -1});
        pos = end;
    }
    return out;
}

QString ConvertLineBreaks(const QString& text, bool toTags) {
    // A text with no CR or LF is returned as it came.
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c == u'\n' || c == u'\r'; })) return text;
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // LF is always dropped and CR becomes "<BR>" only with toTags, so "a\r\nb" gives "a<BR>b",
        // or "ab" without toTags.
        if (c == u'\n') continue;
        if (c == u'\r') {
            if (toTags) out += QStringLiteral("<BR>");
            continue;
        }
        out += c;
    }
    return out;
}

gui::TColor HtmlColor(const QString& value) {
    if (value.startsWith(u'#')) {
        const QString hex = value.toUpper();
        auto pair = [&](int at) {
            bool ok = false;
            // A pair that is missing or not hex counts as 0, so "#FF" gives RGB(255, 0, 0).
            int v = hex.mid(at, 2).toInt(&ok, 16);
            return ok ? v : 0;
        };
        return gui::RGB(pair(1), pair(3), pair(5));
    }
    struct Named {
        const char* name;
        gui::TColor value;
    };
    // Being static, the table reads the system colours on the first call only.
    static const Named kNames[] = {
        {"clred", 0x0000FF},
        {"clblack", 0x000000},
        {"clblue", 0xFF0000},
        {"clgreen", 0x008000},
        {"claqua", 0xFFFF00},
        {"clyellow", 0x00FFFF},
        {"clfuchsia", 0xFF00FF},
        {"clwhite", 0xFFFFFF},
        {"cllime", 0x00FF00},
        {"clsilver", 0xC0C0C0},
        {"clgray", 0x808080},
        {"clolive", 0x008080},
        {"clnavy", 0x800000},
        {"clpurple", 0x800080},
        {"clteal", 0x808000},
        {"clmaroon", 0x000080},
        {"clbackground", gui::SystemColor(1)},
        {"clactivecaption", gui::SystemColor(2)},
        {"clinactivecaption", gui::SystemColor(3)},
        {"clmenu", gui::SystemColor(4)},
        {"clwindow", gui::SystemColor(5)},
        {"clwindowframe", gui::SystemColor(6)},
        {"clmenutext", gui::SystemColor(7)},
        {"clwindowtext", gui::SystemColor(8)},
        {"clcaptiontext", gui::SystemColor(9)},
        {"clactiveborder", gui::SystemColor(10)},
        {"clinactiveborder", gui::SystemColor(11)},
        {"clappworkspace", gui::SystemColor(12)},
        {"clhighlight", gui::SystemColor(13)},
        {"clhighlighttext", gui::SystemColor(14)},
        {"clbtnface", gui::SystemColor(15)},
        {"clbtnshadow", gui::SystemColor(16)},
        {"clgraytext", gui::SystemColor(17)},
        {"clbtntext", gui::SystemColor(18)},
        {"clinactivecaptiontext", gui::SystemColor(19)},
        {"clbtnhighlight", gui::SystemColor(20)},
        // The markup has always given the dark 3-D shadow the grey-text colour; texts written for it rely on
        // that.
        {"cl3ddkshadow", gui::SystemColor(17)},
        {"cl3dlight", gui::SystemColor(22)},
        {"clinfotext", gui::SystemColor(23)},
        {"clinfobk", gui::SystemColor(24)},
    };
    // Names match in any case; an unknown name, or an empty one, gives black.
    const QString lower = value.toLower();
    for (const Named& n : kNames)
        if (lower == QLatin1String(n.name)) return n.value;
    return gui::clBlack;
}

}  // namespace ui
