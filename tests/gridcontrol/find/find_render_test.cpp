// The find bar's and the grid finder's pictures as data files: every NAME.findbar in data/findbar is
// rendered and compared with NAME.png beside it. The first line says what to show:
//   "bar WIDTH idle" — the bar as it opens;
//   "bar WIDTH searching TERM" — the bar half-way through a scan of 1,000 records for TERM;
//   "bar WIDTH found TERM" / "bar WIDTH nothing TERM" — after the scan, with the balloon below the
//   term box drawn where it stands on the screen;
//   "finder WIDTH HEIGHT", then the list's lines — the grid finder form's client area.
// The expected pictures are made on purpose with the target update_find_render_pictures.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include "gridcontrol/find/custom_grid_finder.h"
#include "gridcontrol/find/find_balloon.h"
#include "gridcontrol/find/find_interface.h"
#include "gridcontrol/popups/message_window.h"
#include "platform/gui/application.h"
#include "platform/gui/fonts.h"
#include "tests/support/image_compare.h"

namespace {

namespace fs = std::filesystem;
using gridcontrol::MemoryDataSet;

const fs::path kDir = fs::path(GRIDCONTROL_DATA_DIR);

QStringList ReadLines(const fs::path& file) {
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');
    while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

QImage Grab(QWidget& w, QColor background = Qt::magenta) {
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(background);
    w.render(&image);
    return image;
}

// Every tenth record holds "Holz".
class PictureFinder : public gridcontrol::TFFindInterface {
  public:
    PictureFinder() : data_(Records()) { SetDataSet(&data_); }
    bool RecordMatches() override {
        if (data_.RecNo() == 500 && onHalfWay) onHalfWay();
        return data_.CurrentText().contains(Term(), Qt::CaseInsensitive);
    }
    std::function<void()> onHalfWay;

  private:
    static std::vector<QString> Records() {
        std::vector<QString> r;
        for (int i = 0; i < 1000; ++i)
            r.push_back(i % 10 == 7 ? QStringLiteral("Holz") : QStringLiteral("Stein"));
        return r;
    }
    MemoryDataSet data_;
};

// The bar with the balloon below it, as they stand on the screen.
QImage WithBalloon(PictureFinder& bar) {
    gridcontrol::TI_MessageWindow* balloon = gridcontrol::FindBalloon();
    if (!balloon) return {};
    const QPoint at = balloon->pos() - bar.pos();
    QImage image(bar.width(), std::max(bar.height(), at.y() + balloon->height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawImage(0, 0, Grab(bar));
    p.drawImage(at, Grab(*balloon, Qt::white));  // on the screen the window's shape cuts the corners
    return image;
}

QImage Bar(const QStringList& header) {
    PictureFinder bar;
    bar.move(0, 0);
    bar.resize(header.value(1).toInt(), bar.height());
    bar.show();
    const QString state = header.value(2);
    if (state == u"idle") return Grab(bar);
    bar.DCCfullS->SetText(header.value(3));
    QImage halfWay;
    bar.onHalfWay = [&] { halfWay = Grab(bar); };
    bar.flfinderClick();
    QImage image = state == u"searching" ? halfWay : WithBalloon(bar);
    gridcontrol::HideFindBalloon();
    return image;
}

QImage Finder(const QStringList& header, const QStringList& lines) {
    gridcontrol::TFCustomGridFinder finder;
    finder.resize(header.value(1).toInt(), header.value(2).toInt());
    finder.SetListText(lines.mid(1).join(u'\n'));
    finder.show();
    if (finder.List() != lines.mid(1)) return {};
    return Grab(finder);
}

QImage Render(const QStringList& lines) {
    const QStringList header = lines.value(0).split(u' ', Qt::SkipEmptyParts);
    if (header.value(0) == u"bar") return Bar(header);
    if (header.value(0) == u"finder") return Finder(header, lines);
    return {};
}

class FindPicture : public ::testing::TestWithParam<std::string> {
  protected:
    static void SetUpTestSuite() {
        gui::EnsureApplication();
        gui::RegisterSystemFonts();
    }
};

TEST_P(FindPicture, MatchesTheExpectedPicture) {
    const fs::path input = kDir / GetParam();
    const QImage image = Render(ReadLines(input));
    ASSERT_FALSE(image.isNull()) << "cannot render " << input;
    EXPECT_TRUE(testing_support::MatchesPicture(image, fs::path(input).replace_extension(".png")));
}

INSTANTIATE_TEST_SUITE_P(DataFiles, FindPicture,
                         ::testing::ValuesIn(testing_support::DataFiles(kDir, ".findbar")),
                         [](const auto& info) { return testing_support::CaseName(info.param); });

}  // namespace
