/*
 * Reads and writes HYPERLINK field instructions. Arguments splits an instruction into words,
 * honouring quotes and the backslash escapes inside them. HyperlinkTarget takes the target and an
 * optional \l place from those words, and HyperlinkInstruction quotes a target so the same
 * splitting gives it back as one word.
 */
#include "ui/richtext/rtf_field.h"

#include <QStringList>

namespace rtf {

namespace {

// The words of a field instruction: quoted arguments keep their spaces, and inside quotes a backslash
// takes the next character as it is.
QStringList Arguments(const QString& instruction) {
    // Example: HYPERLINK "a b" \l x gives HYPERLINK, a b, \l and x. Outside quotes a backslash is
    // an ordinary character, so switches stay words of their own.
    QStringList arguments;
    QString current;
    bool quoted = false, inWord = false;
    for (qsizetype i = 0; i < instruction.size(); ++i) {
        const QChar ch = instruction.at(i);
        if (quoted) {
            if (ch == u'\\' && i + 1 < instruction.size())
                current.append(instruction.at(++i));
            else if (ch == u'"')
                quoted = false;
            else
                current.append(ch);
        } else if (ch == u'"') {
            // inWord is set on the opening quote so that an empty pair "" still yields an empty
            // argument; a quote inside a word joins the quoted text to that word.
            quoted = inWord = true;
        } else if (ch.isSpace()) {
            if (inWord) arguments.append(current);
            current.clear();
            inWord = false;
        } else {
            current.append(ch);
            inWord = true;
        }
    }
    // A word that ends the input, or a quote left open, still counts.
    if (inWord) arguments.append(current);
    return arguments;
}

}  // namespace

QString HyperlinkTarget(const QString& instruction) {
    const QStringList arguments = Arguments(instruction);
    if (arguments.isEmpty() || arguments.first().compare("HYPERLINK", Qt::CaseInsensitive) != 0) return {};
    QString target, place;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // \l is matched in any case, but \o and \t only in lower case; a \l with no word after it
        // is ignored like any other switch.
        if (argument.compare("\\l", Qt::CaseInsensitive) == 0 && i + 1 < arguments.size()) {
            place = arguments.at(++i);
        } else if (argument == "\\o" || argument == "\\t") {
            ++i;  // tooltip and target frame: not part of where the link leads
        } else if (!argument.startsWith(u'\\') && target.isEmpty()) {
            target = argument;
        }
    }
    // Example: HYPERLINK "doc.rtf" \l "part2" gives doc.rtf#part2, and a place with no target
    // gives #part2.
    return (place.isEmpty() ? target : target + u'#' + place).left(kMaxLinkTarget);
}

QString HyperlinkInstruction(const QString& target) {
    QString quoted;
    quoted.reserve(target.size() + 2);
    for (const QChar ch : target) {
        // Escaping backslash and quote lets Arguments read the target back as one quoted word,
        // spaces included.
        if (ch == u'\\' || ch == u'"') quoted.append(u'\\');
        quoted.append(ch);
    }
    return "HYPERLINK \"" + quoted + "\"";
}

}  // namespace rtf
