/*
 * A flat editor made of a check box beside an editable combo box that never adds typed text to its
 * items. Text, placeholder and item list are the combo box's own. Key presses from the combo box
 * and its line edit are passed to OnKeyDown, and text edits to OnChange.
 */
#include "gridcontrol/editors/check_combo_box.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include "platform/gui/color.h"

namespace gridcontrol {

namespace {

constexpr int kCheckWidth = 18;

}  // namespace

TCheckComboBox::TCheckComboBox(QWidget* parent)
    : QWidget(parent), check_(new QCheckBox(this)), combo_(new QComboBox(this)) {
    combo_->setEditable(true);
    combo_->setFrame(false);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    // With the check box taking no focus and the combo box as focus proxy, clicking the box leaves
    // keyboard focus where it was.
    check_->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(combo_);
    combo_->installEventFilter(this);
    // Typed keys reach the line edit rather than the combo box, so both are filtered.
    combo_->lineEdit()->installEventFilter(this);
    connect(combo_, &QComboBox::editTextChanged, this, [this] {
        if (OnChange) OnChange();
    });
}

QString TCheckComboBox::Text() const {
    return combo_->currentText();
}

void TCheckComboBox::SetText(const QString& text) {
    combo_->setEditText(text);
}

QString TCheckComboBox::EmptyText() const {
    return combo_->lineEdit()->placeholderText();
}

void TCheckComboBox::SetEmptyText(const QString& text) {
    combo_->lineEdit()->setPlaceholderText(text);
}

bool TCheckComboBox::Checked() const {
    return check_->isChecked();
}

void TCheckComboBox::SetChecked(bool on) {
    check_->setChecked(on);
}

QStringList TCheckComboBox::Items() const {
    QStringList items;
    for (int i = 0; i < combo_->count(); ++i) items.append(combo_->itemText(i));
    return items;
}

// Replacing the list keeps the text being typed.
void TCheckComboBox::SetItems(const QStringList& items) {
    const QString text = Text();
    // Blocked so that clearing and refilling the items raise no editTextChanged, and so no
    // OnChange.
    const QSignalBlocker block(combo_);
    combo_->clear();
    combo_->addItems(items);
    combo_->setEditText(text);
}

void TCheckComboBox::SetDropDownRows(int rows) {
    combo_->setMaxVisibleItems(rows);
}

void TCheckComboBox::SetDropDownWidth(int width) {
    combo_->view()->setMinimumWidth(width);
}

QLineEdit* TCheckComboBox::Edit() const {
    return combo_->lineEdit();
}

bool TCheckComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && OnKeyDown) {
        gui::KeyInfo key = gui::TranslateKey(*static_cast<QKeyEvent*>(event));
        OnKeyDown(key);
        // A handler that sets key to 0 swallows the key press; otherwise the event goes on as
        // usual.
        if (key.key == 0) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TCheckComboBox::resizeEvent(QResizeEvent*) {
    // Both children sit inside the one-pixel border that paintEvent draws, with the combo box to
    // the right of a kCheckWidth-wide check box.
    const int h = height() - 2;
    check_->setGeometry(1, 1, kCheckWidth, h);
    combo_->setGeometry(1 + kCheckWidth, 1, width() - 2 - kCheckWidth, h);
}

// Flat: one line of the shadow colour around the box, the window colour inside.
void TCheckComboBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), isEnabled() ? gui::ToQColor(gui::clWindow) : gui::ToQColor(gui::clBtnFace));
    p.setPen(gui::ToQColor(gui::clBtnShadow));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace gridcontrol
