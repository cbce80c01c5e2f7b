#pragma once
// The bridge between the rich-text model and Qt's text document that the editor shows. Font sizes of
// the screen are taken at 96 dots per inch, the resolution the footer texts were written for, so that
// a font given in pixels (the editor's "Tahoma" of height -13) reports the points it really has there.
//
// Tables become Qt tables: the cell edges of all rows make the columns, a cell that covers several of
// them spans them, and every cell keeps its own edges, so that a table comes back as it came. Pictures
// become images whose bytes are resources of the document; a picture the screen cannot show keeps its
// file form beside a grey stand-in of its size. Links are anchors.
#include <QFont>
#include <QTextCharFormat>
#include <QTextFormat>

#include "ui/richtext/rtf_document.h"

class QTextDocument;

namespace rtf {

// Character property that marks protected text in a Qt text document.
inline constexpr int kProtectedProperty = QTextFormat::UserProperty + 0x5254;

Qt::Alignment ToQtAlignment(Alignment alignment);
Alignment FromQtAlignment(Qt::Alignment alignment);

// Size of a font in half points at 96 dpi, whether it was given in points or in pixels.
int HalfPointsOf(const QFont& font);

// The model format of a Qt character format; what the format leaves open comes from `defaultFont`.
CharFormat FromQtFormat(const QTextCharFormat& format, const QFont& defaultFont);
// The Qt character format of a model format; an empty font name or size 0 leaves that property open.
QTextCharFormat ToQtFormat(const CharFormat& format);

// Replaces the whole content of `target` by `source`. Undo recording is left to the caller.
void ToTextDocument(const Document& source, QTextDocument& target);
// The content of `source`. Pictures are looked up among the resources of `pictures` (by default the
// source itself, which a copied fragment does not have); a picture that cannot be found is left out.
Document FromTextDocument(const QTextDocument& source, const QTextDocument* pictures = nullptr);
// Makes the pictures of `from` known to `to`, so that a fragment of `from` inserted there shows them.
void CopyPictures(const QTextDocument& from, QTextDocument& to);

}  // namespace rtf
