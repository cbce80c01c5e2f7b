// Painting the order grid.
// - One full screen of the order grid (16 columns, mixed row kinds, second lines, display masks) against
//   Qt's QTableView painting the same texts from a QStandardItemModel with the same column widths and row
//   heights: target at most 1x.
// - One screen of a grid holding 1,000,000 order lines against one holding 100: painting must cost what
//   is visible, not what is held; target at most 1.2x.
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QStandardItemModel>
#include <QTableView>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/ratio_main.h"
#include "grid/data_grid.h"
#include "grid/line_amounts.h"
#include "grid/smart_data_grid_view.h"
#include "platform/core/stream.h"
#include "platform/gui/application.h"
#include "platform/gui/text.h"

namespace {

// The window size every order view is resized to, so each case paints the same visible area
// whatever the number of lines it holds.
constexpr int kWidth = 1200, kHeight = 800;

// Cell cycles through these for column 0 by row % 16, so every run of 16 rows repeats the same mix
// of first-column texts.
const char* const kKinds[] = {"", "", "d", "", "*", "t", "", "a", "", "-", "", "\x81", "", "d p", "", "dhg"};

// Gives a fixed text for each row and column, so every run loads the same payload; columns 7, 12
// and 14 fall to the empty default. Example: row 7, column 2 gives 7 % 17 + 1 = 8, so "8,5";
// column 10 gives "16 %" because 7 % 7 is 0.
std::string Cell(int row, int col) {
    switch (col) {
        case 0:
            return kKinds[row % 16];
        case 1:
            return std::to_string(row);
        case 2:
            return std::to_string(row % 17 + 1) + ",5";
        case 3:
            return "m\xB2";
        case 4:
            return "Wandfliesen glasiert " + std::to_string(row * 7919 % 1000);
        case 5:
            // Only rows that are multiples of 3 fill this column; the others leave it empty.
            return row % 3 ? "" : "wei\xDF 30 x 60";
        case 6:
            return "B-" + std::to_string(row * 13 % 9973);
        case 8:
            return "A-" + std::to_string(row * 31 % 977);
        case 9:
            return std::to_string(row % 400) + ",25";
        case 10:
            return row % 7 ? "19" : "16 %";
        case 11:
            return std::to_string(row % 400 * 3) + ",75";
        case 13:
            return std::to_string(100000 + row);
        case 15:
            return row % 5 ? "" : "10";
        default:
            return "";
    }
}

// Only rows with row % 4 == 1 (1, 5, 9, ...) get a second line, for example "zweite Zeile 5"; all
// other rows carry an empty one.
std::string Second(int row) {
    return row % 4 == 1 ? "zweite Zeile " + std::to_string(row) : "";
}

// Adds no escaping of inner quotes, and none of the texts built here contain a quote.
std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Builds the definition block (the 16 names plus SecondField between the START and END markers),
// then a header line of the same names, then one CRLF-ended line per row from 1 to `rows`: 16
// quoted cells and the quoted second line, each followed by a comma.
std::string Payload(int rows) {
    static const char* const names[] = {"TColumn-1",     "Pos.",         "Stueck",        "Einheit",
                                        "Bezeichnung1",  "Bezeichnung2", "BestellNummer", "Seriennummer",
                                        "Artikelnummer", "Einzelbetrag", "Steuer",        "SummeBetrag",
                                        "intern",        "ID_Artikel",   "benutzer",      "Rabatt"};
    std::string s = "\"@@DATADEF START@@\"\r\n";
    for (const char* n : names) s += Quoted(n) + "\r\n";
    s += "\"SecondField\"\r\n\"@@DATADEF END@@\"\r\n";
    for (const char* n : names) s += Quoted(n) + ",";
    s += "\"SecondField\",\r\n";
    // About 140 bytes are reserved per row, so the million-line payload is not copied over and
    // over as it grows.
    s.reserve(static_cast<size_t>(rows) * 140);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 0; c < 16; ++c) s += Quoted(Cell(r, c)) + ",";
        s += Quoted(Second(r)) + ",\r\n";
    }
    return s;
}

// A view holding `rows` order lines, set up as the function window sets it, painted until its rows settle.
std::unique_ptr<TFSmartDataGridView> OrderView(int rows) {
    gui::EnsureApplication();
    auto view = std::make_unique<TFSmartDataGridView>();
    TDataGrid& g = *view->DataGridOrder;
    g.SetUseSecondLine(true);
    core::MemoryStream stream(Payload(rows));
    g.BeginUpdate();
    g.LoadFromStream(stream);
    g.EndUpdate(false);
    grid::ApplyCurrencyMode(false, true, g);
    view->resize(kWidth, kHeight);
    view->show();
    QImage image(g.viewport()->size(), QImage::Format_RGB32);
    // Each render is followed by processEvents, so events queued by a paint are handled here. The
    // timed loop then repaints a grid that has already settled.
    for (int i = 0; i < 4; ++i) {
        g.viewport()->render(&image);
        QApplication::processEvents();
    }
    return view;
}

// The view and the image are built before the loop, so only the repaint of the grid's viewport is
// timed.
void PaintGrid(benchmark::State& state, int rows) {
    auto view = OrderView(rows);
    QWidget* viewport = view->DataGridOrder->viewport();
    QImage image(viewport->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        viewport->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}

void BM_OrderGridScreen(benchmark::State& state) {
    // Uses 200 lines, the same view BM_QTableViewScreen copies its texts, widths and heights from.
    PaintGrid(state, 200);
}
BENCHMARK(BM_OrderGridScreen)->Unit(benchmark::kMillisecond);

// The same texts as the order grid shows them, the same widths and heights, in Qt's table view.
void BM_QTableViewScreen(benchmark::State& state) {
    auto view = OrderView(200);
    TDataGrid& g = *view->DataGridOrder;
    // Grid row 0 holds the titles, so the model has one row fewer; model row r - 1 takes grid row
    // r.
    QStandardItemModel model(g.RowCount() - 1, g.ColCount());
    for (int c = 0; c < g.ColCount(); ++c)
        model.setHorizontalHeaderItem(c, new QStandardItem(gui::ToQString(g.Columns()[c].Title().Caption())));
    for (int r = 1; r < g.RowCount(); ++r)
        for (int c = 0; c < g.ColCount(); ++c)
            model.setItem(r - 1, c, new QStandardItem(gui::ToQString(g.GetCellText(c, r))));
    QTableView table;
    table.setModel(&model);
    table.resize(g.viewport()->size());
    for (int c = 0; c < g.ColCount(); ++c) {
        const int w = g.GetColWidth(c);
        // A negative grid width is treated as a hidden column: the column is hidden and given
        // width 0.
        table.setColumnWidth(c, w < 0 ? 0 : w);
        table.setColumnHidden(c, w < 0);
    }
    // The header takes the height of grid row 0, which the model does not hold.
    table.horizontalHeader()->setFixedHeight(g.GetRowHeight(0));
    for (int r = 1; r < g.RowCount(); ++r) table.setRowHeight(r - 1, g.GetRowHeight(r));
    table.show();
    QImage image(table.viewport()->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        table.viewport()->render(&image);
        // A QTableView viewport does not include its header, so the header is rendered too, into
        // the same image at its origin.
        table.horizontalHeader()->viewport()->render(&image);
        benchmark::DoNotOptimize(image.bits());
    }
}
BENCHMARK(BM_QTableViewScreen)->Unit(benchmark::kMillisecond);

void BM_OrderGrid100Lines(benchmark::State& state) {
    PaintGrid(state, 100);
}
BENCHMARK(BM_OrderGrid100Lines)->Unit(benchmark::kMillisecond);

void BM_OrderGrid1000000Lines(benchmark::State& state) {
    PaintGrid(state, 1000000);
}
BENCHMARK(BM_OrderGrid1000000Lines)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Each pair is reported as the first case against the second: the grid against QTableView, and
    // a million lines against a hundred.
    return bench::RunWithRatios(argc, argv,
                                {{"BM_OrderGridScreen", "BM_QTableViewScreen"},
                                 {"BM_OrderGrid1000000Lines", "BM_OrderGrid100Lines"}});
}
