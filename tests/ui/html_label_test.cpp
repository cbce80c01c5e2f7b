/*
 * Exercises TKTHTM, the markup label, through its setters, painting and mouse events. The fixture
 * routes shell opening to a recorder in SetUp and removes it in TearDown, and Layout runs HtmlDraw
 * directly so label sizes and anchor positions can be compared with the renderer's own
 * measurements. The tests cover joined text lines, both auto-size modes, anchor lookup inside
 * bevels and border, relayout after text, width or font changes, which link kinds a click opens,
 * and the cursor over anchors.
 */
#include "ui/markup/html_label.h"
#include "ui/markup/html_draw.h"

#include <gtest/gtest.h>

#include "platform/gui/align.h"
#include "platform/gui/shell.h"
#include "tests/ui/ui_test_support.h"

namespace {

using ui::TKTHTM;

class HtmlLabel : public ::testing::Test {
  protected:
    void SetUp() override {
        uitest::EnsureApp();
        // Records each target and returns openResult, so a test can make opening fail.
        gui::SetShellOpen([this](const QString& target) {
            opened.push_back(target);
            return openResult;
        });
    }
    // The hook captures this, so it is cleared before the fixture goes away.
    void TearDown() override { gui::SetShellOpen({}); }

    // What the renderer reports for a text laid out in a rectangle, in the label's font.
    static ui::HtmlDrawResult Layout(const QString& text, gui::Rect r) {
        QImage scratch(1, 1, QImage::Format_RGB32);
        QPainter p(&scratch);
        gui::Canvas canvas(p);
        return ui::HtmlDraw(canvas, text, r, {});
    }

    std::vector<QString> opened;
    gui::ShellOpenResult openResult = gui::ShellOpenResult::Ok;
};

TEST_F(HtmlLabel, LinesRunTogether) {
    TKTHTM label;
    // The two lines are joined with no separator and kept as a single entry.
    label.SetHTMLText({QStringLiteral("eins"), QStringLiteral("zwei")});
    EXPECT_EQ(label.RenderingText(), "einszwei");
    EXPECT_EQ(label.HTMLText().size(), 1);
}

TEST_F(HtmlLabel, VerticalAutoSizeWrapsAtTheWidth) {
    QWidget parent;
    parent.resize(120, 300);
    auto* label = new TKTHTM(&parent);
    label->SetAutoSizeType(ui::asVertical);
    label->SetAutoSizing(true);
    label->SetAlign(gui::alTop);
    const QString text = QStringLiteral("Ein etwas laengerer Satz, der in dieser Breite umbrechen muss.");
    label->SetPreparedText(text);
    label->RenderOnce();
    // A very tall rectangle, so no line is dropped; the label must keep the parent's width of 120
    // and be exactly six pixels taller than the wrapped text.
    ui::HtmlDrawResult expected = Layout(text, gui::Rect{0, 0, 120, 100000});
    ASSERT_GT(expected.lineCount, 1);
    EXPECT_EQ(label->width(), 120);
    EXPECT_EQ(label->height(), expected.textHeight + 6);
}

TEST_F(HtmlLabel, BothWaysAutoSizeDoesNotWrap) {
    TKTHTM label;
    label.resize(30, 10);
    label.SetAutoSizeType(ui::asBoth);
    label.SetAutoSizing(true);
    const QString text = QStringLiteral("nicht umbrechen bitte");
    label.SetPreparedText(text);
    label.RenderOnce();
    // With unbounded width the text takes one line; the label grows to the text plus six pixels
    // both ways, regardless of its 30-by-10 start.
    ui::HtmlDrawResult expected = Layout(text, gui::Rect{0, 0, 100000, 100000});
    EXPECT_EQ(expected.lineCount, 1);
    EXPECT_EQ(label.width(), expected.textWidth + 6);
    EXPECT_EQ(label.height(), expected.textHeight + 6);
}

TEST_F(HtmlLabel, AnchorsAreHitWhereTheyAreDrawnInsideBevelsAndBorder) {
    TKTHTM label;
    label.resize(300, 60);
    label.SetColor(gui::clWhite);
    label.SetBevelOuter(gui::bvRaised);
    label.SetBevelInner(gui::bvLowered);
    label.SetBevelWidth(2);
    label.SetBorderWidth(3);
    label.SetPreparedText(QStringLiteral("vorher <A href=\"http://example.test/\">Verweis</A> nachher"));
    QImage image(label.size(), QImage::Format_RGB32);
    {
        QPainter p(&image);
        label.PaintTo(p);
    }
    // The anchor is drawn in pure blue, so the box around the blue pixels is where it lies in the
    // label.
    QRect blue;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == QColor(0, 0, 255)) blue = blue.united(QRect(x, y, 1, 1));
    ASSERT_FALSE(blue.isNull());
    EXPECT_GE(blue.left(), 2 + 3 + 2 + 2) << "text starts inside bevels and border";
    // AnchorAt also sets AnchorUnderMouse: 1 over the link, then -1 after the miss 15 pixels below
    // it.
    EXPECT_EQ(label.AnchorAt(blue.center()), "http://example.test/");
    EXPECT_EQ(label.AnchorUnderMouse(), 1);
    EXPECT_EQ(label.AnchorAt(QPoint(blue.center().x(), blue.bottom() + 15)), QString());
    EXPECT_EQ(label.AnchorUnderMouse(), -1);
}

TEST_F(HtmlLabel, AnchorLookupFollowsTheTextTheWidthAndTheFont) {
    TKTHTM label;
    label.resize(300, 60);
    label.SetPreparedText(QStringLiteral("<A href=\"a\">eins</A> zwei <A href=\"b\">drei</A>"));
    // The width of "eins zwei d" ends inside "drei", giving a point on the second anchor; h is the
    // cell height without external leading.
    const ui::HtmlDrawResult line = Layout(QStringLiteral("eins zwei d"), gui::Rect{0, 0, 300, 60});
    const int h = gui::CellMetricsOf(label.GetFont()).Height();
    const QPoint onDrei(line.textWidth, h / 2);
    EXPECT_EQ(label.AnchorAt(onDrei), "b");
    EXPECT_EQ(label.AnchorUnderMouse(), 2);
    label.SetPreparedText(QStringLiteral("<A href=\"c\">eins zwei drei</A>"));
    EXPECT_EQ(label.AnchorAt(onDrei), "c") << "a new text is laid out anew";
    EXPECT_EQ(label.AnchorUnderMouse(), 1);
    label.SetPreparedText(QStringLiteral("<A href=\"a\">eins</A> zwei <A href=\"b\">drei</A>"));
    // One pixel wider than that point, "drei" no longer fits and moves to the second line, where x
    // = 4 hits it.
    label.resize(line.textWidth + 1, 60);
    EXPECT_EQ(label.AnchorAt(onDrei), QString()) << "narrower: drei is on the second line";
    EXPECT_EQ(label.AnchorAt(QPoint(4, h + h / 2)), "b");
    label.resize(300, 60);
    const QPoint afterEins(Layout(QStringLiteral("eins"), gui::Rect{0, 0, 300, 60}).textWidth + 4, h / 2);
    EXPECT_EQ(label.AnchorAt(afterEins), QString());
    // A 16-point font widens "eins" past the point 4 pixels after its 8-point end.
    gui::Font big;
    big.size = 16;
    label.SetFont(big);
    EXPECT_EQ(label.AnchorAt(afterEins), "a") << "in a bigger font eins reaches the point";
}

TEST_F(HtmlLabel, ClickOpensOnlyWebAndMailLinks) {
    TKTHTM label;
    label.resize(400, 40);
    int linkOpened = 0;
    // Called once for each link that opens, with a null sender; two of the four cases open.
    label.OnLinkOpened = [&](QObject* sender) {
        EXPECT_EQ(sender, nullptr);
        ++linkOpened;
    };
    struct Case {
        const char* href;
        const char* opened;  // null: nothing opened
    };
    const Case cases[] = {
        {"C:\\Daten\\Plan.pdf", nullptr},
        {"FILE:///tmp/plan.pdf", nullptr},  // the desktop opens no local file from a link
        {"mailto:info@example.test", "mailto:info@example.test"},
        {"https://example.test/x", "https://example.test/x"},
    };
    for (const Case& c : cases) {
        opened.clear();
        label.SetPreparedText(QStringLiteral("<A href=\"%1\">Verweis</A>").arg(QString::fromLatin1(c.href)));
        QImage scratch(1, 1, QImage::Format_RGB32);
        const int y = gui::CellMetricsOf(label.GetFont()).Height() / 2;
        // Press and release at x = 5 on the first line land at the start of the link.
        uitest::Mouse(&label, QEvent::MouseButtonPress, {5, y});
        uitest::Mouse(&label, QEvent::MouseButtonRelease, {5, y});
        if (c.opened) {
            ASSERT_EQ(opened.size(), 1u) << c.href;
            EXPECT_EQ(opened[0], QString::fromLatin1(c.opened));
        } else {
            EXPECT_TRUE(opened.empty()) << c.href;
        }
    }
    EXPECT_EQ(linkOpened, 2);
    // The hook now reports no association, so the counter must stay at 2.
    openResult = gui::ShellOpenResult::NoAssociation;
    uitest::Mouse(&label, QEvent::MouseButtonPress, {5, 5});
    EXPECT_EQ(linkOpened, 2) << "a failed open is no opened link";
}

}  // namespace

namespace {

// A mouse move with no button shows the pointing hand over the anchor and the arrow at x = 250,
// past the text.
TEST(HtmlLabelCursor, HandOverAnchorsOnly) {
    uitest::EnsureApp();
    TKTHTM label;
    label.resize(300, 40);
    label.SetPreparedText(QStringLiteral("<A href=\"http://example.test\">Verweis</A> Text"));
    const int y = gui::CellMetricsOf(label.GetFont()).Height() / 2;
    uitest::Mouse(&label, QEvent::MouseMove, {5, y}, Qt::NoButton);
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(label.AnchorUnderMouse(), 1);
    uitest::Mouse(&label, QEvent::MouseMove, {250, y}, Qt::NoButton);
    EXPECT_EQ(label.cursor().shape(), Qt::ArrowCursor);
}

}  // namespace
