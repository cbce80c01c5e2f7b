// How long the user waits for the function window: from CalcModuleRun to the window's first paint, for an
// empty order and for 20,000 order lines. Baseline: a plain dialog with the same controls (a tab widget, a
// rich-text label, a rich-text editor and two buttons), built, shown and painted once in the same process.
// Each window is closed as soon as its first paint is done; closing is not measured.
#include <sys/resource.h>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "bench/order_lines.h"
#include "bench/ratio_main.h"
#include "plugin/param_table_text.h"
#include "plugin/payload_compression.h"
#include "tests/support/shm_area.h"

extern "C" int32_t CalcModuleRun(const char* name);

namespace {

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The timed part of every iteration as one pair of callbacks: the clock runs, and the page faults taken
// while it runs are counted (a fault costs far more than the bytes it brings on a virtual machine).
struct TimedPart {
    benchmark::State& state;
    long faults = 0;
    long faultsAtStart = 0;
    std::function<void()> Start() {
        return [this] {
            faultsAtStart = MinorFaults();
            state.ResumeTiming();
        };
    }
    std::function<void()> Stop() {
        return [this] {
            state.PauseTiming();
            faults += MinorFaults() - faultsAtStart;
        };
    }
    ~TimedPart() {
        state.counters["faults"] =
            benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
    }
};

// Watches for the first paint of the modal window (or the first event of another type) and, once the
// event that brought it is over, calls `done` and closes the window.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(std::function<void()> done, QEvent::Type type = QEvent::Paint)
        : done_(std::move(done)), type_(type) {
        qApp->installEventFilter(this);
    }
    ~FirstPaint() override { qApp->removeEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (seen_ || event->type() != type_ || widget == nullptr) return false;
        QWidget* window = widget->window();
        if (window != QApplication::activeModalWidget() && !window->isModal()) return false;
        seen_ = true;
        // The whole window is painted within the event that brought this paint; what comes next is after.
        QTimer::singleShot(0, window, [this, window] {
            done_();
            window->close();
        });
        return false;
    }

  private:
    std::function<void()> done_;
    QEvent::Type type_;
    bool seen_ = false;
};

std::string AreaText(int lines) {
    plugin::ParamTable t;
    for (auto [k, v] : {std::pair{"Netto", "1"},
                        {"CANCOMPRESS", "1"},
                        {"CPSTEUERHIGH", "19"},
                        {"ADRESSNAME", "Bau GmbH"},
                        {"CalcFileName", "K7.CAL"}})
        t.AddRow(plugin::ParamRow{k, std::nullopt, v});
    if (lines > 0) {
        core::MemoryStream src(bench::OrderLines(lines)), dst;
        plugin::CompressStream(src, dst);
        t.AddRow(plugin::ParamRow{"DATA", dst.Bytes(), std::nullopt});
    }
    return plugin::ParamTableToText(t);
}

// One call of the module, timed from the call to the end of the first paint (or of the first event of
// `until` in the window).
void RunModuleOnce(testing_support::ShmArea& area, const std::string& text,
                   const std::function<void()>& start, const std::function<void()>& painted,
                   QEvent::Type until = QEvent::Paint) {
    area.Fill(text);
    FirstPaint watcher(painted, until);
    start();
    CalcModuleRun(area.Name().c_str());
}

const char kExplanation[] =
    "<B><FONT size=\"10\">Diese Funktion setzt alle Steuers&auml;tze auf den vollen Steuersatz, und ersetzt "
    "den unteren Text durch einen Text Ihrer Wahl.<BR></FONT></B>";

void ShowPlainDialog(const std::function<void()>& start, const std::function<void()>& painted) {
    FirstPaint watcher(painted);
    start();
    QDialog dialog;
    dialog.resize(566, 130);
    auto* tabs = new QTabWidget(&dialog);
    tabs->setGeometry(0, 0, 566, 92);
    auto* label = new QLabel(kExplanation);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    tabs->addTab(label, "Kalkulation");
    auto* editor = new QTextEdit;
    editor->setHtml("<p><b>Fu&szlig;text</b> der Rechnung</p>");
    tabs->addTab(editor, "Einstellungen");
    auto* cancel = new QPushButton("&Abbrechen", &dialog);
    cancel->setGeometry(296, 97, 135, 25);
    auto* accept = new QPushButton(
        "&\xC3\x9C"
        "bernehmen",
        &dialog);
    accept->setGeometry(434, 97, 127, 25);
    dialog.exec();
}

void BM_ModuleFirstPaint(benchmark::State& state) {
    testing_support::ShmArea area(1000000);
    const std::string text = AreaText(static_cast<int>(state.range(0)));
    TimedPart timed{state};
    for (auto _ : state) {
        state.PauseTiming();
        RunModuleOnce(area, text, timed.Start(), timed.Stop());
        state.ResumeTiming();
    }
}

// Not a target, shown beside the first paint: until the order is loaded and the start sequence is over
// (its last step but one sets the window's caption, the order's address name).
void BM_ModuleOrderLoaded(benchmark::State& state) {
    testing_support::ShmArea area(1000000);
    const std::string text = AreaText(static_cast<int>(state.range(0)));
    TimedPart timed{state};
    for (auto _ : state) {
        state.PauseTiming();
        RunModuleOnce(area, text, timed.Start(), timed.Stop(), QEvent::WindowTitleChange);
        state.ResumeTiming();
    }
}

void BM_PlainDialogFirstPaint(benchmark::State& state) {
    TimedPart timed{state};
    for (auto _ : state) {
        state.PauseTiming();
        ShowPlainDialog(timed.Start(), timed.Stop());
        state.ResumeTiming();
    }
}

BENCHMARK(BM_PlainDialogFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModuleFirstPaint)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModuleFirstPaint)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModuleOrderLoaded)->Arg(20000)->Unit(benchmark::kMillisecond);

// The first call in a process also pays what is done once per process (fonts, cursors): measured once,
// after a plain dialog has brought Qt itself up, and printed beside a second plain dialog.
void ReportFirstCall() {
    QElapsedTimer clock;
    qint64 elapsed = 0;
    auto start = [&] { clock.start(); };
    auto painted = [&] { elapsed = clock.nsecsElapsed(); };
    ShowPlainDialog(start, painted);
    testing_support::ShmArea area(1000000);
    RunModuleOnce(area, AreaText(0), start, painted);
    const double module = static_cast<double>(elapsed) / 1e6;
    ShowPlainDialog(start, painted);
    const double plain = static_cast<double>(elapsed) / 1e6;
    std::printf("first call in the process (wall): module %.1f ms, plain dialog %.1f ms, ratio %.2f\n",
                module, plain, module / plain);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ReportFirstCall();
    return bench::RunWithRatios(argc, argv,
                                {{"BM_ModuleFirstPaint/0", "BM_PlainDialogFirstPaint"},
                                 {"BM_ModuleFirstPaint/20000", "BM_PlainDialogFirstPaint"},
                                 {"BM_ModuleOrderLoaded/20000", "BM_PlainDialogFirstPaint"}});
}
