/*
 * Compares an image a test rendered with an expected PNG file, or rewrites that file when
 * VORLUX_UPDATE_RENDER holds a non-empty value. MatchesPicture converts both images to 32-bit RGB
 * and compares them. On a mismatch it saves the rendered image beside the expected one and reports
 * either the two sizes or, through DiffBox and DifferingPixels, how many pixels differ and their
 * bounding box. DataFiles and CaseName turn a folder of input files into a sorted list of case
 * names that are usable as test names.
 */
#include "tests/support/image_compare.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace testing_support {

namespace fs = std::filesystem;

namespace {

QString ToQ(const fs::path& p) {
    return QString::fromStdString(p.string());
}

fs::path ActualPath(const fs::path& expected) {
    fs::path actual = expected;
    // replace_extension swaps only the last extension, so "bold.png" becomes "bold.actual.png"; a
    // name without an extension gets ".actual.png" appended.
    actual.replace_extension(".actual.png");
    return actual;
}

// Walks only a's width and height, so both images must have the same size; MatchesPicture calls it
// only after its size check.
long long DifferingPixels(const QImage& a, const QImage& b) {
    long long n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

}  // namespace

bool UpdatingPictures() {
    const char* v = std::getenv("VORLUX_UPDATE_RENDER");
    // An unset variable and one set to the empty string both mean a normal comparison run.
    return v && *v;
}

QRect DiffBox(const QImage& a, const QImage& b) {
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

::testing::AssertionResult MatchesPicture(const QImage& actualImage, const fs::path& expected) {
    // QImage equality also compares formats, so both sides are brought to RGB32 before comparing;
    // an image with the same colours in another format then still matches.
    const QImage actual = actualImage.convertToFormat(QImage::Format_RGB32);
    const fs::path actualPath = ActualPath(expected);
    if (UpdatingPictures()) {
        std::error_code ec;
        // The error_code overload reports a file that does not exist through ec instead of
        // throwing, so a stale NAME.actual.png is dropped if present and ignored otherwise.
        fs::remove(actualPath, ec);
        if (!actual.save(ToQ(expected), "PNG"))
            return ::testing::AssertionFailure() << "cannot write " << expected;
        return ::testing::AssertionSuccess() << "wrote " << expected;
    }
    // A file that does not exist or cannot be read loads as a null QImage, and converting a null
    // image leaves it null, which the next check catches.
    const QImage wanted = QImage(ToQ(expected)).convertToFormat(QImage::Format_RGB32);
    if (wanted.isNull())
        return ::testing::AssertionFailure()
               << "no expected picture " << expected << "; make it on purpose (VORLUX_UPDATE_RENDER=1)";
    if (wanted.size() == actual.size() && wanted == actual) {
        std::error_code ec;
        fs::remove(actualPath, ec);
        return ::testing::AssertionSuccess();
    }
    // The result of save is not checked; the failure below names actualPath in either case.
    actual.save(ToQ(actualPath), "PNG");
    auto failure = ::testing::AssertionFailure();
    failure << expected.filename() << " differs; the picture made is " << actualPath;
    if (wanted.size() != actual.size()) {
        return failure << " (size " << actual.width() << "x" << actual.height() << ", expected "
                       << wanted.width() << "x" << wanted.height() << ")";
    }
    const QRect box = DiffBox(wanted, actual);
    return failure << " (" << DifferingPixels(wanted, actual) << " pixels differ within x " << box.left()
                   << ".." << box.right() << ", y " << box.top() << ".." << box.bottom() << ")";
}

std::vector<std::string> DataFiles(const fs::path& dir, const std::string& extension) {
    std::vector<std::string> names;
    std::error_code ec;
    // If the folder does not exist, the iterator sets ec and yields nothing, so the result is an
    // empty list instead of an exception.
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().extension() == extension) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string CaseName(const std::string& fileName) {
    std::string name = fileName;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

}  // namespace testing_support
