// The mini-HTML renderer's pictures as data files: every NAME.markup in data/markup is drawn into a white
// image in the default font (Tahoma 8, black) and compared with NAME.png beside it. A first line
// "@size WxH" sets the image and layout rectangle (default 300 x 60); the rest of the file is the markup
// (UTF-8; line feeds are dropped by the renderer, so a case may span lines). The expected pictures are
// made on purpose with the target update_ui_render_pictures.
#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>
#include <QRegularExpression>

#include "tests/support/image_compare.h"
#include "tests/ui/ui_test_support.h"
#include "ui/markup/html_draw.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDir = fs::path(UI_DATA_DIR) / "markup";

struct MarkupCase {
    QSize size{300, 60};
    QString markup;
};

MarkupCase ReadCase(const fs::path& file) {
    QFile in(QString::fromStdString(file.string()));
    MarkupCase c;
    if (!in.open(QIODevice::ReadOnly)) return c;
    QString text = QString::fromUtf8(in.readAll());
    static const QRegularExpression sizeLine(QStringLiteral("^@size (\\d+)x(\\d+)\n"));
    if (auto m = sizeLine.match(text); m.hasMatch()) {
        c.size = QSize(m.captured(1).toInt(), m.captured(2).toInt());
        text.remove(0, m.capturedLength());
    }
    if (text.endsWith(u'\n')) text.chop(1);
    c.markup = text;
    return c;
}

QImage Draw(const MarkupCase& c) {
    QImage image(c.size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    gui::Canvas canvas(p);
    canvas.SetBrushColor(gui::clWhite);
    ui::HtmlDraw(canvas, c.markup, gui::Rect::FromSize(0, 0, c.size.width(), c.size.height()));
    return image;
}

class MarkupPicture : public ::testing::TestWithParam<std::string> {
  protected:
    static void SetUpTestSuite() { uitest::EnsureApp(); }
};

TEST_P(MarkupPicture, MatchesTheExpectedPicture) {
    const fs::path input = kDir / GetParam();
    const MarkupCase c = ReadCase(input);
    ASSERT_FALSE(c.markup.isEmpty()) << "cannot read " << input;
    EXPECT_TRUE(testing_support::MatchesPicture(Draw(c), fs::path(input).replace_extension(".png")));
}

INSTANTIATE_TEST_SUITE_P(DataFiles, MarkupPicture,
                         ::testing::ValuesIn(testing_support::DataFiles(kDir, ".markup")),
                         [](const auto& info) { return testing_support::CaseName(info.param); });

}  // namespace
