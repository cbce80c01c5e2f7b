#pragma once
// Pictures of the rich-text model in a Qt text document: an image format that names a resource of the
// document. PNG and JPEG bytes are the resource itself, so the document shows them and gives them back
// unchanged; a picture of another kind, or one whose pixels would pass what one document may decode,
// is shown as a small grey stand-in scaled to its size and keeps its file form in a property of the
// format.
#include <QTextFormat>
#include <optional>

#include "ui/richtext/rtf_document.h"

class QTextDocument;
class QTextImageFormat;

namespace rtf {

inline constexpr int kPictureSourceProperty = QTextFormat::UserProperty + 0x5255;
inline constexpr int kPicturePixelWidthProperty = QTextFormat::UserProperty + 0x5256;
inline constexpr int kPicturePixelHeightProperty = QTextFormat::UserProperty + 0x5257;

// Adds the picture's resource to `document` and returns the image format that shows it; `format` holds
// the character format of the run.
QTextImageFormat AddPicture(const Picture& picture, const QTextCharFormat& format, QTextDocument& document);

// The picture that an image format of `document` shows, or nothing when its image cannot be found.
std::optional<Picture> PictureOf(const QTextImageFormat& format, const QTextDocument& document);

}  // namespace rtf
