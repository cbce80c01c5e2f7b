// Opening the calculator and painting it once, against a QDialog with 29 QPushButtons in a grid shown
// and painted once in the same run. The calculator must feel instant: its ratio should stay at most 1.
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QImage>
#include <QPushButton>
#include <cstdlib>

#include "bench/ratio_main.h"
#include "gridcontrol/calculator/custom_calculator.h"
#include "platform/gui/application.h"

namespace {

void PaintOnce(QWidget& w, QImage& image) {
    if (image.size() != w.size()) image = QImage(w.size(), QImage::Format_RGB32);
    w.render(&image);
}

void BM_ButtonDialog(benchmark::State& state) {
    gui::EnsureApplication();
    QImage image;
    for (auto _ : state) {
        QDialog dialog;
        auto* grid = new QGridLayout(&dialog);
        for (int i = 0; i < gridcontrol::kCalculatorButtonCount; ++i)
            grid->addWidget(new QPushButton(QString::fromLatin1(gridcontrol::kCalculatorButtons[i].caption)),
                            i / 6, i % 6);
        dialog.show();
        PaintOnce(dialog, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_ButtonDialog)->Unit(benchmark::kMicrosecond);

void BM_Calculator(benchmark::State& state) {
    gui::EnsureApplication();
    QImage image;
    for (auto _ : state) {
        gridcontrol::TI_CustomCalculator calc;
        calc.ShowPopup();
        PaintOnce(calc, image);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Calculator)->Unit(benchmark::kMicrosecond);

// A key press: the arithmetic and the repaint of the display.
void BM_CalculatorKey(benchmark::State& state) {
    gui::EnsureApplication();
    gridcontrol::TI_CustomCalculator calc;
    calc.ShowPopup();
    QImage image;
    PaintOnce(calc, image);
    for (auto _ : state) {
        calc.Press(gridcontrol::CalcButton::Digit7);
        PaintOnce(calc, image);
        calc.Press(gridcontrol::CalcButton::ClearEntry);
    }
}
BENCHMARK(BM_CalculatorKey)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // Without a screen as well, like the other benchmarks: the calculator is painted into an image.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    return bench::RunWithRatios(argc, argv, {{"BM_Calculator", "BM_ButtonDialog"}});
}
