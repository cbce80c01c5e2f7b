// Render tests as data files: each input in data/ beside the picture it must give. An order-line payload
// (.lines) is shown in the preview view as the order viewer shows it; a mouse case (.mouse) does a mouse
// script on such an order, a key case (.keys) types a key script into it opened for editing; a skin file
// (.skm) is applied to the function window. A picture that differs is written beside the expected one as
// NAME.actual.png; the expected pictures are made on purpose with regenerate.sh (VORLUX_UPDATE_RENDER=1),
// never by a test run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "grid/data_grid.h"
#include "grid/rich_edit_with_links.h"
#include "grid/smart_data_grid_view.h"
#include "numbers/number_settings.h"
#include "platform/gui/application.h"
#include "plugin/function1.h"
#include "tests/support/temp_dir.h"
#include "tools/orderview/key_script.h"
#include "tools/orderview/mouse_script.h"
#include "tools/orderview/order_display.h"
#include "tools/orderview/order_input.h"
#include "ui/skin/color_wrapper.h"
#include "ui/skin/skin_file.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDataDir = RENDER_DATA_DIR;

std::vector<std::string> Cases() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(kDataDir)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".lines" || ext == ".skm" || ext == ".mouse" || ext == ".keys")
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Painting settles second-line rows over a pass or two.
QImage Settled(QWidget& window, bool show = true) {
    if (show) window.show();
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        window.grab();
    }
    QApplication::processEvents();
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

struct Script {
    enum Kind { None, Mouse, Keys } kind = None;
    std::string text;
};

// The order of a .lines file in the view; a mouse script is done on its grid once it shows; a key script
// is typed into it opened for editing (the view's read-only mode lifted, as orderview --edit does).
QImage RenderOrder(const fs::path& input, const Script& script = {}) {
    TFSmartDataGridView view;
    view.resize(640, 330);
    view.RTOP->setPlainText(QStringLiteral("Angebot A2026-0117, siehe www.example.com"));
    view.RBOTTOM->setPlainText(QStringLiteral("Zahlbar innert 30 Tagen netto."));
    orderview::ShowOrder(view, orderview::ReadOrderInput(ReadAll(input)), script.kind == Script::Keys);
    view.DataGridOrder->setFocus();
    if (script.kind == Script::None) return Settled(view);
    Settled(view);
    if (script.kind == Script::Mouse)
        orderview::SendMouse(orderview::ParseMouseScript(script.text), *view.DataGridOrder);
    else
        orderview::SendKeys(orderview::ParseKeyScript(script.text), view.DataGridOrder);
    return Settled(view);
}

// A mouse or key case: the name of a .lines file beside it, then the script done on its grid.
QImage RenderScriptCase(const fs::path& input, Script::Kind kind) {
    const std::string text = ReadAll(input);
    const size_t blank = text.find(' ');
    const std::string script = blank == std::string::npos ? "" : text.substr(blank + 1);
    return RenderOrder(kDataDir / text.substr(0, blank), {kind, script});
}

QImage RenderSkinnedFunctionWindow(const fs::path& skin) {
    auto window = plugin::TFCalcBasisClass::Create<plugin::TFFunction1>();
    testing_support::TempDir dumps;
    ui::ApplySkin(window.get(), ui::ReadSkinFile(skin.string()), dumps.Path());
    // Not shown: showing starts the calculation, which needs a host.
    return Settled(*window, false);
}

// The bounding box of the pixels that differ.
QRect DiffBox(const QImage& a, const QImage& b) {
    QRect box;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) box |= QRect(x, y, 1, 1);
    return box;
}

class Render : public ::testing::TestWithParam<std::string> {
  protected:
    static void SetUpTestSuite() {
        gui::EnsureApplication();
        numbers::ResetSettings(numbers::NumberSettings{});
    }
};

TEST_P(Render, MatchesTheExpectedPicture) {
    const fs::path input = kDataDir / GetParam();
    const fs::path expectedPath = fs::path(input).replace_extension(".png");
    const fs::path actualPath = fs::path(input).replace_extension(".actual.png");
    const QImage actual = input.extension() == ".skm"     ? RenderSkinnedFunctionWindow(input)
                          : input.extension() == ".mouse" ? RenderScriptCase(input, Script::Mouse)
                          : input.extension() == ".keys"  ? RenderScriptCase(input, Script::Keys)
                                                          : RenderOrder(input);
    if (std::getenv("VORLUX_UPDATE_RENDER")) {
        ASSERT_TRUE(actual.save(QString::fromStdString(expectedPath.string())));
        return;
    }
    const QImage expected =
        QImage(QString::fromStdString(expectedPath.string())).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(expected.isNull()) << "no expected picture " << expectedPath
                                    << "; make it with regenerate.sh";
    if (expected.size() == actual.size() && expected == actual) {
        fs::remove(actualPath);
        return;
    }
    actual.save(QString::fromStdString(actualPath.string()));
    const QRect box = expected.size() == actual.size() ? DiffBox(expected, actual) : QRect();
    FAIL() << GetParam() << " renders differently; see " << actualPath << " (size " << actual.width() << "x"
           << actual.height() << ", expected " << expected.width() << "x" << expected.height()
           << ", differing pixels within x " << box.x() << ".." << box.right() << ", y " << box.y() << ".."
           << box.bottom() << ")";
}

std::string CaseName(const ::testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(DataFiles, Render, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
