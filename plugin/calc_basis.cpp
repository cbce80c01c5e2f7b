#include "plugin/calc_basis.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QShowEvent>
#include <QTimer>

#include "grid/data_grid.h"
#include "grid/grid_stream.h"
#include "grid/smart_data_grid_view.h"
#include "numbers/number_format.h"
#include "platform/core/errors.h"
#include "platform/core/scope_exit.h"
#include "platform/core/strings.h"
#include "platform/gui/guard.h"
#include "platform/gui/library_class.h"
#include "platform/gui/placement.h"
#include "platform/gui/text.h"
#include "platform/gui/window_message.h"
#include "plugin/param_table_text.h"
#include "plugin/payload_compression.h"
#include "plugin/text_kernels.h"
#include "ui/buttons/flat_hint.h"
#include "ui/cursors/animated_cursors.h"
#include "ui/messagebox/html_message_box.h"

namespace plugin {

namespace {

const char kCannotSaveText[] = "<B>Kalkulation kann nicht gespeichert werden:</B><BR>";

// How long a shown window waits for its first paint before it loads its order unpainted.
constexpr int kPaintWaitMs = 250;

bool IsUserInput(const QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
    }
}

uint8_t LowByte(int32_t value) {
    return static_cast<uint8_t>(value & 0xFF);
}

// The lines of a payload as the grid reads them: runs of bytes other than 0, LF and CR. Counting stops
// once `limit` is passed.
size_t CountLines(std::string_view bytes, size_t limit) {
    const char* text = bytes.data();
    const size_t size = bytes.size();
    size_t lines = 0;
    for (size_t i = kernels::SkipLineEnds(text, size); i < size && ++lines <= limit;) {
        i += kernels::FindLineEnd(text + i, size - i);
        i += kernels::SkipLineEnds(text + i, size - i);
    }
    return lines;
}

}  // namespace

TFCalcBasisClass::TFCalcBasisClass(QWidget* parent) : gui::Form(parent) {
    gui::SetLibraryClass(this, "TFCalcBasisClass");
    setWindowTitle("FCalcBasisClass");
    QFont f("Tahoma");
    f.setPixelSize(11);
    setFont(f);
    resize(372, 109);
    // FlatHint1: the controls of every function window show their hints in the frame's hint style.
    ui::InstallFlatHint(this, ui::WindowHintStyle());
}

TFCalcBasisClass::~TFCalcBasisClass() {
    FormDestroy();
    // The order view records the heights of its panes as it goes, also for a window that never got as
    // far as loading an order.
    MakeOrderView();
}

void TFCalcBasisClass::FormCreate() {
    ScreenIndex = 0;
    RunExtraLoadStep = true;
    // No placement yet (the host names its monitor only with the parameters), but styling.
    gui::FormCreateHook(this, false);
}

void TFCalcBasisClass::OpenExchange(const std::string& name) {
    ExchangeStream.reset();
    ExchangeName = name;
    ExchangeStream = std::make_unique<core::TMemoryMappedFileStream>(ExchangeName, kExchangeSize, 2);
    // The table is read straight from the view: the host does not touch the area during the call.
    LoadParamTable(*ExchangeStream, MapKM);
}

void TFCalcBasisClass::CloseExchange() {
    if (!ExchangeStream) return;
    auto stream = std::move(ExchangeStream);
    stream->Close();
}

void TFCalcBasisClass::FormShow() {
    // The window is shown again when it is restored after minimising; the order is loaded only once.
    if (startPosted_) return;
    startPosted_ = true;
    gui::PostWindowMessage(this, kStartMessage);
}

bool TFCalcBasisClass::event(QEvent* event) {
    if (gui::WindowMessage::NumberOf(event) == kStartMessage) {
        gui::Guarded([this] { StartMessage(); });
        return true;
    }
    const bool handled = gui::Form::event(event);
    if (event->type() == QEvent::Paint && !painted_) FirstPaintDone();
    return handled;
}

// The user sees the window at once, on the host's monitor, with the wait cursor while the order loads:
// the first start message reads the parameters and places the window; the loading waits until the window
// has been painted once, and comes with the start message posted again after that paint.
void TFCalcBasisClass::StartMessage() {
    if (startStage_ == StartStage::Done) return;
    if (startStage_ == StartStage::WaitingForPaint) {
        startStage_ = StartStage::Done;
        // A window closed before its order was loaded has nothing left to show it in.
        if (isVisible()) RunStartSteps([this] { LoadAndFinish(); });
        return;
    }
    if (painted_ || !isVisible()) {
        startStage_ = StartStage::Done;
        StartCalculation();
        return;
    }
    if (!RunStartSteps([this] { ReadParametersAndPlace(); })) {
        startStage_ = StartStage::Done;
        return;
    }
    startStage_ = StartStage::WaitingForPaint;
    // A window that the platform does not paint (never exposed) loads its order all the same.
    QTimer::singleShot(kPaintWaitMs, this, [this] {
        if (startStage_ == StartStage::WaitingForPaint) gui::PostWindowMessage(this, kStartMessage);
    });
}

void TFCalcBasisClass::FirstPaintDone() {
    painted_ = true;
    // Posted, so that the loading starts after the whole window has been painted and shown.
    if (startStage_ == StartStage::WaitingForPaint) gui::PostWindowMessage(this, kStartMessage);
}

// A key or click never reaches a window whose order is not loaded yet (accepting it would write an empty
// order back): one that comes before the start has run runs it first. A window that is closing
// after a refusal or a failed start takes nothing more.
bool TFCalcBasisClass::eventFilter(QObject* watched, QEvent* event) {
    const bool startPending = startPosted_ && startStage_ != StartStage::Done;
    if (IsUserInput(event) && (startPending || closing_)) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget != nullptr && (widget == this || isAncestorOf(widget))) {
            if (startPending) FinishStartNow();
            if (closing_) return true;
        }
    }
    return gui::Form::eventFilter(watched, event);
}

// The start message that is still queued then finds the start done and does nothing.
void TFCalcBasisClass::FinishStartNow() {
    if (startStage_ == StartStage::WaitingForPaint) {
        StartMessage();
        return;
    }
    startStage_ = StartStage::Done;
    StartCalculation();
}

void TFCalcBasisClass::CloseSoon() {
    TakeNoMoreInput();
    QTimer::singleShot(0, this, &QWidget::close);
}

void TFCalcBasisClass::ReadHostParameters() {
    auto integer = [](const std::string& text) { return core::StrToIntDef(text, 0); };
    for (MapKM.First(); !MapKM.Eof(); MapKM.Next()) {
        const std::string ident = MapKM.FieldAsText(ParamField::Ident);
        const std::string value = MapKM.FieldAsText(ParamField::ValueB);
        if (ident == "ConnectPath") ConnectPath = value;
        if (ident == "V5") V5 = LowByte(integer(value)) != 0;
        if (ident == "CANCOMPRESS") CanCompress = value == "1";
        if (ident == "Servertype") ServerType = LowByte(integer(value));
        if (ident == "Netto") Netto = LowByte(integer(value)) != 0;
        if (ident == "DM") DM = LowByte(integer(value)) != 0;
        if (ident == "CPID") CPID = integer(value);
        if (ident == "CPAdressID") CPAdressID = integer(value);
        if (ident == "CPID_ORDER") CPID_ORDER = integer(value);
        if (ident == "Browse") Browse = LowByte(integer(value)) != 0;
        if (ident == "ADRESSNAME") AdressName = value;
        if (ident == "CPSTEUERHIGH") TaxHigh = static_cast<double>(numbers::ParseFloatOrZero(value));
        if (ident == "CPSTEUERLOW") TaxLow = static_cast<double>(numbers::ParseFloatOrZero(value));
        if (ident == "CalcFileName") CalcFileName = value;
        if (ident == "Screen") ScreenIndex = integer(value);
    }
}

void TFCalcBasisClass::StartCalculation() noexcept {
    RunStartSteps([this] {
        ReadParametersAndPlace();
        LoadAndFinish();
    });
}

void TFCalcBasisClass::ReadParametersAndPlace() {
    V5 = false;
    CanCompress = false;
    ReadHostParameters();
    if (ScreenIndex != 0) {
        gui::SetPreferredMonitor(ScreenIndex);
        gui::PlaceOnMonitor(this);
    }
}

void TFCalcBasisClass::LoadAndFinish() {
    // What the window left for after its first paint comes now, before the order needs it.
    MakeDeferredParts();
    LoadOrderLines();
    if (RunExtraLoadStep) ExtraLoadStep();
    AfterLoad();
}

template <typename Steps>
bool TFCalcBasisClass::RunStartSteps(Steps&& steps) noexcept {
    const ui::WaitCursor wait;
    bool done = false;
    gui::Guarded(
        [&] {
            steps();
            done = true;
        },
        [&](const std::string& error) {
            // The window closes without writing back, also when the message itself cannot be shown.
            const core::ScopeExit closeAfterwards([this] { CloseSoon(); });
            ShowMessage(ui::PossibleErrorText() + ui::EscapeMessageText(error));
        });
    return done;
}

std::unique_ptr<core::MemoryStream> TFCalcBasisClass::OpenPayloadStream() {
    auto stream = std::make_unique<core::MemoryStream>();
    const std::optional<std::string>& field = MapKM.Field(ParamField::ValueA);
    const std::string_view payload = field ? std::string_view(*field) : std::string_view();
    // The bytes go straight into the stream's own buffer, which the grid then reads in place.
    if (CanCompress)
        DecompressBytes(payload, stream->MutableBytes());
    else
        stream->MutableBytes().assign(payload);
    return stream;
}

void TFCalcBasisClass::StorePayload(const std::string& key, core::MemoryStream&& stream) {
    MapKM.LocateOrAppend(key);
    std::string blob;
    if (CanCompress) {
        if (!CompressBytes(stream.Bytes(), blob))
            throw core::Exception("Die Auftragszeilen konnten nicht komprimiert werden.");
    } else {
        blob = std::move(stream.MutableBytes());
    }
    stream.Clear();
    MapKM.SetPayload(std::move(blob));
}

// The view is never shown, so the user need not wait for it before the window is painted.
void TFCalcBasisClass::MakeOrderView() {
    if (OrderView) return;
    OrderView = new TFSmartDataGridView(this);
    OrderView->hide();
    OrderViewCreate();
}

void TFCalcBasisClass::MakeDeferredParts() {
    MakeOrderView();
}

TDataGrid& TFCalcBasisClass::DataGridOrder() {
    MakeOrderView();
    return *OrderView->DataGridOrder;
}

void TFCalcBasisClass::LoadOrderLines() {
    if (!MapKM.Locate("DATA")) return;
    // The payload is read whole (decompressed when the host compresses) before the grid sees it. Whether
    // the grid could read all of it is not asked: a damaged payload leaves the rows read so far. Lines
    // without the header that names their columns would load as rows of nothing, which accepting would
    // write over the host's order: they are refused.
    std::unique_ptr<core::MemoryStream> stream = OpenPayloadStream();
    if (CountLines(stream->Bytes(), kMaxOrderLines) > kMaxOrderLines)
        throw core::Exception("Der Auftrag hat zu viele Zeilen: mehr als " + std::to_string(kMaxOrderLines) +
                              ".");
    if (!grid::HasHeaderBlockOrNoLines(stream->Bytes()))
        throw core::Exception("Die Auftragszeilen sind nicht lesbar: der Kopf mit den Spaltennamen fehlt.");
    const grid::UpdateMode update(DataGridOrder());
    DataGridOrder().LoadFromStream(*stream);
}

void TFCalcBasisClass::SaveOrderLines() {
    // A failed save has shown its own message; the write-back goes on with what was written.
    core::MemoryStream stream;
    DataGridOrder().SaveToStream(stream);
    StorePayload("DATA", std::move(stream));
}

bool TFCalcBasisClass::WriteBack() {
    try {
        MapKM.LocateOrAppend("CalcFileName");
        MapKM.SetField(ParamField::ValueB, CalcFileName);
        MapKM.LocateOrAppend("ACTION");
        MapKM.SetField(ParamField::ValueB, "WRITE");
        SaveOrderLines();
        if (!ExchangeStream) throw core::Exception("Map defekt.");
        const std::string text = ParamTableToText(MapKM);
        if (static_cast<int64_t>(text.size()) > kExchangeSize)
            throw core::Exception("Auftragsdaten sind zu umfangreich");
        ExchangeStream->SetPosition(0);
        ExchangeStream->WriteString(text);
        // Clear the rest, so that nothing of a longer earlier text stays behind the new one.
        core::ClearToEnd(*ExchangeStream);
        ExchangeStream->SetPosition(0);
        return true;
    } catch (...) {
        ShowMessage(kCannotSaveText + ui::EscapeMessageText(core::ErrorText(std::current_exception())));
        return false;
    }
}

void TFCalcBasisClass::ShowMessage(const std::string& text) {
    // Told in the host's log as well, first: a batch log then tells a fault from a cancel, also when the
    // window cannot be shown.
    ui::LogMessage(text);
    ui::ShowHtmlMessage(text);
}

}  // namespace plugin
