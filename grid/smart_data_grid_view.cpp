/*
 * Builds the preview form in code: two read-only rich-text panes around the order grid, each
 * joined to the grid by a splitter bar, in a vertical layout where only the grid stretches. The
 * grid's sixteen columns come from the kColumns table by position, and a few columns are then
 * adjusted by index. Construction ends with FormCreate, and destruction starts with FormDestroy,
 * which saves the pane heights through WritePaneHeights. Resizing refits the columns, and painting
 * fills the background with Color.
 */
#include "grid/smart_data_grid_view.h"

#include <QPainter>
#include <QVBoxLayout>

#include "grid/rich_edit_with_links.h"
#include "platform/core/paths.h"
#include "platform/core/profile.h"
#include "platform/gui/guard.h"
#include "platform/gui/library_class.h"
#include "platform/gui/placement.h"
#include "platform/gui/shell.h"
#include "ui/splitter/splitter_x.h"

namespace {

// One column of the view's grid as designed.
struct ColumnSpec {
    const char* fieldName;
    const char* title;  // nullptr: no caption
    int width;
    TColumnFormat format;
    TEditDataType_ kind;
    int digits, precision;
    const char* editMask;
    const char* displayMask;
    bool rightAligned;
    bool button;
    bool limitToList;
    bool intern;
};

// Sixteen entries in grid column order. BuildGrid reads exactly 16, and the index-based changes
// after its loop depend on this order (10 Steuer, 11 SummeBetrag, 14 benutzer). The Stueck caption
// is split into two literals so the hex escape ends before 'c', which is itself a hex digit.
constexpr ColumnSpec kColumns[] = {
    {"TColumn-1", nullptr, 10, cfString, deInteger, 2, 2, "", "", false, true, true, true},
    {"Pos.", "Pos.", 29, cfString, deCurrency, 2, 2, "", "", false, false, false, false},
    {"Stueck",
     "St\xFC"
     "ck",
     34, cfNumber, deCurrency, 3, 10, "0.###", "0.###", true, false, false, false},
    {"Einheit", "Einheit", 32, cfcombo, deInteger, 2, 2, "", "", true, true, false, false},
    {"Bezeichnung1", "Bezeichnung1", 41, cfdblocate, deInteger, 2, 2, "", "", true, true, false, false},
    {"Bezeichnung2", "Bezeichnung2", 36, cfdblocate, deInteger, 2, 2, "", "", true, true, false, false},
    {"BestellNummer", "BestellNummer", 39, cfdblocate, deInteger, 2, 2, "", "", true, true, true, false},
    {"Seriennummer", "Seriennummer", 34, cfString, deCurrency, 2, 2, "", "", true, false, true, false},
    {"Artikelnummer", "Artikelnummer", 30, cfdblocate, deInteger, 2, 2, "", "", true, true, true, false},
    {"Einzelbetrag", "Preis", 33, cfNumber, deCurrency, 2, 20, "#######.00", "#######.00 'DM'", true, false,
     false, false},
    {"Steuer", "Steuer", 20, cfcombo, deFloat, 2, 2, "##.00", "##.00 '%'", true, true, false, false},
    {"SummeBetrag", "Summe", -1, cfNumber, deCurrency, 2, 20, "#######.00", "#######.00 'DM'", true, false,
     false, false},
    {"intern", nullptr, -1, cfString, deInteger, 2, 2, "", "", true, true, false, true},
    {"ID_Artikel", nullptr, -1, cfString, deInteger, 2, 2, "", "", true, true, false, true},
    {"benutzer", nullptr, -1, cfString, deInteger, 20, 20, "", "", false, true, false, false},
    {"Rabatt", "Rabatt", 37, cfcombo, deFloat, 2, 2, "", "##.0 '%'", false, true, true, false},
};

// Shared by the grid font and by every column's title and cell font.
gui::Font Tahoma8Black() {
    gui::Font f;
    f.name = "Tahoma";
    f.size = 8;
    f.color = gui::clBlack;
    return f;
}

// A pane and the grid are never smaller than this.
constexpr int kMinimumHeight = 30;

}  // namespace

TFSmartDataGridView::TFSmartDataGridView(QWidget* parent) : QWidget(parent) {
    gui::SetLibraryClass(this, "TForm");
    gui::SetLibraryClass(this, "TFSmartDataGridView");
    setObjectName("FSmartDataGridView");
    setWindowTitle("Vorschau");
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    QFont f("Tahoma");
    f.setPointSize(8);
    setFont(f);
    // The designed client size plus the 2-pixel layout margin on each side: 442 x 242.
    resize(438 + 4, 238 + 4);
    // In the order of the form, which is also the order a skin's debug output lists them.
    RTOP = MakePane("RTOP", 37);
    // The splitters are created in layout order, but they get their neighbours only after the grid
    // exists.
    SplitterX1 = MakeSplitter("SplitterX1", ui::TSplitterX::Side::Top);
    BuildGrid();
    SplitterX2 = MakeSplitter("SplitterX2", ui::TSplitterX::Side::Bottom);
    RBOTTOM = MakePane("RBOTTOM", 50);
    // Each bar pairs its pane with the grid it shares space with.
    SplitterX1->SetNeighbours(RTOP, DataGridOrder);
    SplitterX2->SetNeighbours(RBOTTOM, DataGridOrder);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);  // the border width
    layout->setSpacing(0);
    layout->addWidget(RTOP);
    layout->addWidget(SplitterX1);
    // Stretch 1: the grid takes all spare height, and the panes keep their fixed heights.
    layout->addWidget(DataGridOrder, 1);
    layout->addWidget(SplitterX2);
    layout->addWidget(RBOTTOM);
    // Called last, since it switches the finished grid to read-only mode.
    FormCreate();
}

TFSmartDataGridView::~TFSmartDataGridView() {
    FormDestroy();
}

void TFSmartDataGridView::SetColor(gui::TColor c) {
    color_ = c;
    update();
}

TRichEditWithLinks* TFSmartDataGridView::MakePane(const char* name, int height) {
    auto* pane = new TRichEditWithLinks(this);
    pane->setObjectName(name);
    pane->setFrameShape(QFrame::NoFrame);
    pane->setMinimumHeight(kMinimumHeight);
    // 37 for RTOP and 50 for RBOTTOM; FormDestroy later reads the heights back from the panes.
    pane->setFixedHeight(height);
    pane->SetReadOnly(true);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pane->SetAllowObjects(true);
    pane->OnHyperlinkClicked = [this](QObject* sender, int cpMin, int cpMax, const QString& text) {
        RTOPHyperlinkClicked(sender, cpMin, cpMax, text);
    };
    return pane;
}

ui::TSplitterX* TFSmartDataGridView::MakeSplitter(const char* name, ui::TSplitterX::Side side) {
    auto* bar = new ui::TSplitterX(this, side);
    bar->setObjectName(name);
    return bar;
}

void TFSmartDataGridView::BuildGrid() {
    DataGridOrder = new TDataGrid(this);
    DataGridOrder->setObjectName("DataGridOrder");
    TDataGrid& g = *DataGridOrder;
    g.SetBorderStyle(T_CustomGrid::bsNone);
    g.Color = gui::clWhite;
    g.GridFont = Tahoma8Black();
    g.setMinimumHeight(kMinimumHeight);
    g.SetDefaultRowHeight(17);
    g.SetColCount(16);
    g.SetRowCount(2);
    // Rows may be appended, inserted and deleted, and the row count may drop to 0.
    g.SetDataGridOptions(dgoAppendRow | dgoInsertRow | dgoDeleteRow);
    g.SetRowCountMin(0);
    g.FullColumnsStreaming = false;
    g.SetMaxSecondHeight(50);
    // The second line stays off; the settings after this configure it without turning it on.
    g.SetSecondLine(false);
    g.SetUseSecondLine(false);
    gui::Font second;
    second.name = "Tahoma";
    second.size = 8;
    g.SetSecondFont(second.ToQFont());
    g.SetSecondReadOnly(false);
    g.SetLeftStartSecond(1);
    g.SetRightEndSecond(2);
    // The loop bound must match SetColCount(16) and the size of kColumns.
    for (int i = 0; i < 16; ++i) {
        const ColumnSpec& def = kColumns[i];
        TColumn& c = g.Columns()[i];
        c.SetFieldName(def.fieldName);
        if (def.title) c.Title().SetCaption(def.title);
        c.Title().SetFont(Tahoma8Black());
        c.SetFont(Tahoma8Black());
        c.SetWidth(def.width);
        c.SetFormat(def.format);
        c.SetNumericKind(def.kind);
        c.SetNumericDigits(def.digits);
        c.SetNumericPrecision(def.precision);
        c.SetEditMask(def.editMask);
        c.SetDisplayMask(def.displayMask);
        if (def.rightAligned) c.SetAlignment(taRightJustify);
        c.ButtonExists = def.button;
        c.LimitToList = def.limitToList;
        c.Intern = def.intern;
        c.CheckField = false;
        c.Streaming = false;
    }
    // Index 10 is Steuer: its combo offers two rates.
    g.Columns()[10].PickList = {"8 %", "16 %"};
    // SummeBetrag (index 11) cannot be edited in the grid.
    g.Columns()[11].SetReadOnly(true);
    // Index 14, benutzer, gets a light background.
    g.Columns()[14].SetColor(gui::RGB(255, 255, 230));
    g.SetRowHeight(0, 17);
    g.SetRowHeight(1, 17);
    g.SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSizing,
                              goColSizing, goRowMoving, goColMoving, goEditing});
    g.MoveCursor(false, 1, 1, true, false);  // SelectedIndex 1
    g.OnForceFormatThisCell = [this](int col, int row, bool& force) {
        DataGridOrderForceFormatThisCell(col, row, force);
    };
    // Called once all grid properties and columns are set.
    g.Loaded();
}

void TFSmartDataGridView::FormCreate() {
    // The view has no border, so it is not placed; the hook gives it its help context and its skin.
    gui::FormCreateHook(this, true);
    DataGridOrder->SetReadOnlyMode(true);
    // Read-only mode removes the sizing and moving options; the preview keeps them.
    DataGridOrder->SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine,
                                           goRowSizing, goColSizing, goRowMoving, goColMoving, goEditing});
}

void TFSmartDataGridView::FormResize() {
    DataGridOrder->FitColumns(0, true);
}

void TFSmartDataGridView::FormDestroy() {
    // The panes count as shown unless hidden themselves, also while the view is never shown.
    auto height = [](const QWidget* pane) {
        return pane->isHidden() ? std::nullopt : std::optional<int>(pane->height());
    };
    // The heights are read here, in the destructor, while the child panes still exist.
    grid::WritePaneHeights(core::FindFileNoCase(core::ExecutableDir(), "UserMode.INI"), height(RTOP),
                           height(RBOTTOM));
}

void TFSmartDataGridView::DataGridOrderForceFormatThisCell(int col, int, bool& force) {
    // The column index is checked first. Only the SummeBetrag column gets force set to true, every
    // other valid column gets false, and an out-of-range index leaves force as it was.
    if (col >= 0 && col < DataGridOrder->Columns().Count() && col <= 255)
        force = DataGridOrder->Columns()[col].FieldName() == "SummeBetrag";
}

void TFSmartDataGridView::RTOPHyperlinkClicked(QObject*, int, int, const QString& text) {
    // The link's text is passed as the target to open.
    gui::ShellOpen(text);
}

void TFSmartDataGridView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Guarded keeps an exception from FormResize inside this event handler.
    gui::Guarded([this] { FormResize(); });
}

void TFSmartDataGridView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole client area takes color_; SetColor calls update so a change repaints.
    painter.fillRect(rect(), gui::ToQColor(color_));
}

namespace grid {

void WritePaneHeights(const std::string& file, std::optional<int> top, std::optional<int> bottom) {
    try {
        // Opening the file and each write are inside the try, so any failure silently drops the
        // remaining writes.
        core::IniFile ini(file);
        // The key names end in a dot; a missing height skips its key and leaves any stored value.
        if (top) ini.WriteInteger("MODE", "SmartDataGridInternalPreview.TopText.Height.", *top);
        if (bottom) ini.WriteInteger("MODE", "SmartDataGridInternalPreview.BottomText.Height.", *bottom);
    } catch (...) {
    }
}

}  // namespace grid
