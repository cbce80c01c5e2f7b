#include "ui/richtext/rtf_pictures.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace rtf {

namespace {

constexpr double kTwipsPerPixel = 15.0;   // at 96 dots per inch
constexpr int kStandInPixels = 32;        // a picture of unknown size
constexpr int kMaxPictureTwips = 100000;  // as the reader clamps them
// The pixels all pictures of one document may decode to: a logo or a photo fits, a few hundred bytes
// that declare pictures of gigapixels do not, and show as stand-ins.
constexpr qint64 kMaxPicturePixels = 4'000'000;
constexpr char kPixelsTakenProperty[] = "rtfPicturePixels";

QByteArray Bytes(const std::string& data) {
    return QByteArray(data.data(), static_cast<qsizetype>(data.size()));
}

bool StartsWith(const QByteArray& bytes, const char* signature) {
    return bytes.startsWith(QByteArray(signature));
}

QSize EncodedSize(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

// Grey with a darker frame: where a picture stands that this program cannot or will not draw. Always
// small: the image format's size scales it when it is painted.
QImage StandIn() {
    QImage image(kStandInPixels, kStandInPixels, QImage::Format_RGB32);
    image.fill(QColor(224, 224, 224));
    QPainter painter(&image);
    painter.setPen(QColor(128, 128, 128));
    painter.drawRect(0, 0, kStandInPixels - 1, kStandInPixels - 1);
    return image;
}

// Takes the pixels of a picture from the document's allowance; false when they do not fit in it.
bool TakePixels(QTextDocument& document, QSize size) {
    if (!size.isValid() || size.isEmpty()) return false;
    const qint64 taken = document.property(kPixelsTakenProperty).toLongLong();
    const qint64 pixels = qint64(size.width()) * size.height();
    if (pixels > kMaxPicturePixels - taken) return false;
    document.setProperty(kPixelsTakenProperty, taken + pixels);
    return true;
}

int Twips(double pixels) {
    return static_cast<int>(std::lround(std::clamp(pixels * kTwipsPerPixel, 0.0, double(kMaxPictureTwips))));
}

}  // namespace

QTextImageFormat AddPicture(const Picture& picture, const QTextCharFormat& format, QTextDocument& document) {
    const QByteArray bytes = Bytes(picture.data);
    const QString name = "rtf-picture:" + QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
    QTextImageFormat image;
    image.merge(format);
    image.setName(name);
    if (picture.kind == Picture::Kind::Other || !TakePixels(document, EncodedSize(bytes))) {
        // Kept in its file form and written back as it came, shown as a stand-in.
        document.addResource(QTextDocument::ImageResource, QUrl(name), StandIn());
        image.setProperty(kPictureSourceProperty, bytes);
    } else {
        document.addResource(QTextDocument::ImageResource, QUrl(name), bytes);
    }
    image.setProperty(kPicturePixelWidthProperty, picture.pixelWidth);
    image.setProperty(kPicturePixelHeightProperty, picture.pixelHeight);
    // Without a size of its own the picture shows at its natural size.
    if (picture.widthTwips > 0 && picture.heightTwips > 0) {
        image.setWidth(picture.widthTwips / kTwipsPerPixel);
        image.setHeight(picture.heightTwips / kTwipsPerPixel);
    }
    return image;
}

std::optional<Picture> PictureOf(const QTextImageFormat& format, const QTextDocument& document) {
    Picture picture;
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    QSize natural;
    if (format.hasProperty(kPictureSourceProperty)) {
        const QByteArray source = format.property(kPictureSourceProperty).toByteArray();
        picture.kind = StartsWith(source, "\x89PNG")    ? Picture::Kind::Png
                       : StartsWith(source, "\xFF\xD8") ? Picture::Kind::Jpeg
                                                        : Picture::Kind::Other;
        picture.data.assign(source.constData(), static_cast<size_t>(source.size()));
        natural =
            picture.kind == Picture::Kind::Other ? resource.value<QImage>().size() : EncodedSize(source);
    } else if (resource.userType() == QMetaType::QByteArray &&
               (StartsWith(resource.toByteArray(), "\x89PNG") ||
                StartsWith(resource.toByteArray(), "\xFF\xD8"))) {
        const QByteArray bytes = resource.toByteArray();
        picture.kind = StartsWith(bytes, "\x89PNG") ? Picture::Kind::Png : Picture::Kind::Jpeg;
        picture.data.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
        natural = EncodedSize(bytes);
    } else {
        // An image from elsewhere (pasted, or bytes of another kind): kept as PNG. Bytes that declare more
        // pixels than a whole document may hold are not decoded at all.
        const bool encoded = resource.userType() == QMetaType::QByteArray;
        const QSize declared = encoded ? EncodedSize(resource.toByteArray()) : QSize();
        if (encoded &&
            (!declared.isValid() || qint64(declared.width()) * declared.height() > kMaxPicturePixels))
            return std::nullopt;
        QImage image = encoded ? QImage::fromData(resource.toByteArray()) : resource.value<QImage>();
        if (image.isNull() && resource.canConvert<QPixmap>()) image = resource.value<QPixmap>().toImage();
        if (image.isNull()) return std::nullopt;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        picture.kind = Picture::Kind::Png;
        picture.data.assign(png.constData(), static_cast<size_t>(png.size()));
        natural = image.size();
    }
    if (picture.data.empty()) return std::nullopt;
    picture.pixelWidth = format.hasProperty(kPicturePixelWidthProperty)
                             ? format.intProperty(kPicturePixelWidthProperty)
                             : std::max(natural.width(), 0);
    picture.pixelHeight = format.hasProperty(kPicturePixelHeightProperty)
                              ? format.intProperty(kPicturePixelHeightProperty)
                              : std::max(natural.height(), 0);
    const double width = format.hasProperty(QTextFormat::ImageWidth) ? format.width() : natural.width();
    const double height = format.hasProperty(QTextFormat::ImageHeight) ? format.height() : natural.height();
    picture.widthTwips = Twips(width);
    picture.heightTwips = Twips(height);
    return picture;
}

}  // namespace rtf
