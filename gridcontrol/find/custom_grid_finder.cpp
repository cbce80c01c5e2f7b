/*
 * Holds a finder form's state: the desktop work area read at creation, the list built from the
 * list text on show, and a result key. The result key becomes kFinderCancelKey when the form
 * closes with any result other than OK.
 */
#include "gridcontrol/find/custom_grid_finder.h"

#include "platform/gui/monitors.h"
#include "platform/gui/placement.h"

namespace gridcontrol {

TFCustomGridFinder::TFCustomGridFinder(QWidget* parent) : gui::Form(parent) {
    FormCreate();
}

TFCustomGridFinder::~TFCustomGridFinder() {
    FormDestroy();
}

void TFCustomGridFinder::FormCreate() {
    workArea_ = gui::CurrentDesktop().WorkArea();
    list_.clear();
    resultKey_ = 0;
    setWindowTitle(QStringLiteral("Suchen, Selektieren:"));
}

void TFCustomGridFinder::FormDestroy() {
    list_.clear();
}

void TFCustomGridFinder::FormShow() {
    move(showLeft_, showTop_);
    gui::PlaceOnMonitor(this);
    // Splitting on LF and chopping a trailing CR accepts both LF and CR LF text. A final line
    // break leaves no empty last line, and empty text gives an empty list.
    list_ = listText_.split(u'\n');
    for (QString& line : list_)
        if (line.endsWith(u'\r')) line.chop(1);
    if (!listText_.isEmpty() && list_.back().isEmpty()) list_.removeLast();
    if (listText_.isEmpty()) list_.clear();
    raise();
    activateWindow();
}

void TFCustomGridFinder::FormCloseQuery(int closingResult, bool& canClose) {
    canClose = true;
    if (closingResult != gui::mrOk) resultKey_ = kFinderCancelKey;
}

void TFCustomGridFinder::done(int result) {
    bool canClose = true;
    FormCloseQuery(result, canClose);
    // The close query runs first; a derived query that clears canClose keeps the form open.
    if (canClose) gui::Form::done(result);
}

}  // namespace gridcontrol
