#pragma once
// TFSmartDataGridView: the preview of the order. A borderless window with a rich-text pane on top, the
// order-line grid DataGridOrder in the middle and a rich-text pane at the bottom, separated by two
// splitter bars. The calc-module window keeps one, never shown, as the holder of the grid for the whole
// call; the order viewer shows it.
#include <QWidget>
#include <optional>
#include <string>

#include "grid/data_grid.h"
#include "platform/gui/color.h"

#include "ui/splitter/splitter_x.h"

class TRichEditWithLinks;

class TFSmartDataGridView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(uint Color READ Color WRITE SetColor)

  public:
    explicit TFSmartDataGridView(QWidget* parent = nullptr);
    // Records the pane heights (FormDestroy).
    ~TFSmartDataGridView() override;

    TRichEditWithLinks* RTOP = nullptr;
    ui::TSplitterX* SplitterX1 = nullptr;
    TDataGrid* DataGridOrder = nullptr;
    ui::TSplitterX* SplitterX2 = nullptr;
    TRichEditWithLinks* RBOTTOM = nullptr;

    gui::TColor Color() const { return color_; }
    void SetColor(gui::TColor c);

    // The creation hook, then a read-only grid whose rows and columns can still be sized and moved.
    void FormCreate();
    // Fits the grid's columns to its width.
    void FormResize();
    // Writes the heights of the panes into "UserMode.INI" beside the host's executable (of any letter case).
    void FormDestroy();
    // In "t" rows only the sum column shows its display mask.
    void DataGridOrderForceFormatThisCell(int col, int row, bool& force);
    // Both panes: opens the link's target.
    void RTOPHyperlinkClicked(QObject* sender, int cpMin, int cpMax, const QString& text);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void BuildGrid();
    TRichEditWithLinks* MakePane(const char* name, int height);
    ui::TSplitterX* MakeSplitter(const char* name, ui::TSplitterX::Side side);

    gui::TColor color_ = gui::clBtnFace;
};

namespace grid {

// Writes the pane heights (a missing one is not written) into section "MODE" of the profile file, keeping
// its other lines. Errors are ignored.
void WritePaneHeights(const std::string& file, std::optional<int> top, std::optional<int> bottom);

}  // namespace grid
