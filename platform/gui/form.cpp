/*
 * Implements Form, a QDialog that keeps its own modal result and writes it through done, so that
 * accept, reject, Escape and the close box each end a modal showing with a TModalResult. Its
 * window flags are rebuilt from the border style and stay-on-top setting whenever either changes.
 * While the form is shown it filters the whole application's events to give key preview: the
 * filter is installed on show and removed on hide or destruction. Every event and filter call runs
 * inside Guarded.
 */
#include "platform/gui/form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>

#include "platform/gui/align.h"
#include "platform/gui/guard.h"
#include "platform/gui/library_class.h"
#include "platform/gui/monitors.h"

namespace gui {

Form::Form(QWidget* parent) : QDialog(parent) {
    SetLibraryClass(this, "TForm");
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    ApplyWindowFlags();
}

Form::~Form() {
    if (filterInstalled_ && qApp) qApp->removeEventFilter(this);
}

// The reset means a result stored before this showing is not returned; exec ends through done or
// closeEvent, and either sets modalResult_.
int Form::ShowModal() {
    modalResult_ = mrNone;
    exec();
    return modalResult_;
}

void Form::SetModalResult(int result) {
    modalResult_ = result;
    if (result != mrNone && isVisible()) done(result);
}

// Every closing path Qt takes (accept, reject, done) comes through here, which keeps modalResult_
// equal to the dialog's result.
void Form::done(int result) {
    modalResult_ = result;
    QDialog::done(result);
}

void Form::reject() {
    done(mrCancel);
}
void Form::accept() {
    done(mrOk);
}

void Form::SetColor(TColor c) {
    color_ = c;
    update();
}

void Form::SetBorderStyle(int style) {
    borderStyle_ = style;
    ApplyWindowFlags();
}

void Form::SetStayOnTop(bool on) {
    stayOnTop_ = on;
    ApplyWindowFlags();
}

// Visibility is read first because setWindowFlags hides a shown widget; it is shown again after
// the flags are set.
void Form::ApplyWindowFlags() {
    bool visible = isVisible();
    Qt::WindowFlags flags = Qt::Dialog;
    if (borderStyle_ == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        // Only the two sizeable styles get minimise and maximise buttons; every other bordered
        // style gets a fixed-size frame.
        if (borderStyle_ == bsSizeable || borderStyle_ == bsSizeToolWin)
            flags |= Qt::WindowMinMaxButtonsHint;
        else
            flags |= Qt::MSWindowsFixedSizeDialogHint;
    }
    if (stayOnTop_) flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    if (visible) show();
}

void Form::Realign() {
    AlignControls(this);
}

void Form::showEvent(QShowEvent* event) {
    // The flag pairs the install with hideEvent and the destructor, so the filter is installed
    // once per showing and does not outlive the form.
    if (!filterInstalled_) {
        qApp->installEventFilter(this);
        filterInstalled_ = true;
    }
    QDialog::showEvent(event);
    if (position_ == poScreenCenter && !centredOnce_) CentreOnPrimaryMonitor();
    FormShow();
}

// A screen-centred window opens in the middle of the primary monitor, whatever screen the mouse is on;
// once placed it is the user's, so later showings leave it where it is.
void Form::CentreOnPrimaryMonitor() {
    // Set before the monitor check, so a desktop without monitors is not tried again on each later
    // showing.
    centredOnce_ = true;
    const Desktop& desktop = CurrentDesktop();
    if (desktop.MonitorCount() < 1) return;
    const Rect m = desktop.MonitorBounds(0);
    const Rect w = WindowBounds(*this);
    // For a 1920-pixel-wide monitor at left 0 and an 800-pixel window, the left edge is (1920 -
    // 800) / 2 = 560.
    SetWindowBounds(*this, Rect::FromSize(m.left + (m.Width() - w.Width()) / 2,
                                          m.top + (m.Height() - w.Height()) / 2, w.Width(), w.Height()));
}

void Form::hideEvent(QHideEvent* event) {
    if (filterInstalled_) {
        qApp->removeEventFilter(this);
        filterInstalled_ = false;
    }
    QDialog::hideEvent(event);
}

void Form::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Realign();
}

void Form::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(color_));
}

void Form::closeEvent(QCloseEvent* event) {
    // The close box cancels, like Escape.
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    QDialog::closeEvent(event);
    // Brings the dialog's result into line with modalResult_, so that exec ends with the cancel
    // result when the close box was used.
    if (event->isAccepted() && result() != modalResult_) setResult(modalResult_);
}

void Form::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        reject();
        return;
    }
    // Enter does not click a default push button here: the system's buttons handle it themselves.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // An ignored key goes on to the parent widget.
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool Form::event(QEvent* event) {
    bool handled = false;
    // Without a report, an exception is dropped and the event counts as unhandled.
    Guarded([&] { handled = QDialog::event(event); });
    return handled;
}

bool Form::eventFilter(QObject* watched, QEvent* event) {
    bool consumed = false;
    Guarded([&] {
        if (event->type() == QEvent::KeyPress && keyPreview_) {
            QWidget* focus = QApplication::focusWidget();
            // With no focus widget, the form itself is where the key starts.
            QObject* first = focus ? static_cast<QObject*>(focus) : static_cast<QObject*>(this);
            auto* w = qobject_cast<QWidget*>(watched);
            // Key events travel from the focus widget up to its parents; preview each one once, at its
            // start.
            if (watched == first && w && (w == this || isAncestorOf(w))) {
                // The return leaves only the lambda; a previewed key skips the base filter.
                consumed = PreviewKey(static_cast<QKeyEvent*>(event));
                return;
            }
        }
        consumed = QDialog::eventFilter(watched, event);
    });
    return consumed;
}

bool Form::PreviewKey(QKeyEvent* event) {
    KeyInfo key = TranslateKey(*event);
    if (key.key != 0) {
        FormKeyDown(key);
        // FormKeyDown consumes the key by setting it to 0; the event then stops here.
        if (key.key == 0) return true;
    }
    // Only printable characters typed without Ctrl or Alt reach FormKeyPress, so Ctrl+S never
    // does.
    if (!key.ch.isNull() && key.ch.isPrint() && !(key.shift & (ssCtrl | ssAlt))) {
        QChar ch = key.ch;
        FormKeyPress(ch);
        if (ch.isNull()) return true;
    }
    // False lets the key go on to the focused control.
    return false;
}

}  // namespace gui
