// Laying out and drawing the module's own messages (as the message box shows them, 406 pixels wide)
// with the mini-HTML renderer. Baseline: Qt's QTextDocument laying out and drawing the same texts as
// HTML into the same image.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>
#include <cstdlib>
#include <vector>

#include "bench/ratio_main.h"
#include "platform/gui/application.h"
#include "ui/markup/html_draw.h"
#include "ui/markup/markup_layout_cache.h"
#include "ui/markup/markup_paint.h"

namespace {

// Used both as the image width and as the layout width in every case, so the renderer and
// QTextDocument wrap lines at the same width.
constexpr int kWidth = 406;

// Built once, on first use, and shared by every case and iteration. The texts mix tag case (<B>,
// <BR>, <br>) and include an entity and a FONT color.
const QStringList& Messages() {
    static const QStringList messages = [] {
        QStringList m = {
            QString::fromUtf8("<B>Der Auftrag muss im Bearbeitungsmodus sein, und in Netto vorliegen."),
            QString::fromUtf8("<B>Kalkulation kann nicht gespeichert werden:</B><BR>Stream write error"),
            QString::fromUtf8("<B>Möglicher Fehler:</B><BR>Die Datei &lt;Vorlux.RTF&gt; kann nicht geöffnet "
                              "werden, weil sie von einem anderen Prozess verwendet wird."),
            QString::fromUtf8("<B>Die verknüpfte Datei kann nicht geöffnet werden.</B><BR>Trotzdem "
                              "fortfahren?<BR><FONT color=\"#808080\">C:\\Daten\\Aufträge\\Plan.pdf</FONT>"),
        };
        QString lines;
        // Adds a fifth message of 21 lines joined by <br>, a tall text beside the short ones.
        for (int i = 1; i <= 21; ++i)
            lines += QStringLiteral("Position %1: Artikel mit vollem Satz<br>").arg(i);
        m << lines;
        return m;
    }();
    return messages;
}

// Each pass clears the image and draws every message below the previous one. `top` wraps modulo
// 300: with top 280 and a text 40 pixels high, the next message starts at 20.
void DrawMessages(benchmark::State& state, gui::GlyphKernel kernel) {
    QImage image(kWidth, 400, QImage::Format_RGB32);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        gui::Canvas canvas(painter);
        canvas.SetGlyphKernel(kernel);
        canvas.SetBrushColor(gui::clWhite);
        int top = 0;
        for (const QString& m : Messages()) {
            ui::HtmlDrawResult r = ui::HtmlDraw(canvas, m, gui::Rect{0, top, kWidth, 400});
            top = (top + r.textHeight) % 300;
        }
        benchmark::DoNotOptimize(top);
    }
}

void BM_HtmlDraw(benchmark::State& state) {
    // Runs with the kernel gui::BestGlyphKernel returns; BM_HtmlDrawThroughPainter forces the
    // painter kernel for comparison.
    DrawMessages(state, gui::BestGlyphKernel());
}

// Painting texts whose layout is kept, as a label repaints its text: only the painting layer runs.
void BM_HtmlDrawKeptLayout(benchmark::State& state) {
    QImage image(kWidth, 400, QImage::Format_RGB32);
    // Holds one cache per message, matched by index, and kept across passes. `top` restarts at 0
    // each pass and the heights repeat, so each message is asked for with the same rectangle every
    // pass.
    std::vector<ui::MarkupLayoutCache> kept(Messages().size());
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        gui::Canvas canvas(painter);
        canvas.SetBrushColor(gui::clWhite);
        int top = 0;
        for (size_t i = 0; i < kept.size(); ++i) {
            const ui::MarkupLayout& layout =
                kept[i].Get(Messages()[static_cast<qsizetype>(i)], gui::Rect{0, top, kWidth, 400},
                            canvas.GetFont(), gui::clWhite, 0xFF0000);
            ui::PaintMarkup(canvas, layout, {});
            top = (top + layout.textHeight) % 300;
        }
        benchmark::DoNotOptimize(top);
    }
}

// The same with every piece of text drawn through the painter, as when the surface is no image of
// 32-bit pixels (or the painter is scaled, translucent or clipped by a shape).
void BM_HtmlDrawThroughPainter(benchmark::State& state) {
    DrawMessages(state, gui::GlyphKernel::Painter);
}

// Each message gets a new QTextDocument every pass, so its layout is timed just as HtmlDraw lays
// out each time.
void BM_QTextDocumentBaseline(benchmark::State& state) {
    QImage image(kWidth, 400, QImage::Format_RGB32);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter painter(&image);
        int top = 0;
        for (const QString& m : Messages()) {
            QTextDocument document;
            document.setDefaultFont(font);
            document.setDocumentMargin(1);
            document.setHtml(m);
            document.setTextWidth(kWidth);
            // Saving and restoring around the translation keeps each document's offset from
            // carrying over to the next one.
            painter.save();
            painter.translate(0, top);
            document.drawContents(&painter);
            painter.restore();
            // The height is truncated to whole pixels before it moves `top`, as the integer
            // textHeight does in the other cases.
            top = (top + static_cast<int>(document.size().height())) % 300;
        }
        benchmark::DoNotOptimize(top);
    }
}

BENCHMARK(BM_HtmlDraw)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QTextDocumentBaseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HtmlDrawThroughPainter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HtmlDrawKeptLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    gui::EnsureApplication();
    // All three ratios use the QTextDocument case as their baseline.
    return bench::RunWithRatios(argc, argv,
                                {{"BM_HtmlDraw", "BM_QTextDocumentBaseline"},
                                 {"BM_HtmlDrawThroughPainter", "BM_QTextDocumentBaseline"},
                                 {"BM_HtmlDrawKeptLayout", "BM_QTextDocumentBaseline"}});
}
