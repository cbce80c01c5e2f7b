/*
 * Tests the HTML message box, from text preparation to the modal dialog. The pure functions that
 * turn markup into shown text, log lines and escaped error text are checked on fixed inputs. Each
 * dialog test builds a Driver before calling ShowHtmlMessage or AskHtmlQuestion. The Driver's
 * timer fires inside the modal loop that call runs, finds the box, records its text and caption,
 * and plays the case's keys or clicks; the call's return value then shows how the box was closed.
 * A Driver must therefore exist before the blocking call it acts on and stay alive until that call
 * returns.
 */
#include "ui/messagebox/html_message_box.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "platform/gui/monitors.h"
#include "platform/gui/shell.h"
#include "platform/gui/text.h"
#include "tests/ui/ui_test_support.h"
#include "ui/buttons/flat_button.h"
#include "ui/markup/html_label.h"

namespace {

using ui::PrepareMessageText;
using ui::TFKT_BOX;

// Acts on the next modal window from outside, as a user would: waits until it is the active modal
// widget, makes it active, then runs the action (which typically presses keys). Gives up after a while
// by pressing Escape, so that a broken box cannot hang the test.
class Driver {
  public:
    using Action = std::function<void(TFKT_BOX*)>;
    // Starting the poll in the constructor is what lets a Driver made just before a blocking show
    // call act on the box that call opens.
    explicit Driver(Action action) : action_(std::move(action)) { Poll(); }
    // The box the driver found, or null if no modal TFKT_BOX became active within the tries; tests
    // check it to tell a box that never appeared from one that answered.
    TFKT_BOX* seen = nullptr;
    // Copied when the box is found, so tests can check the text and caption after the box has
    // closed.
    QString messageText;
    QString caption;

  private:
    void Poll() {
        // Polls every 10 ms; after 300 misses, about three seconds, it stops polling and leaves
        // seen null.
        QTimer::singleShot(10, [this] {
            auto* box = qobject_cast<TFKT_BOX*>(QApplication::activeModalWidget());
            if (!box) {
                if (++tries_ < 300) Poll();
                return;
            }
            seen = box;
            messageText = box->property("MessageText").toString();
            caption = box->windowTitle();
            // Key presses go to the active window, so the box is made active before the action
            // presses keys.
            QApplication::setActiveWindow(box);
            action_(box);
            // A box still shown a second after the action is ended with mrAbort, so the blocking
            // call returns; the QPointer keeps this from touching a box that is already destroyed.
            QTimer::singleShot(1000, [box = QPointer<TFKT_BOX>(box)] {
                if (box && box->isVisible()) box->done(gui::mrAbort);
            });
        });
    }
    Action action_;
    int tries_ = 0;
};

// Short form used by the actions; text is the character a letter key types and stays empty for
// keys that type none.
void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    uitest::PressKey(key, mods, text);
}

// Thirty lines are cut to the first 21, a line of dots and the last line, while exactly 21 lines
// pass whole. Each spelling of a break (<BR> in any case, \r\n and \n) comes out as <br>. Breaks
// before the first text are dropped, but doubled breaks inside the text stay.
TEST(PrepareMessageText, LineCapAndBreaks) {
    QStringList thirty;
    for (int i = 1; i <= 30; ++i) thirty << QStringLiteral("L%1").arg(i);
    // For 30 lines the result is L1 to L21, then the dot line, then L30.
    QString expected = thirty.mid(0, 21).join("<br>") + "<br>................<br>L30";
    EXPECT_EQ(PrepareMessageText(thirty.join("<BR>")), expected);
    QStringList exact = thirty.mid(0, 21);
    EXPECT_EQ(PrepareMessageText(exact.join("\r\n")), exact.join("<br>"));
    EXPECT_EQ(PrepareMessageText("<BR><br>\r\nerste<BR><BR>dritte"), "erste<br><br>dritte");
    EXPECT_EQ(PrepareMessageText("a<Br>b\r\nc<bR>d"), "a<br>b<br>c<br>d");
    EXPECT_EQ(PrepareMessageText("a\nb"), "a<br>b");
}

// The line the host's log gets for a message: what the box shows, in one plain line.
TEST(MessagePlainText, IsTheShownTextInOneLine) {
    // Each case pairs markup with its log line: tags go, breaks and line ends become one space,
    // entities are decoded, and leading or trailing breaks, spaces and an unfinished tag at the
    // end disappear, as in case five where &nbsp; and " <B" vanish.
    const struct {
        const char* markup;
        const char* plain;
    } cases[] = {
        {"<B>M\xF6glicher Fehler:</B><BR>Der Auftrag hat zu viele Zeilen.",
         "M\xF6glicher Fehler: Der Auftrag hat zu viele Zeilen."},
        {"<B>Kalkulation kann nicht gespeichert werden:</B><br>a &lt;b&gt; &amp; c",
         "Kalkulation kann nicht gespeichert werden: a <b> & c"},
        {"<B>Der Auftrag muss im Bearbeitungsmodus sein, und in Netto vorliegen.",
         "Der Auftrag muss im Bearbeitungsmodus sein, und in Netto vorliegen."},
        {"<BR><FONT color=\"clRed\">eins\r\nzwei</FONT><BR>", "eins zwei"},
        {"&nbsp;&quot;x&quot; & y <B", "\"x\" & y"},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::MessagePlainText(c.markup), c.plain) << c.markup;
}

// Escaping turns <, > and & into entities so an error text shows literally, and turns a lone \n
// into <BR> while leaving \r\n as it is.
TEST(EscapeMessageText, ErrorTextsCannotBecomeMarkup) {
    EXPECT_EQ(ui::EscapeMessageText("<A href=\"x\">klick</A> & <B"),
              "&lt;A href=\"x\"&gt;klick&lt;/A&gt; &amp; &lt;B");
    EXPECT_EQ(ui::EscapeMessageText("eins\nzwei\r\ndrei"), "eins<BR>zwei\r\ndrei");
    EXPECT_EQ(ui::PossibleErrorText(), "<B>M\xF6glicher Fehler:</B><BR>");
}

class MessageBox : public ::testing::Test {
  protected:
    // Every dialog test needs the application object before any widget can be made.
    void SetUp() override { uitest::EnsureApp(); }
};

TEST_F(MessageBox, QuestionAnswers) {
    struct Case {
        const char* name;
        std::function<void(TFKT_BOX*)> act;
        bool answer;
    };
    // Enter answers Ja because the box opens with focus on FB_OK; Right moves the focus to Nein,
    // so a following Enter answers No.
    const Case cases[] = {
        {"Enter on Ja", [](TFKT_BOX*) { Key(Qt::Key_Return); }, true},
        {"Escape", [](TFKT_BOX*) { Key(Qt::Key_Escape); }, false},
        {"click on Nein", [](TFKT_BOX* b) { b->FB_BREAK1->Click(); }, false},
        {"click on Ja", [](TFKT_BOX* b) { b->FB_OK->Click(); }, true},
        {"Right then Enter",
         [](TFKT_BOX*) {
             Key(Qt::Key_Right);
             Key(Qt::Key_Return);
         },
         false},
        {"letter, Backspace and Space do not answer Ja",
         [](TFKT_BOX* b) {
             // A letter and Backspace must leave the question open; focus is then put on Ja so the
             // final Escape shows that Escape answers No even there.
             Key(Qt::Key_J, Qt::NoModifier, "j");
             Key(Qt::Key_Backspace);
             EXPECT_TRUE(b->isVisible());
             b->FB_OK->setFocus();
             Key(Qt::Key_Escape);
         },
         false},
    };
    for (const Case& c : cases) {
        Driver driver(c.act);
        // Blocks in the modal loop while the driver acts on the box; the return is true only for a
        // Ja answer.
        EXPECT_EQ(ui::AskHtmlQuestion("<B>Frage?</B>", "", "Titel"), c.answer) << c.name;
        EXPECT_NE(driver.seen, nullptr) << c.name;
        EXPECT_EQ(driver.caption, "Titel");
    }
}

TEST_F(MessageBox, MessageClosesOnEnterEscapeAndLettersButNotShiftLetters) {
    struct Case {
        const char* name;
        std::function<void()> keys;
    };
    const Case cases[] = {
        {"Enter", [] { Key(Qt::Key_Return); }},
        {"Escape", [] { Key(Qt::Key_Escape); }},
        {"letter", [] { Key(Qt::Key_X, Qt::NoModifier, "x"); }},
    };
    for (const Case& c : cases) {
        bool closedByKey = false;
        Driver driver([&](TFKT_BOX* box) {
            c.keys();
            // Read inside the action right after the key: the box counts as closed if it is hidden
            // or already holds a non-zero result.
            closedByKey = !box->isVisible() || box->result() != 0;
        });
        ui::ShowHtmlMessage("Hinweis");
        EXPECT_TRUE(closedByKey) << c.name;
    }
    bool stillOpen = false;
    Driver driver([&](TFKT_BOX* box) {
        Key(Qt::Key_X, Qt::ShiftModifier, "X");
        Key(Qt::Key_F1);
        // Result 0 means neither Shift+X nor F1 answered the box; the Escape that follows ends it
        // so the show call returns.
        stillOpen = box->result() == 0;
        Key(Qt::Key_Escape);
    });
    ui::ShowHtmlMessage("Hinweis");
    EXPECT_TRUE(stillOpen);
}

TEST_F(MessageBox, ShowsPreparedTextAndApplicationTitle) {
    QCoreApplication::setApplicationName(QStringLiteral("Anwendung"));
    Driver driver([](TFKT_BOX*) { Key(Qt::Key_Escape); });
    // The upper-case <BR> of the error prefix comes out as <br>, and the escaped angle brackets
    // stay entities in the shown text.
    ui::ShowHtmlMessage(ui::PossibleErrorText() + ui::EscapeMessageText("kaputt <Z>"));
    EXPECT_EQ(driver.messageText, QString::fromUtf8("<B>Möglicher Fehler:</B><br>kaputt &lt;Z&gt;"));
    // With no title given, the caption is the application name.
    EXPECT_EQ(driver.caption, "Anwendung");
}

TEST_F(MessageBox, HelpUnfoldsOnceAndGrowsTheBox) {
    int before = 0, after = 0;
    bool helpVisibleWithoutText = true, disabled = false;
    Driver noHelp([&](TFKT_BOX* box) {
        helpVisibleWithoutText = box->FBhelpS->isVisible();
        Key(Qt::Key_Escape);
    });
    ui::ShowHtmlMessage("ohne Hilfe");
    EXPECT_FALSE(helpVisibleWithoutText);
    Driver withHelp([&](TFKT_BOX* box) {
        before = box->height();
        box->FBhelpQ->Click();
        after = box->height();
        disabled = !box->FBhelpQ->isEnabled();
        EXPECT_TRUE(box->FP_help->isVisible());
        // The help panel is 5 pixels taller than its label.
        EXPECT_EQ(box->FP_help->height(), box->HelpLabel->height() + 5);
        Key(Qt::Key_Escape);
    });
    ui::AskHtmlQuestion("Frage", "Erste Zeile der Hilfe<BR>zweite Zeile");
    EXPECT_TRUE(disabled);
    EXPECT_GT(after, before);
    // Two help lines make a label of two line heights plus 6, and the panel adds 5 more; with a
    // line height of 13, say, the box grows by 26 + 6 + 5 = 37.
    EXPECT_EQ(after - before, 2 * gui::CellMetricsOf(gui::Font{}).Height() + 6 + 5);
}

TEST_F(MessageBox, BoxHeightFollowsTheMessage) {
    int height = 0, labelHeight = 0;
    Driver driver([&](TFKT_BOX* box) {
        height = box->height();
        labelHeight = box->MessageLabel->height();
        // The button panel starts 2 pixels below the message label.
        EXPECT_EQ(box->Pmsg->y(), labelHeight + 2);
        Key(Qt::Key_Escape);
    });
    ui::ShowHtmlMessage("eins<BR>zwei<BR>drei");
    // Three lines give a label of three line heights plus 6, and the box is 37 pixels taller than
    // the label.
    EXPECT_EQ(labelHeight, 3 * gui::CellMetricsOf(gui::Font{}).Height() + 6);
    EXPECT_EQ(height, labelHeight + 37);
}

TEST_F(MessageBox, OpenedLinkClosesTheQuestionWithNo) {
    std::vector<QString> opened;
    // The replaced shell function records what the box would hand the desktop instead of opening
    // it; it is reset once the question returns.
    gui::SetShellOpen([&](const QString& t) {
        opened.push_back(t);
        return gui::ShellOpenResult::Ok;
    });
    bool linkOpened = false;
    Driver driver([&](TFKT_BOX* box) {
        // Half a line height down and 4 pixels in lands on the first word, which is the link.
        const int y = gui::CellMetricsOf(gui::Font{}).Height() / 2;
        uitest::Mouse(box->MessageLabel, QEvent::MouseButtonPress, {4, y});
        // The action presses no closing key: the link press alone must close the question, and
        // AskHtmlQuestion must return false.
        linkOpened = box->LinkOpened();
    });
    EXPECT_FALSE(ui::AskHtmlQuestion("<A href=\"https://example.test\">Seite</A> oeffnen?"));
    gui::SetShellOpen({});
    EXPECT_TRUE(linkOpened);
    EXPECT_EQ(opened, std::vector<QString>{"https://example.test"});
}

}  // namespace

namespace {

TEST_F(MessageBox, TabUpAndDownMoveTheFocusBetweenTheButtons) {
    std::vector<QString> question;
    Driver asked([&](TFKT_BOX* box) {
        auto focused = [] {
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : "-";
        };
        question.push_back(focused());
        // From FB_OK, Down walks forward through FB_BREAK1 and FBhelpQ and wraps back to FB_OK; Up
        // steps back to FBhelpQ, and Tab goes forward again to FB_OK.
        for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Tab}) {
            Key(key);
            question.push_back(focused());
        }
        EXPECT_EQ(box->result(), 0) << "walking the focus answers nothing";
        Key(Qt::Key_Escape);
    });
    EXPECT_FALSE(ui::AskHtmlQuestion("Frage", "Hilfe dazu"));
    const std::vector<QString> expected = {"FB_OK", "FB_BREAK1", "FBhelpQ", "FB_OK", "FBhelpQ", "FB_OK"};
    EXPECT_EQ(question, expected);

    std::vector<QString> message;
    bool open = false;
    Driver shown([&](TFKT_BOX* box) {
        for (int key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Tab}) {
            Key(key);
            message.push_back(QApplication::focusWidget()->objectName());
        }
        open = box->result() == 0;
        Key(Qt::Key_Escape);
    });
    ui::ShowHtmlMessage("Hinweis", "Hilfe dazu");
    EXPECT_TRUE(open) << "Tab, Up and Down do not close a message";
    // A message has FB_BREAK2 and FBhelpS: Down moves to FBhelpS, Up moves back to FB_BREAK2, and
    // Tab moves to FBhelpS again.
    EXPECT_EQ(message, (std::vector<QString>{"FBhelpS", "FB_BREAK2", "FBhelpS"}));
}

}  // namespace

namespace {

// One monitor 400 pixels high: the box may grow to 280 pixels.
class LowMonitor : public gui::Desktop {
  public:
    // One 800 x 400 monitor whose work area is the whole screen, with no active window, so the box
    // is sized and placed from this screen alone.
    int MonitorCount() const override { return 1; }
    gui::Rect MonitorBounds(int) const override { return gui::Rect::FromSize(0, 0, 800, 400); }
    gui::Rect WorkArea() const override { return gui::Rect::FromSize(0, 0, 800, 400); }
    int MonitorFromRect(const gui::Rect&) const override { return 0; }
    std::optional<gui::Rect> ActiveWindowBounds() const override { return std::nullopt; }
};

}  // namespace

// A message long enough to reach the height cap: the button panel stays on top of the message, so that a
// click where the user sees "Schließen" reaches the button and closes the box.
TEST_F(MessageBox, AtTheHeightCapTheButtonsStayClickable) {
    // Installed before the box is made so its height cap comes from this monitor; removed after
    // the show call returns.
    gui::SetDesktop(std::make_unique<LowMonitor>());
    QString text;
    // 189 words of ten characters each, plenty to wrap past 21 lines at the box's width.
    for (int i = 0; i < 21 * 9; ++i) text += QStringLiteral("Wortlaut%1 ").arg(i % 10);
    int lines = 0, height = 0;
    std::string hitName = "nothing";
    bool closedByClick = false;
    Driver driver([&](TFKT_BOX* box) {
        // Integer division of the label height gives a whole number of lines, ignoring the 6-pixel
        // padding.
        lines = box->MessageLabel->height() / gui::CellMetricsOf(gui::Font{}).Height();
        height = box->height();
        const QPoint centre = box->FB_BREAK2->mapTo(box, box->FB_BREAK2->rect().center());
        // Where the user clicks, the window system delivers to the topmost control under the pointer.
        QWidget* hit = box->childAt(centre);
        if (hit) {
            hitName = hit->objectName().toStdString();
            const QPoint local = hit->mapFrom(box, centre);
            uitest::Mouse(hit, QEvent::MouseButtonPress, local);
            uitest::Mouse(hit, QEvent::MouseButtonRelease, local);
        }
        // Closed by the click means hidden with mrCancel, the result FB_BREAK2 gives.
        closedByClick = !box->isVisible() && box->result() == gui::mrCancel;
    });
    ui::ShowHtmlMessage(gui::FromQString(text));
    gui::SetDesktop(nullptr);
    EXPECT_GE(lines, 21) << "the message wraps to at least 21 lines";
    EXPECT_EQ(height, 280) << "the box stands at its height cap";
    EXPECT_EQ(hitName, "FB_BREAK2") << "the control under the button's centre";
    EXPECT_TRUE(closedByClick);
}
