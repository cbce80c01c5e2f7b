/*
 * Decodes "data:" URLs into bytes and gives nothing for any other URL. loadResource ignores the
 * resource type and returns only what DataUrlBytes decodes.
 */
#include "ui/richtext/self_contained_document.h"

#include <QUrl>

namespace rtf {

QVariant DataUrlBytes(const QUrl& url) {
    if (url.scheme().compare(QStringLiteral("data"), Qt::CaseInsensitive) != 0) return {};
    const QByteArray text = url.toEncoded(QUrl::RemoveScheme);  // "image/png;base64,iVBOR..."
    const qsizetype comma = text.indexOf(',');
    if (comma < 0) return {};
    // Lowercasing lets ";BASE64" match as well.
    const QByteArray header = text.left(comma).toLower();
    // Percent-decoding comes first, so escaped base64 characters decode correctly.
    const QByteArray payload = QByteArray::fromPercentEncoding(text.mid(comma + 1));
    return header.endsWith(";base64") ? QByteArray::fromBase64(payload) : payload;
}

QVariant SelfContainedDocument::loadResource(int, const QUrl& name) {
    return DataUrlBytes(name);
}

}  // namespace rtf
