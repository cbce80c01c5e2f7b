/*
 * Gives the module's flat buttons, markup labels, message boxes and combo boxes accessible names,
 * states and actions that Qt's defaults would not derive from them. MakeControlAccessible is the
 * factory that picks the interface by the object's class. MarkupPlainText reduces the markup shown
 * by labels and message boxes to plain text, and StripAccelerator removes the '&' markers from
 * button captions.
 */
#include "gridcontrol/access/control_accessible.h"

#include <QComboBox>

#include "platform/gui/guard.h"
#include "ui/buttons/flat_button.h"
#include "ui/markup/html_label.h"
#include "ui/markup/markup_tokens.h"
#include "ui/messagebox/html_message_box.h"

namespace gridcontrol::access {
namespace {

bool IsLineBreakTag(QStringView tag) {
    // Case and spaces are ignored: "<br />" becomes "<BR/>" and counts, as do opening and closing
    // paragraph tags.
    const QString t = tag.toString().toUpper().remove(QLatin1Char(' '));
    return t.startsWith(QLatin1String("<BR")) || t.startsWith(QLatin1String("<P")) ||
           t.startsWith(QLatin1String("</P"));
}

// Inside one of the module's own windows or toolbars.
bool InModuleWindow(const QWidget* w) {
    // Checks every ancestor, not just the direct parent.
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (p->inherits("ui::TBxRichToolBar") || p->inherits("gui::Form")) return true;
    return false;
}

}  // namespace

QString MarkupPlainText(const QString& markup) {
    const ui::MarkupTokens tokens = ui::TokenizeMarkup(markup);
    QString plain;
    for (const ui::MarkupToken& t : tokens.tokens) {
        if (t.kind == ui::MarkupToken::Kind::Text) {
            plain += tokens.Text(t);
        } else if (IsLineBreakTag(tokens.Text(t)) && !plain.isEmpty() && !plain.endsWith(QLatin1Char('\n'))) {
            plain += QLatin1Char('\n');
        }
    }
    return plain.trimmed();
}

QString StripAccelerator(const QString& caption) {
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // An '&' drops out and the next character is kept as text: "&Save" gives "Save", "A&&B"
        // gives "A&B", and a final '&' stays.
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        plain += caption[i];
    }
    return plain;
}

// ---- flat button ----

FlatButtonAccessible::FlatButtonAccessible(ui::TFlatButton* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

ui::TFlatButton* FlatButtonAccessible::Button() const {
    return static_cast<ui::TFlatButton*>(widget());
}

QAccessible::Role FlatButtonAccessible::role() const {
    // A checkable button is announced as a check box.
    return Button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
}

QString FlatButtonAccessible::text(QAccessible::Text t) const {
    ui::TFlatButton* b = Button();
    switch (t) {
        case QAccessible::Name: {
            // The name falls back from the set accessible name, to the caption without markers, to
            // the tool tip.
            if (!b->accessibleName().isEmpty()) return b->accessibleName();
            const QString caption = StripAccelerator(b->Caption());
            return caption.isEmpty() ? b->toolTip() : caption;
        }
        case QAccessible::Description:
            if (!b->accessibleDescription().isEmpty()) return b->accessibleDescription();
            // A tool tip that already serves as the name is not repeated as the description.
            return b->toolTip() == text(QAccessible::Name) ? QString() : b->toolTip();
        case QAccessible::Accelerator: {
            // The first of the press action's key bindings, which is the VKKey text when there is
            // one.
            const QStringList keys = keyBindingsForAction(pressAction());
            return keys.isEmpty() ? QString() : keys.first();
        }
        default:
            return QAccessibleWidget::text(t);
    }
}

QAccessible::State FlatButtonAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    ui::TFlatButton* b = Button();
    s.pressed = b->isDown();
    if (b->isCheckable()) {
        s.checkable = true;
        s.checked = b->isChecked();
    }
    s.defaultButton = b->Default();
    return s;
}

QStringList FlatButtonAccessible::actionNames() const {
    QStringList names{pressAction()};
    if (Button()->isCheckable()) names << toggleAction();
    // Press comes first, toggle only for checkable buttons, then the base widget's actions.
    return names + QAccessibleWidget::actionNames();
}

void FlatButtonAccessible::doAction(const QString& actionName) {
    ui::TFlatButton* b = Button();
    // Disabled or invisible buttons ignore every action, including the base class's.
    if (!b->isEnabled() || !b->isVisible()) return;
    if (actionName == pressAction() || actionName == toggleAction()) {
        // The click a mouse would give, as its handlers may raise: the barrier is here.
        gui::Guarded([b] { b->click(); });
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

// The key drawn on the button ("F3") presses it; so does Alt with the caption's accelerator letter.
QStringList FlatButtonAccessible::keyBindingsForAction(const QString& actionName) const {
    // Other actions keep the base class's bindings.
    if (actionName != pressAction()) return QAccessibleWidget::keyBindingsForAction(actionName);
    QStringList keys;
    const ui::TFlatButton* b = Button();
    if (!b->VKKey().isEmpty()) keys << b->VKKey();
    const QString caption = b->Caption();
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        // '&&' is a literal ampersand and gives no key, and a button that takes no focus gets no
        // Alt binding; "&Datei" gives "Alt+D".
        if (caption[i + 1] != QLatin1Char('&') && b->focusPolicy() != Qt::NoFocus)
            keys << QStringLiteral("Alt+") + caption[i + 1].toUpper();
        // Skips the character after '&' in both cases, so "&&&X" yields only "Alt+X".
        ++i;
    }
    return keys;
}

// ---- markup label ----

MarkupLabelAccessible::MarkupLabelAccessible(ui::TKTHTM* label)
    : QAccessibleWidget(label, QAccessible::StaticText) {}

QString MarkupLabelAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
        return MarkupPlainText(static_cast<ui::TKTHTM*>(widget())->HTMLText().join(QString()));
    return QAccessibleWidget::text(t);
}

// ---- combo box ----

NamedComboAccessible::NamedComboAccessible(QWidget* combo)
    : QAccessibleWidget(combo, QAccessible::ComboBox) {}

QString NamedComboAccessible::text(QAccessible::Text t) const {
    auto* combo = static_cast<QComboBox*>(widget());
    // The value, and the name when none is set, are both the selected item's text.
    if (t == QAccessible::Value) return combo->currentText();
    if (t == QAccessible::Name && combo->accessibleName().isEmpty()) return combo->currentText();
    return QAccessibleWidget::text(t);
}

QStringList NamedComboAccessible::actionNames() const {
    return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
}

void NamedComboAccessible::doAction(const QString& actionName) {
    // Press also opens the list, just as show-menu does.
    if (actionName == showMenuAction() || actionName == pressAction()) {
        static_cast<QComboBox*>(widget())->showPopup();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

// ---- message box ----

MessageBoxAccessible::MessageBoxAccessible(QWidget* box)
    : QAccessibleWidget(box, QAccessible::AlertMessage) {}

QString MessageBoxAccessible::text(QAccessible::Text t) const {
    auto* box = static_cast<ui::TFKT_BOX*>(widget());
    switch (t) {
        case QAccessible::Name:
            // The title names the box when it is set; otherwise the message text serves as both
            // name and description.
            return box->windowTitle().isEmpty() ? MarkupPlainText(box->MessageText()) : box->windowTitle();
        case QAccessible::Description:
            return MarkupPlainText(box->MessageText());
        default:
            return QAccessibleWidget::text(t);
    }
}

QAccessibleInterface* MakeControlAccessible(const QString&, QObject* object) {
    // The first matching class wins; nullptr lets Qt build its default interface.
    if (auto* button = qobject_cast<ui::TFlatButton*>(object)) return new FlatButtonAccessible(button);
    if (auto* label = qobject_cast<ui::TKTHTM*>(object)) return new MarkupLabelAccessible(label);
    if (auto* box = qobject_cast<ui::TFKT_BOX*>(object)) return new MessageBoxAccessible(box);
    // Only the module's own combo boxes: a host's are left to Qt. The interface may be asked for while
    // the box is still being made (before its name is set), so the box's place decides, and the name is
    // read when a reader asks.
    auto* combo = qobject_cast<QComboBox*>(object);
    if (combo && InModuleWindow(combo)) return new NamedComboAccessible(combo);
    return nullptr;
}

}  // namespace gridcontrol::access
