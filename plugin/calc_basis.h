#pragma once
// The base window of every calc-module function: it owns the conversation with the host. It opens the
// exchange area, loads the parameter table, reads the host's parameters, loads the order lines, lets the
// function window work, and on acceptance writes everything back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/memory_mapped_file_stream.h"
#include "platform/gui/form.h"
#include "plugin/param_table.h"

class TFSmartDataGridView;
class TDataGrid;

namespace plugin {

inline constexpr int64_t kExchangeSize = 1000000;
inline constexpr int kStartMessage = 1025;
// The most lines an order's payload may hold. No real order comes near it; a payload with more is refused
// before the grid takes the host's memory for it.
inline constexpr size_t kMaxOrderLines = 1000000;

class TFCalcBasisClass : public gui::Form {
    Q_OBJECT
  public:
    explicit TFCalcBasisClass(QWidget* parent = nullptr);
    ~TFCalcBasisClass() override;

    // Constructs a function window and runs its creation handler, as creating a form does.
    template <typename T>
    static std::unique_ptr<T> Create() {
        auto window = std::make_unique<T>();
        window->FormCreate();
        return window;
    }

    void OpenExchange(const std::string& name);
    void CloseExchange();

    void FormShow() override;
    virtual void FormCreate();
    virtual void FormDestroy() {}
    virtual void LoadOrderLines();
    virtual void SaveOrderLines();
    virtual bool WriteBack();
    virtual void AfterLoad() {}
    virtual void ExtraLoadStep() {}
    // Settings of the function window on the order view, made as the view is made.
    virtual void OrderViewCreate() {}

    // The start sequence: read the host's parameters, place the window on the host's monitor, load the
    // order lines, then the function window's hooks. Every error it meets is shown as the start's error and
    // closes the window. Run from the posted start message, with the window painted once between the
    // placement and the loading (see StartMessage).
    void StartCalculation() noexcept;

    // A readable stream on "ValueA" of the current row, decompressed when the host compresses payloads.
    std::unique_ptr<core::MemoryStream> OpenPayloadStream();
    // Stores the whole stream into "ValueA" of the row `key` (appended when missing), compressed when the
    // host compresses payloads. The stream's bytes are taken over: it is left empty.
    void StorePayload(const std::string& key, core::MemoryStream&& stream);

    ParamTable MapKM;
    // Never shown: it holds the order-line grid for the whole call. Made after the window's first paint,
    // when the order is loaded (or when its grid is first asked for); null until then.
    TFSmartDataGridView* OrderView = nullptr;
    // The order-line grid; makes the order view when it is not made yet.
    TDataGrid& DataGridOrder();
    void MakeDeferredParts() override;
    std::string CalcFileName;
    std::unique_ptr<core::TMemoryMappedFileStream> ExchangeStream;
    bool RunExtraLoadStep = false;
    bool Netto = false;
    bool DM = false;
    int32_t CPID = 0;
    int32_t CPID_ORDER = 0;
    int32_t CPAdressID = 0;
    std::string AdressName;
    bool Browse = false;
    std::string ExchangeName;
    double TaxHigh = 0;
    double TaxLow = 0;
    bool V5 = false;
    uint8_t ServerType = 0;
    bool CanCompress = false;
    int32_t ScreenIndex = 0;
    std::string ConnectPath;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Shows one of the frame's own messages (start failure, write-back failure, refusals).
    virtual void ShowMessage(const std::string& text);
    // Closes the window from the event loop, without writing back; until then it takes no more input.
    void CloseSoon();
    // Keys and clicks no longer reach the window (it is about to close).
    void TakeNoMoreInput() { closing_ = true; }

  private:
    enum class StartStage { NotStarted, WaitingForPaint, Done };

    void MakeOrderView();

    void ReadHostParameters();
    void ReadParametersAndPlace();
    void LoadAndFinish();
    // Runs steps of the start sequence under the wait cursor; false when one failed (it has been shown and
    // the window is closing).
    template <typename Steps>
    bool RunStartSteps(Steps&& steps) noexcept;
    void StartMessage();
    void FirstPaintDone();
    void FinishStartNow();
    bool startPosted_ = false;
    bool painted_ = false;
    bool closing_ = false;
    StartStage startStage_ = StartStage::NotStarted;
};

}  // namespace plugin
