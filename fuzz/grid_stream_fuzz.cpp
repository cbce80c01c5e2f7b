// Loads arbitrary bytes as order lines into the preview's grid: never crashes, and what the grid saves
// from them loads back into the same lines (saving that again gives the same bytes); read from memory or
// block by block, they load the same. Each line is also split into fields by the loader's fast splitter
// and field by field by the plain reader: both must give the same fields, and so must the splitter's
// reading of fields written the way the writer writes them, where it takes a line, in every step width.
#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "grid/grid_stream.h"
#include "grid/smart_data_grid_view.h"

namespace {

TDataGrid& Grid() {
    static int argc = 1;
    static char name[] = "fuzz_grid_stream";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        return new QApplication(argc, argv);
    }();
    (void)app;
    static TFSmartDataGridView* view = [] {
        auto* v = new TFSmartDataGridView();
        v->DataGridOrder->SetUseSecondLine(true);
        return v;
    }();
    return *view->DataGridOrder;
}

// A stream that hands out its bytes only block by block, as a stream without them in memory does.
class BlockStream : public core::MemoryStream {
  public:
    using MemoryStream::MemoryStream;
    std::string_view InPlace() override { return {}; }
};

std::string SaveGrid(TDataGrid& g) {
    core::MemoryStream out;
    if (!g.SaveToStream(out)) std::abort();
    return out.Bytes();
}

void CompareSplitters(const std::string& bytes) {
    constexpr size_t kMax = 40;
    core::MemoryStream in(bytes);
    BlockStream blocks(bytes);
    grid::StreamLineReader reader(in), blockReader(blocks);
    grid::FieldSplitter splitter, lineSplitter;
    std::vector<grid::FieldSplitter> splitters;
    for (grid::ScanKernel kernel : grid::AvailableScanKernels()) splitters.emplace_back(kernel);
    std::string_view line, blockLine;
    for (;;) {
        // Lines found with their quotes from memory, and plainly block by block, are the same.
        const bool more = reader.Next(line, lineSplitter);
        if (blockReader.Next(blockLine) != more || line != blockLine) std::abort();
        if (!more) break;
        auto out = std::make_unique<char[]>(line.size() + grid::FieldSplitter::kSlack);
        uint32_t ends[kMax];
        const uint32_t* delimited = nullptr;
        bool percents[kMax];
        for (size_t start : {size_t{0}, size_t{1}}) {  // from the line's start, and from within it
            splitter.Scan(line);
            size_t pos = start;
            const size_t n = splitter.Read(line, pos, kMax, out.get(), ends, percents);
            size_t plainPos = start, k = 0;
            for (; k < kMax && grid::MoreFields(line, plainPos); ++k) {
                std::string field;
                const bool percent = grid::AppendField(line, plainPos, field);
                if (k >= n || percent != percents[k]) std::abort();
                const size_t begin = k ? ends[k - 1] : 0;
                if (std::string_view(out.get() + begin, ends[k] - begin) != field) std::abort();
            }
            if (k != n || pos != plainPos) std::abort();
        }
        for (size_t max : {size_t{3}, kMax, size_t{1}, size_t{2}}) {
            // The reader's scan on the way to the line's end, and a scan of the line alone with each
            // kernel the processor runs (one per field count), agree.
            size_t pos = 0, linePos = 0;
            grid::FieldSplitter& scanner = splitters[max % splitters.size()];
            const size_t length = scanner.ScanLine(line.data(), line.size());
            if (length != line.size()) std::abort();
            const size_t n = scanner.ReadDelimited(line, max, delimited, pos);
            const uint32_t* again = nullptr;
            if (lineSplitter.ReadDelimited(line, max, again, linePos) != n || linePos != pos) std::abort();
            if (n == grid::FieldSplitter::kNotDelimited) continue;
            size_t plainPos = 0, k = 0;
            for (; k < max && grid::MoreFields(line, plainPos); ++k) {
                std::string field;
                if (grid::AppendField(line, plainPos, field) || k >= n) std::abort();
                const size_t begin = k ? delimited[k - 1] : 0;
                if (line.substr(begin, delimited[k] - begin) != grid::Quote(field) + ",") std::abort();
            }
            if (k != n || pos != plainPos) std::abort();
            if (n && std::memcmp(again, delimited, n * sizeof(uint32_t)) != 0) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CompareSplitters(std::string(reinterpret_cast<const char*>(data), size));
    TDataGrid& g = Grid();
    core::MemoryStream in(std::string(reinterpret_cast<const char*>(data), size));
    if (!g.LoadFromStream(in)) std::abort();  // a memory stream never fails to read
    if (g.RowCount() < 2) std::abort();
    const std::string first = SaveGrid(g);
    core::MemoryStream again(first);
    if (!g.LoadFromStream(again)) std::abort();
    if (SaveGrid(g) != first) std::abort();
    BlockStream blocks(std::string(reinterpret_cast<const char*>(data), size));
    if (!g.LoadFromStream(blocks) || SaveGrid(g) != first) std::abort();
    return 0;
}
