// Text the canvas blends into image pixels itself must give exactly the pixels the painter's own text
// drawing gives, on any background, in any clip and at any place.
#include <gtest/gtest.h>

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QRandomGenerator>

#include "platform/gui/canvas.h"
#include "tests/ui/ui_test_support.h"
#include "ui/markup/html_draw.h"

namespace {

// Pixels of every value, so that the blending arithmetic meets every channel value. Premultiplied
// images get valid premultiplied pixels of every alpha.
QImage Noise(QSize size, QImage::Format format, quint32 start) {
    QImage image(size, format);
    // A fixed seed gives the same noise on every call, so each draw of a case starts from an
    // identical background, and a fresh Noise with that seed shows what the image looked like
    // before any text was drawn.
    QRandomGenerator random(start);
    for (int y = 0; y < size.height(); ++y) {
        // Both formats used here store one 32-bit QRgb per pixel, so the scan line is written as
        // QRgb values directly.
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const quint32 v = random.generate();
            // qPremultiply scales each colour channel by the alpha, so no channel exceeds alpha;
            // for RGB32 the alpha byte is forced to 0xff.
            if (format == QImage::Format_ARGB32_Premultiplied)
                line[x] = qPremultiply(v);
            else
                line[x] = v | 0xff000000u;
        }
    }
    return image;
}

// One drawing setup; the test draws it once per glyph kernel and compares the images.
struct TextCase {
    const char* name;
    QImage::Format format;
    const char* face;
    int points;
    unsigned style;
    gui::TColor colour;
    QPoint at;         // top left of the text
    QPoint translate;  // of the painter
    QRect clip;        // the painter's clip; none when null
    // Installed on the image's paint engine before the painter starts, as a window's visible
    // region would be; empty means none.
    QRegion systemClip;
};

const QString kText = QString::fromUtf8("Wavy \"fox\" jumps; ÄÖÜ äöüß 0123456789 %&/() Tf.,|");

QImage DrawCase(const TextCase& c, gui::GlyphKernel kernel) {
    // Seed 7 matches the Noise call the test uses to check that text changed some pixels.
    QImage image = Noise(QSize(260, 44), c.format, 7);
    if (!c.systemClip.isEmpty()) image.paintEngine()->setSystemClip(c.systemClip);
    {
        // The painter lives in its own block so that it has ended when the image is returned.
        QPainter painter(&image);
        painter.translate(c.translate);
        if (!c.clip.isNull()) painter.setClipRect(c.clip);
        gui::Canvas canvas(painter);
        // With no brush there is no background fill behind the text, so only glyph pixels differ
        // from the noise.
        canvas.SetBrushColor(gui::clNone);
        gui::Font font;
        font.name = QString::fromLatin1(c.face);
        font.size = c.points;
        font.style = c.style;
        font.color = c.colour;
        canvas.SetFont(font);
        // The rectangle reaches far beyond the 260 x 44 image, and DT_NOCLIP is passed, so only
        // the image edge, the painter's clip and the system clip limit the text.
        gui::Rect r{c.at.x(), c.at.y(), c.at.x() + 600, c.at.y() + 60};
        canvas.SetGlyphKernel(kernel);
        canvas.DrawText(kText, r, gui::DT_SINGLELINE | gui::DT_NOPREFIX | gui::DT_NOCLIP);
    }
    return image;
}

TEST(CanvasText, BlendedTextHasThePaintersPixels) {
    uitest::EnsureApp();
    // The region covers y 0..11 at full width and y 20..43 for x 0..119 only, so text crossing
    // rows 12..19 or the right part of the lower band is cut away.
    const QRegion twoBands = QRegion(0, 0, 260, 12) + QRegion(0, 20, 120, 24);
    // clang-format off
    const TextCase cases[] = {
        {"plain", QImage::Format_RGB32, "Tahoma", 8, 0, gui::clBlack, {2, 4}, {}, {}, {}},
        {"premultiplied surface", QImage::Format_ARGB32_Premultiplied, "Tahoma", 8, 0, 0x2040C0, {2, 4}, {}, {}, {}},
        {"bold, large, coloured", QImage::Format_RGB32, "Tahoma", 14, gui::fsBold, 0x00A0FF, {1, 2}, {}, {}, {}},
        {"italic", QImage::Format_RGB32, "Tahoma", 10, gui::fsItalic, gui::clRed, {3, 6}, {}, {}, {}},
        {"white", QImage::Format_RGB32, "MS Sans Serif", 8, 0, gui::clWhite, {0, 0}, {}, {}, {}},
        {"painter moved", QImage::Format_RGB32, "Tahoma", 8, 0, gui::clBlack, {2, 4}, {7, 9}, {}, {}},
        {"past the left and top edges", QImage::Format_RGB32, "Tahoma", 12, 0, 0x123456, {-5, -6}, {}, {}, {}},
        {"past the right and bottom edges", QImage::Format_RGB32, "Tahoma", 12, 0, 0x654321, {60, 33}, {}, {}, {}},
        {"clip through glyphs", QImage::Format_RGB32, "Tahoma", 10, 0, gui::clBlack, {2, 4}, {}, {13, 7, 101, 6}, {}},
        {"clip and move", QImage::Format_RGB32, "Tahoma", 10, 0, 0x800000, {2, 4}, {-3, 2}, {30, 0, 57, 40}, {}},
        {"window region", QImage::Format_RGB32, "Tahoma", 14, 0, gui::clBlack, {2, 8}, {}, {}, twoBands},
        {"large print", QImage::Format_RGB32, "Tahoma", 36, 0, 0x008000, {-20, -8}, {}, {}, {}},
        {"window region and clip", QImage::Format_ARGB32_Premultiplied, "Tahoma", 14, 0, 0x000080, {2, 8}, {},
         {5, 5, 200, 30}, twoBands},
    };
    // clang-format on
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage painted = DrawCase(c, gui::GlyphKernel::Painter);
        // Guards against a case that draws nothing, where every kernel would trivially match.
        EXPECT_NE(painted, Noise(painted.size(), c.format, 7)) << "text was drawn";
        // Each available kernel other than the painter's own is held to the painter's pixels.
        for (gui::GlyphKernel kernel : gui::AvailableGlyphKernels()) {
            if (kernel == gui::GlyphKernel::Painter) continue;
            SCOPED_TRACE(gui::GlyphKernelName(kernel));
            const long long before = gui::DirectlyBlendedRuns();
            EXPECT_EQ(DrawCase(c, kernel), painted);
            // DirectlyBlendedRuns is a running total; one single-line DrawText must add exactly
            // one, which shows the canvas did the blending itself.
            EXPECT_EQ(gui::DirectlyBlendedRuns(), before + 1) << "the canvas blended the text itself";
        }
    }
}

TEST(CanvasText, PainterStatesTheCanvasCannotMatchGoThroughThePainter) {
    uitest::EnsureApp();
    // Each case applies one painter state; the canvas must leave such text to the painter.
    struct StateCase {
        const char* name;
        void (*set)(QPainter&);
    };
    const StateCase cases[] = {
        {"half opacity", [](QPainter& p) { p.setOpacity(0.5); }},
        {"other composition", [](QPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }},
        {"scaled", [](QPainter& p) { p.scale(2, 2); }},
        {"half-pixel move", [](QPainter& p) { p.translate(0.5, 0); }},
        {"round clip", [](QPainter& p) { p.setClipRegion(QRegion(10, 0, 80, 40, QRegion::Ellipse)); }},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto draw = [&](bool direct) {
            QImage image = Noise(QSize(200, 40), QImage::Format_RGB32, 3);
            {
                QPainter painter(&image);
                // The state is set before the Canvas is made, so the canvas sees it when it
                // decides how to draw.
                c.set(painter);
                gui::Canvas canvas(painter);
                canvas.SetBrushColor(gui::clNone);
                gui::Rect r{2, 4, 300, 40};
                canvas.SetGlyphKernel(direct ? gui::BestGlyphKernel() : gui::GlyphKernel::Painter);
                canvas.DrawText(kText, r, gui::DT_SINGLELINE | gui::DT_NOPREFIX | gui::DT_NOCLIP);
            }
            return image;
        };
        const long long before = gui::DirectlyBlendedRuns();
        const QImage direct = draw(true);
        // An unchanged counter means the canvas handed this text to the painter.
        EXPECT_EQ(gui::DirectlyBlendedRuns(), before);
        // The handed-over text must also give the painter's pixels.
        EXPECT_EQ(direct, draw(false));
    }
}

// Past the size the painter draws glyph by glyph from its cache it fills a run's outlines together.
TEST(CanvasText, PrintLargerThanThePaintersGlyphCacheGoesThroughThePainter) {
    uitest::EnsureApp();
    // 60 points, placed above and left of the image so that the large glyphs cross both edges.
    const TextCase c{"huge", QImage::Format_RGB32, "Tahoma", 60, 0, gui::clBlack, {-10, -20}, {}, {}, {}};
    const long long before = gui::DirectlyBlendedRuns();
    const QImage direct = DrawCase(c, gui::BestGlyphKernel());
    // No run is blended directly, even though the best kernel was requested.
    EXPECT_EQ(gui::DirectlyBlendedRuns(), before);
    EXPECT_EQ(direct, DrawCase(c, gui::GlyphKernel::Painter));
}

// The renderer draws its pieces through the canvas: whole messages come out the same either way.
TEST(CanvasText, RenderedMarkupHasThePaintersPixels) {
    uitest::EnsureApp();
    const char* const markups[] = {
        "<B>Kalkulation kann nicht gespeichert werden:</B><BR>Stream write error",
        "<B>Möglicher Fehler:</B><BR>Die Datei &lt;Vorlux.RTF&gt; kann nicht geöffnet werden, weil sie von "
        "einem anderen Prozess verwendet wird.",
        "Plain <I>italic</I> <FONT color=\"#C00000\" size=\"4\">red and big</FONT> <A href=\"x\">link</A> "
        "x<SUB>2</SUB> <SHADOW>shadow</SHADOW> <P align=\"right\">right</P><HI>marked</HI> <S>gone</S>",
    };
    for (const char* m : markups) {
        SCOPED_TRACE(m);
        auto draw = [&](bool direct) {
            QImage image = Noise(QSize(300, 90), QImage::Format_RGB32, 11);
            QPainter painter(&image);
            gui::Canvas canvas(painter);
            canvas.SetGlyphKernel(direct ? gui::BestGlyphKernel() : gui::GlyphKernel::Painter);
            // HtmlDraw lays the markup out inside the rectangle and draws each piece through this
            // canvas.
            ui::HtmlDraw(canvas, QString::fromUtf8(m), gui::Rect{3, 2, 297, 88});
            return image;
        };
        const long long before = gui::DirectlyBlendedRuns();
        const QImage direct = draw(true);
        // Markup gives several runs (bold, italic, coloured, sub-script and so on), so the count
        // is only required to grow.
        EXPECT_GT(gui::DirectlyBlendedRuns(), before);
        EXPECT_EQ(direct, draw(false));
    }
}

}  // namespace

namespace {

// A child widget painting noise and text; its window's backing store holds what it painted.
class TextWidget : public QWidget {
  public:
    explicit TextWidget(QWidget* parent) : QWidget(parent) {}
    // Read at the next paint event to choose the kernel.
    bool direct = true;
    // Sums over all paint events the runs the canvas blended itself; the test resets it before
    // each part.
    long long blended = 0;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Noise sized to the widget with seed 5 gives the text a varied background on every
        // repaint.
        painter.drawImage(0, 0, Noise(size(), QImage::Format_RGB32, 5));
        gui::Canvas canvas(painter);
        canvas.SetBrushColor(gui::clNone);
        gui::Font font;
        font.size = 12;
        canvas.SetFont(font);
        // Starting at x -3 makes the first glyph cross the widget's left edge.
        gui::Rect r{-3, 2, 400, 40};
        const long long before = gui::DirectlyBlendedRuns();
        canvas.SetGlyphKernel(direct ? gui::BestGlyphKernel() : gui::GlyphKernel::Painter);
        canvas.DrawText(kText, r, gui::DT_SINGLELINE | gui::DT_NOPREFIX | gui::DT_NOCLIP);
        // Only the runs of this paint event are added.
        blended += gui::DirectlyBlendedRuns() - before;
    }
};

// Painted in a window, the text lands where the painter puts it and stays inside the part being
// repainted.
TEST(CanvasText, WindowPaintingHasThePaintersPixels) {
    uitest::EnsureApp();
    QWidget window;
    window.resize(320, 80);
    TextWidget text(&window);
    text.setGeometry(13, 7, 280, 40);
    uitest::ShowActive(&window);
    // The pixels are read back from the backing store as a QImage, so the test is skipped when the
    // window does not paint into an image.
    QPaintDevice* device = window.backingStore() ? window.backingStore()->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image) GTEST_SKIP() << "no image behind the window";
    auto paintPart = [&](bool direct, QRect part) {
        text.direct = direct;
        text.repaint(QRect(0, 0, 280, 40));  // the whole widget first, through the painter
        text.direct = direct;
        text.repaint(part);
        return static_cast<QImage*>(device)->copy(text.geometry());
    };
    // The whole widget, then a small part that cuts through the text, so that the partial repaint
    // must keep the text inside that part.
    const QRect parts[] = {QRect(0, 0, 280, 40), QRect(31, 5, 97, 9)};
    for (const QRect& part : parts) {
        // The x of the part (0 or 31) tells the two traces apart.
        SCOPED_TRACE(part.x());
        text.blended = 0;
        const QImage direct = paintPart(true, part);
        EXPECT_GT(text.blended, 0) << "the canvas blended the text itself";
        EXPECT_EQ(direct, paintPart(false, part));
    }
}

}  // namespace
