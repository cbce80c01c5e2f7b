// The module's own controls as a screen reader meets them: names that say what a control does, the hint
// as description, the key drawn on a button as its shortcut, markup as plain text.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QComboBox>

#include "gridcontrol/access/control_accessible.h"
#include "gridcontrol/access/factory.h"
#include "platform/gui/application.h"
#include "ui/buttons/flat_button.h"
#include "ui/buttons/flat_speed_button.h"
#include "ui/markup/html_label.h"
#include "ui/messagebox/html_message_box.h"
#include "ui/richtext/rich_toolbar.h"

namespace {

class AccessibleControls : public testing::Test {
  protected:
    // Runs once before every test in this fixture. The application has to exist before any widget
    // is built, and InstallAccessibility runs before the first interface is queried.
    static void SetUpTestSuite() {
        gui::EnsureApplication();
        gridcontrol::access::InstallAccessibility();
    }
    // Text dereferences the interface without a check, so a test that may get none asserts on Of
    // first, as the button test does.
    static QAccessibleInterface* Of(QObject* o) { return QAccessible::queryAccessibleInterface(o); }
    static std::string Text(QObject* o, QAccessible::Text t) { return Of(o)->text(t).toStdString(); }
};

TEST_F(AccessibleControls, MarkupBecomesPlainText) {
    // Each case pairs markup with the text expected from it: bold and font tags vanish, <BR>
    // becomes a newline, entities are decoded and a leading <P> is dropped. Streaming c.markup
    // names the failing case.
    struct Case {
        const char* markup;
        const char* plain;
    } cases[] = {
        {"<B>Der Auftrag</B> muss", "Der Auftrag muss"},
        {"eins<BR>zwei", "eins\nzwei"},
        {"a &lt;b&gt; c", "a <b> c"},
        {"<FONT color=\"clRed\">rot</FONT>", "rot"},
        {"<P>Absatz", "Absatz"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridcontrol::access::MarkupPlainText(QString::fromUtf8(c.markup)).toStdString(), c.plain)
            << c.markup;
}

TEST_F(AccessibleControls, FlatButtonNamedByCaptionWithItsKeyAndHint) {
    QWidget form;
    auto* button = new ui::TFlatButton(&form);
    // The '&' marks Ü as the mnemonic. The name must come out without it, and the key bindings
    // must gain "Alt+Ü".
    button->SetCaption(QString::fromUtf8("&Übernehmen"));
    button->SetVKKey("F3");
    button->setToolTip("Werte übernehmen");
    int clicks = 0;
    // The counter is captured by reference, so presses made through the action interface can be
    // counted.
    button->OnClick = [&](ui::TFlatButton*) { ++clicks; };
    form.show();
    QAccessibleInterface* iface = Of(button);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    EXPECT_EQ(Text(button, QAccessible::Name), "Übernehmen");
    EXPECT_EQ(Text(button, QAccessible::Description), "Werte übernehmen");
    EXPECT_EQ(Text(button, QAccessible::Accelerator), "F3");
    QAccessibleActionInterface* actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames().first(), QAccessibleActionInterface::pressAction());
    EXPECT_EQ(actions->keyBindingsForAction(QAccessibleActionInterface::pressAction()),
              (QStringList{"F3", QString::fromUtf8("Alt+Ü")}));
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
    // After disabling, the same press action has to be ignored, and the state has to report
    // disabled.
    button->setEnabled(false);
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);  // a disabled button is not pressed
    EXPECT_TRUE(iface->state().disabled);
}

TEST_F(AccessibleControls, ToolbarTogglesNamedByTheirHintWithCheckedState) {
    QWidget form;
    auto* bold = new ui::TFlatSpeedButton(&form);
    bold->setToolTip("Text fett");
    // A group index together with AllowAllUp makes the button a toggle that can be released again.
    // It is expected to surface as a checkable CheckBox that starts unchecked.
    bold->SetGroupIndex(4);
    bold->SetAllowAllUp(true);
    form.show();
    EXPECT_EQ(Text(bold, QAccessible::Name), "Text fett");
    // The hint already serves as the name, so repeating it as the description would make it read
    // twice.
    EXPECT_EQ(Text(bold, QAccessible::Description), "");  // said once, not twice
    EXPECT_EQ(Of(bold)->role(), QAccessible::CheckBox);
    EXPECT_TRUE(Of(bold)->state().checkable);
    EXPECT_FALSE(Of(bold)->state().checked);
    Of(bold)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(Of(bold)->state().checked);
}

TEST_F(AccessibleControls, RichToolbarEveryControlNamed) {
    QWidget form;
    auto* toolbar = new ui::TBxRichToolBar(&form);
    form.show();
    // findChildren walks every descendant. Hidden widgets and separate windows are skipped, and
    // only flat buttons and combo boxes must carry a name; the object name identifies a failure.
    for (QWidget* w : toolbar->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(&form) || w->isWindow()) continue;
        if (!qobject_cast<ui::TFlatButton*>(w) && !qobject_cast<QComboBox*>(w)) continue;
        EXPECT_FALSE(Text(w, QAccessible::Name).empty()) << w->objectName().toStdString();
    }
    struct Case {
        QComboBox* box;
        const char* name;
    } cases[] = {{toolbar->FontColorButton, "Textfarbe"},
                 {toolbar->FontName, "Schriftart"},
                 {toolbar->FontSizes, "Schriftgröße"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Text(c.box, QAccessible::Name), c.name);
        EXPECT_EQ(Of(c.box)->role(), QAccessible::ComboBox);
        EXPECT_EQ(Of(c.box)->text(QAccessible::Value), c.box->currentText()) << c.name;
    }
}

TEST_F(AccessibleControls, MarkupLabelGivesItsPlainText) {
    // The label has no parent and is never shown, so role and name must work for a widget that is
    // not on screen.
    ui::TKTHTM label;
    label.SetHTMLText({QString::fromUtf8("<B>Hinweis:</B> alle Steuersätze<BR>werden voll")});
    EXPECT_EQ(Of(&label)->role(), QAccessible::StaticText);
    EXPECT_EQ(Text(&label, QAccessible::Name), "Hinweis: alle Steuersätze\nwerden voll");
}

TEST_F(AccessibleControls, MessageBoxIsAnAlertWithItsTextAndButtons) {
    ui::TFKT_BOX box;
    // The last argument, the title, becomes the name, and the markup message becomes the
    // plain-text description.
    box.Fill(ui::TFKT_BOX::Kind::Question, "<B>Wirklich</B> speichern?", "", "Frage");
    QAccessibleInterface* iface = Of(&box);
    EXPECT_EQ(iface->role(), QAccessible::AlertMessage);
    EXPECT_EQ(Text(&box, QAccessible::Name), "Frage");
    EXPECT_EQ(Text(&box, QAccessible::Description), "Wirklich speichern?");
    QStringList buttons;
    // A std::function lets the lambda call itself, so buttons are collected from the whole tree,
    // not only from direct children.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            if (!child) continue;
            if (child->role() == QAccessible::Button && !child->state().invisible)
                buttons << child->text(QAccessible::Name);
            walk(child);
        }
    };
    // The box is shown before the walk, because a widget that is not shown reports the invisible
    // state and its buttons would be skipped.
    box.show();
    walk(iface);
    EXPECT_FALSE(buttons.isEmpty());
    // Button captions may carry a mnemonic '&', and no accessible name may keep it.
    for (const QString& b : buttons) EXPECT_FALSE(b.contains('&')) << b.toStdString();
}

}  // namespace
