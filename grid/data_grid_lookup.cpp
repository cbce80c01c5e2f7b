// The hand-over of a lookup cell to an outside editor: the lookup editor's button calls back into the
// grid, the grid keeps what the user saw and posts itself a message, and the message runs the outside
// editor once the button's own click is done.
#include "grid/data_grid.h"
#include "platform/gui/window_message.h"

// Column and row are taken together with the text: a click that waits in the queue meanwhile may move
// the cursor, and the outside editor must get the cell the text came from.
void TDataGrid::ExternalEditorRequested(const std::string& editorText) {
    if (!OnExternalDBGridEditor) return;
    const gui::Rect cell = CellBounds(Col(), Row());
    const QPoint corner = viewport()->mapToGlobal(QPoint(cell.left, cell.bottom));
    pendingLookup_ = PendingLookup{editorText, Col(), Row(), corner};
    gui::PostWindowMessage(this, kLookupHandOverMessage);
}

bool TDataGrid::event(QEvent* event) {
    if (gui::WindowMessage::NumberOf(event) == kLookupHandOverMessage) {
        HandOverLookup();
        return true;
    }
    return T_StringGrid::event(event);
}

void TDataGrid::HandOverLookup() {
    if (!pendingLookup_ || !OnExternalDBGridEditor) return;
    PendingLookup lookup = std::move(*pendingLookup_);
    pendingLookup_.reset();
    const std::string fieldName = lookup.col >= 0 && lookup.col < columns_->Count()
                                      ? (*columns_)[lookup.col].FieldName()
                                      : std::string();
    const AppendRecordRelay relay = [this](int col, int row, void* dataSet) {
        if (OnAppendRecord) OnAppendRecord(nullptr, col, row, std::string(), dataSet);
    };
    try {
        OnExternalDBGridEditor(lookup.text, fieldName, lookup.col, lookup.row, lookup.point, relay,
                               EditorDataSet);
    } catch (...) {
        // The outside editor's failures stay with it.
    }
}
