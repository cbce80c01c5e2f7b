#pragma once
// The accessible side of the module's own buttons, labels, combo boxes and message box: names that say
// what a control does, its hint as description, its key as shortcut, and markup given as plain text.
#include <QAccessibleWidget>

namespace ui {
class TFlatButton;
class TKTHTM;
}  // namespace ui

namespace gridcontrol::access {

// The text of a mini-HTML markup as a reader speaks it: tags dropped, entities decoded, a line break
// ("<BR>", "<P>") as a line feed.
QString MarkupPlainText(const QString& markup);
// A caption without its accelerator marks: "&Übernehmen" -> "Übernehmen", "&&" -> "&".
QString StripAccelerator(const QString& caption);

// A flat button: its caption (or, for a glyph-only toolbar button, its hint) as name, the hint as
// description, its key ("F3") as shortcut, pressed and checked state, the press (and toggle) action.
class FlatButtonAccessible : public QAccessibleWidget {
  public:
    explicit FlatButtonAccessible(ui::TFlatButton* button);
    ui::TFlatButton* Button() const;

    // A toggle (a grouped button) is a check box to a reader, so that its checked state is spoken.
    QAccessible::Role role() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;
};

// The markup label: static text whose name is the plain text shown.
class MarkupLabelAccessible : public QAccessibleWidget {
  public:
    explicit MarkupLabelAccessible(ui::TKTHTM* label);
    QString text(QAccessible::Text t) const override;
};

// A combo box given a name for what it sets: that name, its shown entry as value.
class NamedComboAccessible : public QAccessibleWidget {
  public:
    explicit NamedComboAccessible(QWidget* combo);
    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
};

// The module's message box: an alert whose name is its caption and whose description is the message as
// plain text; its buttons are its children.
class MessageBoxAccessible : public QAccessibleWidget {
  public:
    explicit MessageBoxAccessible(QWidget* box);
    QString text(QAccessible::Text t) const override;
};

// The factory entry for these controls; null for any other object.
QAccessibleInterface* MakeControlAccessible(const QString& className, QObject* object);

}  // namespace gridcontrol::access
