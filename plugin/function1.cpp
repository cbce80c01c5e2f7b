#include "plugin/function1.h"
#include "plugin/function1_icon.h"

#include <QCoreApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "grid/data_grid.h"
#include "grid/line_amounts.h"
#include "numbers/number_format.h"
#include "numbers/number_settings.h"
#include "platform/core/log_line.h"
#include "platform/core/paths.h"
#include "platform/core/strings.h"
#include "platform/gui/align.h"
#include "platform/gui/guard.h"
#include "platform/gui/library_class.h"
#include "platform/gui/panel.h"
#include "platform/gui/plain_message.h"
#include "platform/gui/text.h"
#include "ui/buttons/flat_button.h"
#include "ui/buttons/flat_speed_button.h"
#include "ui/markup/html_label.h"
#include "ui/richtext/rich_edit.h"
#include "ui/richtext/rich_toolbar.h"
#include "ui/richtext/rtf_reader.h"

namespace plugin {

namespace {

const char kExplanation[] =
    "<B><FONT size=\"10\">Diese Funktion setzt alle Steuers\xE4tze auf den vollen Steuersatz, und ersetzt "
    "den "
    "unteren Text durch einen Text Ihrer Wahl.<BR></FONT></B>";
// The whole file, or nothing when it is missing, unreadable, not a plain file or larger than `limit`.
std::optional<std::string> ReadFooterFile(const std::string& path, int64_t limit) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > static_cast<std::uintmax_t>(limit)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!file.read(bytes.data(), static_cast<std::streamsize>(size))) return std::nullopt;
    return bytes;
}

const char kRefusal[] = "<B>Der Auftrag muss im Bearbeitungsmodus sein, und in Netto vorliegen.";
constexpr int kClientWidth = 566;
constexpr int kPanelHeight = 38;

ui::TFlatButton* MakeButton(QWidget* parent, const char* name, const char* caption, int left, int width) {
    auto* b = new ui::TFlatButton(parent);
    b->setObjectName(name);
    b->SetCaption(gui::ToQString(caption));
    b->setGeometry(left, 5, width, 25);
    b->SetLayout(0);  // glyph left of the caption
    b->SetMargin(30);
    b->SetSpacing(9);
    return b;
}

}  // namespace

TFFunction1::TFFunction1(QWidget* parent) : TFCalcBasisClass(parent) {
    gui::SetLibraryClass(this, "TFFunction1");
    setObjectName("FFunction1");
    SetBorderStyle(gui::bsDialog);
    SetPosition(gui::poScreenCenter);
    setWindowIcon(FunctionWindowIcon());
    SetKeyPreview(true);
    QFont f("MS Sans Serif");
    f.setPixelSize(11);
    setFont(f);

    Panel1 = new gui::Panel(this);
    Panel1->setObjectName("Panel1");
    Panel1->SetAlign(2);  // bottom
    Panel1->resize(kClientWidth, kPanelHeight);
    fca_abort = MakeButton(Panel1, "fca_abort", "&Abbrechen", 296, 135);
    fca = MakeButton(Panel1, "fca",
                     "&\xDC"
                     "bernehmen",
                     434, 127);
    fca->SetVKKey("F3");
    fca->OnClick = [this](ui::TFlatButton*) { fcaClick(); };
    fca_abort->OnClick = [this](ui::TFlatButton*) { fca_abortClick(); };

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    gui::ReplaceLibraryClass(PageControl1, {"TPageControl"});
    PageControl1->setFocusPolicy(Qt::NoFocus);
    PageControl1->tabBar()->setFocusPolicy(Qt::NoFocus);
    TabSheet1 = new gui::Panel;
    TabSheet1->setObjectName("TabSheet1");
    gui::ReplaceLibraryClass(TabSheet1, {"TTabSheet"});
    // Each page is added before it is filled: its controls then take the window's font once, as they are
    // made, instead of all over again when the page moves into the page control.
    PageControl1->addTab(TabSheet1, "Kalkulation");
    HTMLabel1 = new ui::TKTHTM(TabSheet1);
    HTMLabel1->setObjectName("HTMLabel1");
    // The explanation is the component pack's HTML label; our own label renders its markup equally.
    gui::ReplaceLibraryClass(HTMLabel1, {"THTMLabel"});
    HTMLabel1->SetAlign(gui::alTop);
    HTMLabel1->SetAutoSizing(true);
    HTMLabel1->SetHTMLText({gui::ToQString(kExplanation)});
    TabSheet2 = new gui::Panel;
    TabSheet2->setObjectName("TabSheet2");
    gui::ReplaceLibraryClass(TabSheet2, {"TTabSheet"});
    PageControl1->addTab(TabSheet2, "Einstellungen");
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { gui::Guarded([this] { PageControl1Change(); }); });
    setFixedWidth(kClientWidth);
    SetWindowHeight(kFunctionHeight);
}

// The footer editor and its toolbar sit on the page behind the first one: they are made after the
// window's first paint (see MakeDeferredParts), or when the page is chosen before that.
void TFFunction1::MakeSettingsPage() {
    if (PH) return;
    BxRichToolBar1 = new ui::TBxRichToolBar(TabSheet2);
    BxRichToolBar1->setObjectName("BxRichToolBar1");
    BxRichToolBar1->setProperty("Align", gui::alTop);
    BxRichToolBar1->resize(kClientWidth, ui::TBxRichToolBar::kHeight);
    PH = new ui::RichEdit(TabSheet2);
    PH->setObjectName("PH");
    PH->setProperty("Align", gui::alClient);
    QFont phFont("Tahoma");
    phFont.setPixelSize(13);
    PH->setFont(phFont);
    PH->document()->setDefaultFont(phFont);
    PH->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PH->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    PH->setLineWrapMode(QTextEdit::NoWrap);
    PH->setFocusPolicy(Qt::ClickFocus);
    BxRichToolBar1->SetRichEditor(PH);
    BxRichToolBar1->sBullet->hide();
    // Made on the page while it already shows: shown and laid out as its page is.
    if (TabSheet2->isVisible()) {
        BxRichToolBar1->show();
        PH->show();
        TabSheet2->Realign();
    }
}

void TFFunction1::MakeDeferredParts() {
    MakeSettingsPage();
    TFCalcBasisClass::MakeDeferredParts();
}

void TFFunction1::OrderViewCreate() {
    // The rows' second text lines must survive loading and saving of the order lines.
    DataGridOrder().SetUseSecondLine(true);
}

// The window's heights (130, 254) are outer heights, caption and frame included. The frame is known
// only once the platform has decorated the shown window, so the height is applied again on showing.
void TFFunction1::SetWindowHeight(int height) {
    outerHeight_ = height;
    const int frame = frameGeometry().height() - geometry().height();
    const int inner = std::max(kPanelHeight, height - frame);
    setFixedHeight(inner);
    Panel1->setGeometry(0, inner - kPanelHeight, kClientWidth, kPanelHeight);
    PageControl1->setGeometry(0, 0, kClientWidth, inner - kPanelHeight);
}

void TFFunction1::FormCreate() {
    TFCalcBasisClass::FormCreate();
    RunExtraLoadStep = false;
    PageControl1->setCurrentWidget(TabSheet1);
    SetWindowHeight(kFunctionHeight);
    // Made already when a skin was applied, which may have shown the bullet button.
    if (BxRichToolBar1) BxRichToolBar1->sBullet->hide();
}

void TFFunction1::FormShow() {
    TFCalcBasisClass::FormShow();
    SetWindowHeight(outerHeight_);
    raise();
    activateWindow();
}

std::string TFFunction1::ModuleDirectory() {
    static const char anchor = 0;
    return core::ModuleDirOf(&anchor);
}

void TFFunction1::AfterLoad() {
    LoadFooterFile();
    if (Browse || !Netto) {
        ShowMessage(kRefusal);
        // From here on the window only closes: a key still queued must not accept the refused order.
        TakeNoMoreInput();
        QCoreApplication::processEvents();
        CloseSoon();
        return;
    }
    setWindowTitle(gui::ToQString(AdressName));
    grid::ApplyCurrencyMode(DM, Netto, DataGridOrder());
}

void TFFunction1::LoadFooterFile() {
    // The editor always starts from the user's file, never from the footer the host sent. A file larger
    // than the exchange area could never reach the host: it is left alone like an unreadable one.
    const std::optional<std::string> bytes = ReadFooterFile(FooterFileName(), kExchangeSize);
    if (!bytes) return;
    MakeSettingsPage();
    PH->SetRtfText(*bytes);
    footerRtf_ = rtf::LooksLikeRtf(*bytes) ? *bytes : std::string();
}

void TFFunction1::SaveFooterFile() {
    // Only the user's changes are written: a footer left as it was stays the user's file, byte for byte,
    // with everything in it that the editor does not show. An editor not made yet holds no changes.
    if (!PH || !PH->document()->isModified()) return;
    try {
        PH->SaveToFile(FooterFileName());
        footerRtf_ = PH->RtfText();
        PH->document()->setModified(false);
    } catch (const std::exception& e) {
        // A footer file that cannot be written does not stop the order: the old file stays as it was and
        // the failure goes to the host's log, so that a lost edit is not lost without a word.
        std::fprintf(stderr, "Vorlux: %s\n", e.what());
    }
}

std::string TFFunction1::FooterRtf() const {
    if (!PH->document()->isModified() && !footerRtf_.empty()) return footerRtf_;
    return PH->RtfText();
}

void TFFunction1::ApplyFullTax() {
    auto rateOf = [this](const char* key) {
        return MapKM.Locate(key) ? numbers::ParseFloatOrZero(MapKM.FieldAsText(ParamField::ValueB)) : 0.0L;
    };
    const long double high = rateOf("CPSTEUERHIGH");
    const long double low = rateOf("CPSTEUERLOW");
    const long double rate = high > low ? high : low;
    TDataGrid& grid = DataGridOrder();
    const grid::UpdateMode update(grid);
    numbers::Settings().FiveRappen =
        MapKM.Locate("5Rappen") && (core::StrToIntDef(MapKM.FieldAsText(ParamField::ValueB), 0) & 0xFF) != 0;
    const int col = grid.ColumnIndex("Steuer");
    const std::string rateText = numbers::FloatToStrGeneral(rate);
    // The lowest bit of DM inverted: 1 for the order's own currency, 0 for the second one.
    const int kind = DM ? 0 : 1;
    for (int row = 1; row < grid.RowCount(); ++row) {
        if (grid.IsNonArticleRow(row)) continue;
        if (col != -1) grid.SetCellText(col, row, rateText);
        grid::RecalcLine(grid, "Einzelbetrag", row, kind);
    }
}

bool TFFunction1::WriteBack() {
    MakeSettingsPage();
    ApplyFullTax();
    // The footer is replaced only when the host sent one, and only by a footer that has text.
    if (PH->LineCount() > 0 && MapKM.Locate("RTFFOOT")) MapKM.SetField(ParamField::ValueA, FooterRtf());
    return TFCalcBasisClass::WriteBack();
}

void TFFunction1::fcaClick() {
    // Errors of the tax update or the footer are not the write-back's: they are shown plainly and the
    // window stays open.
    gui::Guarded(
        [this] {
            SaveFooterFile();
            WriteBack();
            close();
        },
        [](const std::string& error) {
            core::WriteLogLine(error);
            gui::ShowPlainMessage(error);
        });
}

void TFFunction1::fca_abortClick() {
    close();
}

void TFFunction1::PageControl1Change() {
    if (PageControl1->currentWidget() == TabSheet2) {
        MakeSettingsPage();
        SetWindowHeight(kSettingsHeight);
    } else {
        SaveFooterFile();
        SetWindowHeight(kFunctionHeight);
    }
}

void TFFunction1::FormKeyDown(gui::KeyInfo& key) {
    if (key.key == gui::VK_ESCAPE) {
        key.key = 0;
        QCoreApplication::processEvents();
        close();
    } else if (key.key == gui::VK_F3) {
        key.key = 0;
        QCoreApplication::processEvents();
        fca->Click();
    }
}

void TFFunction1::done(int result) {
    // Every way of closing ends here: accept, cancel, Escape, the close box, the close after a refusal.
    FormCloseQuery();
    TFCalcBasisClass::done(result);
}

void TFFunction1::FormCloseQuery() {
    SaveFooterFile();
}

}  // namespace plugin
