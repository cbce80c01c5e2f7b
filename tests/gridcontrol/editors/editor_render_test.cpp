// The cell editors' pictures as data files: every NAME.editor in data/editors is rendered and compared
// with NAME.png beside it. The first line names the case, the rest is its content:
//   "amount WIDTH", then the text of an amount cell's numeric editor with its calculator button;
//   "picklist SELECTED", then the items of a pick-list editor whose list is open below it;
//   "hint", then the error hint text shown below an edit that failed its exit check.
// The editor (and its popup) are drawn into one picture on a white form, as the user sees them.
// The expected pictures are made on purpose with the target update_editor_render_pictures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStringList>

#include "gridcontrol/editors/edit_types.h"
#include "gridcontrol/editors/error_hint.h"
#include "gridcontrol/editors/ti_custom_edit.h"
#include "gridcontrol/editors/ti_inplace_combo_edit.h"
#include "gridcontrol/editors/ti_inplace_float_edit.h"
#include "gridcontrol/popups/message_window.h"
#include "numbers/number_settings.h"
#include "platform/gui/application.h"
#include "platform/gui/color.h"
#include "platform/gui/fonts.h"
#include "platform/gui/monitors.h"
#include "tests/support/image_compare.h"

namespace {

namespace fs = std::filesystem;

const fs::path kDir = fs::path(GRIDCONTROL_DATA_DIR);
const QSize kPicture(260, 150);

QStringList ReadLines(const fs::path& file) {
    QFile in(QString::fromStdString(file.string()));
    if (!in.open(QIODevice::ReadOnly)) return {};
    QStringList lines = QString::fromUtf8(in.readAll()).split(u'\n');
    while (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

class OneMonitor : public gui::Desktop {
  public:
    int MonitorCount() const override { return 1; }
    gui::Rect MonitorBounds(int) const override { return {0, 0, 1024, 768}; }
    gui::Rect WorkArea() const override { return {0, 0, 1024, 768}; }
    int MonitorFromRect(const gui::Rect&) const override { return 0; }
    std::optional<gui::Rect> ActiveWindowBounds() const override { return std::nullopt; }
};

// A white form at the screen's top-left with the editor on it; popups are drawn where they stand.
struct Stage {
    QWidget form;
    Stage() {
        form.setWindowFlag(Qt::FramelessWindowHint);
        form.setGeometry(0, 0, kPicture.width(), kPicture.height());
        QPalette p = form.palette();
        p.setColor(QPalette::Window, Qt::white);
        form.setPalette(p);
        form.setAutoFillBackground(true);
    }
    void Show() {
        form.show();
        QApplication::processEvents();
    }
    QImage Grab(const std::vector<QWidget*>& popups) {
        QImage image(kPicture, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        form.render(&image);
        QPainter p(&image);
        for (QWidget* popup : popups) {
            if (!popup) continue;
            if (!popup->isVisible()) continue;
            const QPoint at = popup->pos() - form.pos();
            popup->render(&p, at, QRegion(), QWidget::DrawChildren);
        }
        return image;
    }
};

void EditorLook(QLineEdit& edit) {
    QPalette p = edit.palette();
    p.setColor(QPalette::Base, gui::ToQColor(gridcontrol::kInplaceEditorColor));
    edit.setPalette(p);
    edit.setFont(QFont("Tahoma", 8));
    edit.setFocusPolicy(Qt::NoFocus);  // no caret: it blinks
}

QImage Amount(const QStringList& header, const QStringList& lines) {
    Stage stage;
    auto* edit = new gridcontrol::TI_InplaceFloatEdit(&stage.form);
    EditorLook(*edit);
    edit->setGeometry(20, 20, header.value(1).toInt(), 18);
    edit->SetKind(deCurrency);
    edit->SetPrecision(2);
    edit->SetDigits(2);
    edit->SetTyped();
    edit->StartEditing(lines.value(1), lines.value(1).toStdString());
    stage.Show();
    edit->deselect();
    return stage.Grab({});
}

QImage PickList(const QStringList& header, const QStringList& lines) {
    Stage stage;
    auto* edit = new gridcontrol::TI_InplaceComboEdit(&stage.form);
    EditorLook(*edit);
    edit->setGeometry(20, 20, 90, 18);
    edit->SetItems(lines.mid(1));
    edit->SetEditable(false);
    const int selected = header.value(1).toInt();
    edit->setText(lines.value(1 + selected));
    edit->SetItemIndex(selected);
    stage.Show();
    edit->ShowDropDown();
    QApplication::processEvents();
    QImage image = stage.Grab({edit->List()});
    edit->CloseDropDown(false, true);
    return image;
}

QImage Hint(const QStringList& lines) {
    Stage stage;
    auto* edit = new gridcontrol::TI_CustomEdit(&stage.form);
    edit->setGeometry(20, 20, 120, 21);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->SetCanEmpty(false);
    const QString text = lines.mid(1).join(u'\n');
    edit->OnGetErrorHint = [text](QObject*, int, QString& hint) { hint = text; };
    stage.Show();
    edit->Exit();
    QApplication::processEvents();
    QImage image = stage.Grab({gridcontrol::error_hint::Current()});
    gridcontrol::error_hint::Hide();
    return image;
}

QImage Render(const QStringList& lines) {
    const QStringList header = lines.value(0).split(u' ', Qt::SkipEmptyParts);
    const QString what = header.value(0);
    gui::SetDesktop(std::make_unique<OneMonitor>());
    QImage image;
    if (what == u"amount") image = Amount(header, lines);
    if (what == u"picklist") image = PickList(header, lines);
    if (what == u"hint") image = Hint(lines);
    gui::SetDesktop(nullptr);
    QApplication::processEvents();
    return image;
}

class EditorPicture : public ::testing::TestWithParam<std::string> {
  protected:
    static void SetUpTestSuite() {
        gui::EnsureApplication();
        gui::RegisterSystemFonts();
        numbers::ResetSettings(numbers::NumberSettings{});
    }
};

TEST_P(EditorPicture, MatchesTheExpectedPicture) {
    const fs::path input = kDir / GetParam();
    const QImage image = Render(ReadLines(input));
    ASSERT_FALSE(image.isNull()) << "cannot read " << input;
    EXPECT_TRUE(testing_support::MatchesPicture(image, fs::path(input).replace_extension(".png")));
}

INSTANTIATE_TEST_SUITE_P(DataFiles, EditorPicture,
                         ::testing::ValuesIn(testing_support::DataFiles(kDir, ".editor")),
                         [](const auto& info) { return testing_support::CaseName(info.param); });

}  // namespace
