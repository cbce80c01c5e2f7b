// The popups' pictures as data files: every NAME.popup in data/popups is rendered and compared with
// NAME.png beside it. The first line names the popup and its settings, the rest is its content:
//   "calculator", then a key script (digits, "," and the button captions / * - + = MS C);
//   "hint SHAPE KIND RESULT", then the hint text (RESULT: the placement result the balloon's tail follows);
//   "list BORDER SELECTED", then one item per line.
// The expected pictures are made on purpose with the target update_popup_render_pictures.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QStringList>
#include <map>
#include <sstream>

#include "gridcontrol/calculator/custom_calculator.h"
#include "gridcontrol/popups/message_window.h"
#include "gridcontrol/popups/popup_list_box.h"
#include "gridcontrol/popups/popup_placement.h"
#include "platform/gui/application.h"
#include "platform/gui/fonts.h"
#include "platform/gui/monitors.h"
#include "tests/support/image_compare.h"

namespace {

namespace fs = std::filesystem;
using gridcontrol::CalcButton;

const fs::path kDir = fs::path(GRIDCONTROL_DATA_DIR);

QStringList ReadLines(const fs::path& file) {
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');
    while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

void Press(gridcontrol::TI_CustomCalculator& calc, const std::string& script) {
    static const std::map<std::string, CalcButton> words = {
        {"/", CalcButton::Divide}, {"*", CalcButton::Multiply}, {"-", CalcButton::Subtract},
        {"+", CalcButton::Add},    {"=", CalcButton::Result},   {"MS", CalcButton::MemoryStore},
        {"C", CalcButton::Clear},  {",", CalcButton::Separator}};
    std::istringstream in(script);
    for (std::string word; in >> word;) {
        if (auto it = words.find(word); it != words.end()) {
            calc.Press(it->second);
            continue;
        }
        for (char c : word) calc.Press(c == ',' ? CalcButton::Separator : static_cast<CalcButton>(c - '0'));
    }
}

QImage Grab(QWidget& w) {
    QImage image(w.size(), QImage::Format_RGB32);
    image.fill(Qt::magenta);  // what the popup leaves unpainted shows
    w.render(&image);
    return image;
}

QImage Calculator(const QStringList& lines) {
    gridcontrol::TI_CustomCalculator calc{nullptr, numbers::NumberSettings{}};
    Press(calc, lines.value(1).toStdString());
    return Grab(calc);
}

// One monitor of 1024 x 768, so that the anchor's place decides the placement result.
class OneMonitor : public gui::Desktop {
  public:
    int MonitorCount() const override { return 1; }
    gui::Rect MonitorBounds(int) const override { return {0, 0, 1024, 768}; }
    gui::Rect WorkArea() const override { return {0, 0, 1024, 768}; }
    int MonitorFromRect(const gui::Rect&) const override { return 0; }
    std::optional<gui::Rect> ActiveWindowBounds() const override { return std::nullopt; }
};

// The balloon is placed below an edit at a spot that gives the case's placement result: 0 in the open,
// 2 at the right edge (moved left), 1 at the bottom (moved up).
QImage Hint(const QStringList& header, const QStringList& lines) {
    gui::SetDesktop(std::make_unique<OneMonitor>());
    const int result = header.value(3).toInt();
    QWidget form;
    form.setGeometry(0, 0, 1024, 768);
    QWidget* edit = new QWidget(&form);
    edit->setGeometry(result == 2 ? 1000 : 100, result == 1 ? 740 : 100, 20, 20);
    form.show();
    gridcontrol::TI_MessageWindow hint(edit);
    hint.SetKind(header.value(2).toInt());
    hint.SetShape(header.value(1).toInt());
    hint.SetText(lines.mid(1).join(u'\n'));
    hint.SetPlacementKind(gridcontrol::kPlaceBelowLeft);
    hint.ShowPopup();
    QImage image = hint.PlacementResult() == result ? Grab(hint) : QImage();
    gui::SetDesktop(nullptr);
    return image;
}

QImage List(const QStringList& header, const QStringList& lines) {
    gridcontrol::TI_PopupListBox list;
    list.SetBorderKind(header.value(1).toInt());
    list.addItems(lines.mid(1));
    list.resize(120, list.WantedHeight());
    list.setCurrentRow(header.value(2).toInt());
    return Grab(list);
}

QImage Render(const QStringList& lines) {
    const QStringList header = lines.value(0).split(u' ', Qt::SkipEmptyParts);
    const QString what = header.value(0);
    if (what == u"calculator") return Calculator(lines);
    if (what == u"hint") return Hint(header, lines);
    if (what == u"list") return List(header, lines);
    return {};
}

class PopupPicture : public ::testing::TestWithParam<std::string> {
  protected:
    static void SetUpTestSuite() {
        gui::EnsureApplication();
        gui::RegisterSystemFonts();
    }
};

TEST_P(PopupPicture, MatchesTheExpectedPicture) {
    const fs::path input = kDir / GetParam();
    const QImage image = Render(ReadLines(input));
    ASSERT_FALSE(image.isNull()) << "cannot read " << input;
    EXPECT_TRUE(testing_support::MatchesPicture(image, fs::path(input).replace_extension(".png")));
}

INSTANTIATE_TEST_SUITE_P(DataFiles, PopupPicture,
                         ::testing::ValuesIn(testing_support::DataFiles(kDir, ".popup")),
                         [](const auto& info) { return testing_support::CaseName(info.param); });

}  // namespace
