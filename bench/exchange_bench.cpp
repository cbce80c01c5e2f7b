// The exchange path of one call with a full area: read the table from the area, decompress the order
// lines, compress them again, write the table's text back and clear the rest of the area. Baseline: zlib's
// own inflate plus deflate of the same payload. The uncompressed path (a host without "CANCOMPRESS", the
// largest order that fits) is measured against plain copies of the area out and back in: through a view
// mapped per call, through the descriptor opened per call, and through a view mapped once. The window the
// frame builds, also the parts it makes only after its first paint, is made and torn down outside the timed
// part: neither is exchange work.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>

#include "bench/order_lines.h"
#include "bench/ratio_main.h"
#include "platform/core/memory_mapped_file_stream.h"
#include "plugin/calc_basis.h"
#include "plugin/param_table_text.h"
#include "plugin/payload_compression.h"
#include "tests/support/shm_area.h"

namespace {

using bench::OrderLines;

// The area text a host writes: its parameters and the order lines in "DATA".
std::string AreaText(const std::string& payload, bool compressed) {
    plugin::ParamTable t;
    for (auto [k, v] : {std::pair{"Netto", "1"}, {"CPSTEUERHIGH", "19"}})
        t.AddRow(plugin::ParamRow{k, std::nullopt, v});
    if (compressed) t.AddRow(plugin::ParamRow{"CANCOMPRESS", std::nullopt, "1"});
    t.AddRow(plugin::ParamRow{"DATA", payload, std::nullopt});
    return plugin::ParamTableToText(t);
}

// The most order lines whose uncompressed area text, with the module's reply, still fits the area.
int LargestUncompressedOrder() {
    int low = 0, high = 20000;
    while (low < high) {
        const int mid = (low + high + 1) / 2;
        if (AreaText(OrderLines(mid), false).size() + 200 <= static_cast<size_t>(plugin::kExchangeSize))
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

struct Fixture {
    std::string lines = OrderLines(20000);
    std::string compressed;
    std::string areaText;
    Fixture() {
        core::MemoryStream src(lines), dst;
        plugin::CompressStream(src, dst);
        compressed = dst.Bytes();
        areaText = AreaText(compressed, true);
    }
};

const Fixture& Data() {
    static Fixture f;
    return f;
}

// Built on first use only, after the compressed cases have run: its large temporary strings change how the
// allocator hands out memory later in the process, and the compressed figures are taken as before.
const std::string& PlainAreaText() {
    static const std::string text = AreaText(OrderLines(LargestUncompressedOrder()), false);
    return text;
}

// Minor page faults of this process so far: fresh memory the kernel had to hand over.
double PageFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt + usage.ru_majflt);
}

// The frame with the order lines carried through as bytes: the exchange work alone, without the grid.
class PassThroughFrame : public plugin::TFCalcBasisClass {
  public:
    void LoadOrderLines() override {
        if (MapKM.Locate("DATA")) lines_ = std::move(OpenPayloadStream()->MutableBytes());
    }
    // The lines are handed back as the grid hands over the stream it saved into: without a copy.
    void SaveOrderLines() override { StorePayload("DATA", core::MemoryStream(std::move(lines_))); }

  protected:
    void ShowMessage(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }

  private:
    std::string lines_;
};

// The frame as the module runs it: the order lines go through the grid.
class Frame : public plugin::TFCalcBasisClass {
  protected:
    void ShowMessage(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
};

template <typename FrameType, bool Compressed = true>
void BM_ModuleExchange(benchmark::State& state) {
    testing_support::ShmArea area(plugin::kExchangeSize);
    const std::string& text = Compressed ? Data().areaText : PlainAreaText();
    double faults = 0;
    for (auto _ : state) {
        state.PauseTiming();
        area.Fill(text);
        auto frame = plugin::TFCalcBasisClass::Create<FrameType>();
        // The parts of the window it makes only after its first paint (the hidden order view) are window
        // too, made here as the rest of it: the start sequence finds them made.
        frame->MakeDeferredParts();
        const double faultsBefore = PageFaults();
        state.ResumeTiming();
        frame->OpenExchange(area.Name());
        frame->StartCalculation();
        if (!frame->WriteBack()) state.SkipWithError("write-back failed");
        frame->CloseExchange();
        faults += PageFaults() - faultsBefore;
        // The window's teardown is no exchange work, as its construction above is none.
        state.PauseTiming();
        frame.reset();
        state.ResumeTiming();
    }
    state.counters["area_text_bytes"] = static_cast<double>(text.size());
    state.counters["faults_per_call"] = faults / static_cast<double>(state.iterations());
}

void BM_ZlibBaseline(benchmark::State& state) {
    const std::string& in = Data().compressed;
    const std::string& raw = Data().lines;
    std::string out(raw.size() + 1024, '\0');
    std::string packed(compressBound(raw.size()), '\0');
    const double faultsBefore = PageFaults();
    for (auto _ : state) {
        uLongf n = out.size();
        uncompress(reinterpret_cast<Bytef*>(out.data()), &n, reinterpret_cast<const Bytef*>(in.data()),
                   in.size());
        uLongf m = packed.size();
        compress2(reinterpret_cast<Bytef*>(packed.data()), &m, reinterpret_cast<const Bytef*>(out.data()), n,
                  1);
        benchmark::DoNotOptimize(packed.data());
    }
    state.counters["payload_bytes"] = static_cast<double>(raw.size());
    state.counters["faults_per_call"] =
        (PageFaults() - faultsBefore) / static_cast<double>(state.iterations());
}

// The host's text written into the area again before a call, outside the timed part, as the module's case
// does: every case of the uncompressed path then starts from the same state of caches and address
// translation that a freshly written area leaves. Gives the page faults the refill took, which are not the
// case's own.
double RefillUntimed(benchmark::State& state, testing_support::ShmArea& area) {
    state.PauseTiming();
    const double before = PageFaults();
    area.Fill(PlainAreaText());
    const double taken = PageFaults() - before;
    state.ResumeTiming();
    return taken;
}

// The area as a plain mapping of the host's object: opened by name, mapped whole, unmapped and closed.
class PlainView {
  public:
    explicit PlainView(const std::string& name) {
        fd_ = shm_open(core::TMemoryMappedFileStream::SystemName(name).c_str(), O_RDWR | O_CLOEXEC, 0);
        struct stat st {};
        if (fd_ >= 0 && fstat(fd_, &st) == 0 && st.st_size >= plugin::kExchangeSize)
            view_ = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
        if (view_ == MAP_FAILED) view_ = nullptr;
    }
    ~PlainView() {
        if (view_ != nullptr) {
            msync(view_, kSize, MS_SYNC);
            munmap(view_, kSize);
        }
        if (fd_ >= 0) close(fd_);
    }
    PlainView(const PlainView&) = delete;
    PlainView& operator=(const PlainView&) = delete;

    // The whole area copied out into `copy` and back in from it.
    bool CopyOutAndIn(std::string& copy) {
        if (view_ == nullptr) return false;
        std::memcpy(copy.data(), view_, kSize);
        benchmark::DoNotOptimize(copy.data());
        std::memcpy(view_, copy.data(), kSize);
        benchmark::ClobberMemory();
        return true;
    }

  private:
    static constexpr auto kSize = static_cast<size_t>(plugin::kExchangeSize);
    int fd_ = -1;
    void* view_ = nullptr;
};

// Baseline of the uncompressed path: the area opened by its name and mapped as each call does, copied out
// of the shared memory and back in with plain memory copies, unmapped and closed.
void BM_AreaCopyBaseline(benchmark::State& state) {
    testing_support::ShmArea area(plugin::kExchangeSize, PlainAreaText());
    std::string copy(static_cast<size_t>(plugin::kExchangeSize), '\0');
    const double faultsBefore = PageFaults();
    double refillFaults = 0;
    for (auto _ : state) {
        refillFaults += RefillUntimed(state, area);
        PlainView view(area.Name());
        if (!view.CopyOutAndIn(copy)) state.SkipWithError("cannot map the area");
    }
    state.counters["faults_per_call"] =
        (PageFaults() - faultsBefore - refillFaults) / static_cast<double>(state.iterations());
}

// The same copy through the area's descriptor, opened by name per call as the module opens it: the bytes
// come out and go back in with one read and one write, so no page of a fresh mapping is touched. This is the
// least a call can do to get the area's text out and its reply in.
void BM_AreaCopyThroughDescriptor(benchmark::State& state) {
    testing_support::ShmArea area(plugin::kExchangeSize, PlainAreaText());
    constexpr auto kSize = static_cast<size_t>(plugin::kExchangeSize);
    std::string copy(kSize, '\0');
    const std::string name = core::TMemoryMappedFileStream::SystemName(area.Name());
    const double faultsBefore = PageFaults();
    double refillFaults = 0;
    for (auto _ : state) {
        refillFaults += RefillUntimed(state, area);
        const int fd = shm_open(name.c_str(), O_RDWR | O_CLOEXEC, 0);
        struct stat st {};
        const bool ok = fd >= 0 && fstat(fd, &st) == 0 && st.st_size >= plugin::kExchangeSize &&
                        pread(fd, copy.data(), kSize, 0) == static_cast<ssize_t>(kSize);
        benchmark::DoNotOptimize(copy.data());
        const bool back = ok && pwrite(fd, copy.data(), kSize, 0) == static_cast<ssize_t>(kSize);
        if (fd >= 0) close(fd);
        if (!back) state.SkipWithError("cannot copy the area through its descriptor");
    }
    state.counters["faults_per_call"] =
        (PageFaults() - faultsBefore - refillFaults) / static_cast<double>(state.iterations());
}

// The same copy with the mapping held open across calls: what the copy alone costs, for comparison.
void BM_AreaCopyMappedOnce(benchmark::State& state) {
    testing_support::ShmArea area(plugin::kExchangeSize, PlainAreaText());
    PlainView view(area.Name());
    std::string copy(static_cast<size_t>(plugin::kExchangeSize), '\0');
    for (auto _ : state) {
        RefillUntimed(state, area);
        if (!view.CopyOutAndIn(copy)) state.SkipWithError("cannot map the area");
    }
}

BENCHMARK(BM_ModuleExchange<PassThroughFrame>)->Name("BM_ModuleExchange")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModuleExchange<Frame>)->Name("BM_ModuleExchangeWithGrid")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModuleExchange<PassThroughFrame, false>)
    ->Name("BM_ModuleExchangeUncompressed")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaCopyBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaCopyThroughDescriptor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AreaCopyMappedOnce)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    return bench::RunWithRatios(argc, argv,
                                {{"BM_ModuleExchange", "BM_ZlibBaseline"},
                                 {"BM_ModuleExchangeWithGrid", "BM_ZlibBaseline"},
                                 {"BM_ModuleExchangeUncompressed", "BM_AreaCopyBaseline"},
                                 {"BM_ModuleExchangeUncompressed", "BM_AreaCopyThroughDescriptor"},
                                 {"BM_ModuleExchangeUncompressed", "BM_AreaCopyMappedOnce"}});
}
