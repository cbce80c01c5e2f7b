// The platform layer the presentation controls stand on: text output flags, frames, colours, the form
// base, alignment, keys and published properties.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/core/errors.h"
#include "platform/gui/align.h"
#include "platform/gui/canvas.h"
#include "platform/gui/color.h"
#include "platform/gui/form.h"
#include "platform/gui/guard.h"
#include "platform/gui/keys.h"
#include "platform/gui/panel.h"
#include "platform/gui/registry.h"
#include "platform/gui/shell.h"
#include "tests/ui/ui_test_support.h"

namespace {

// A 200 x 60 white image with a painter and a canvas drawing through it; Done must be called
// before reading pixels.
struct Surface {
    QImage image{200, 60, QImage::Format_RGB32};
    QPainter painter;
    std::unique_ptr<gui::Canvas> canvas;
    Surface() {
        uitest::EnsureApp();
        image.fill(Qt::white);
        painter.begin(&image);
        canvas = std::make_unique<gui::Canvas>(painter);
        canvas->SetBrushColor(gui::clNone);
    }
    QImage Done() {
        // The canvas works through the painter, so it is dropped before the painter ends.
        canvas.reset();
        painter.end();
        return image;
    }
};

TEST(Canvas, MeasuresWithCalcRect) {
    Surface s;
    const int lineHeight = s.canvas->LineHeight();
    gui::Rect r{0, 0, 200, 0};
    // With DT_CALCRECT nothing is drawn: the call returns the text height and sets r's width to
    // the text's width.
    EXPECT_EQ(s.canvas->DrawText("eins zwei", r, gui::DT_CALCRECT | gui::DT_SINGLELINE | gui::DT_NOPREFIX),
              lineHeight);
    EXPECT_EQ(r.Width(), s.canvas->TextWidth("eins zwei"));
    // Two pixels more than "eins" leaves no room for "zwei" on the same line, so the word break
    // makes two lines.
    gui::Rect narrow{0, 0, s.canvas->TextWidth("eins") + 2, 0};
    s.canvas->DrawText("eins zwei", narrow, gui::DT_CALCRECT | gui::DT_WORDBREAK);
    EXPECT_EQ(narrow.Height(), 2 * lineHeight);
    gui::Rect prefixed{0, 0, 200, 0};
    // Without DT_NOPREFIX a single & is hidden and && shows as one &, so the width measured is
    // that of "Datei & mehr".
    s.canvas->DrawText("&Datei && mehr", prefixed, gui::DT_CALCRECT | gui::DT_SINGLELINE);
    EXPECT_EQ(prefixed.Width(), s.canvas->TextWidth("Datei & mehr"));
    EXPECT_EQ(gui::StripAccelerator("&&a&bc"), "&abc");
    EXPECT_EQ(gui::AcceleratorChar(QString::fromUtf8("&Übernehmen")), QChar(u'Ü'));
}

// Whether the ink in `line` ends in three dots on the baseline: the columns of its last few pixels hold
// ink only in the bottom rows of the ink, and those bottom rows show three separate runs of ink.
bool EndsInDots(const QImage& image, const QRect& line) {
    // Bounding box of the non-white pixels inside line; null when the line holds no ink.
    const QRect ink = uitest::InkBox(image, qRgb(255, 255, 255), line);
    if (ink.isNull()) return false;
    // Only pixels darker than lightness 170 count as ink, so faint anti-aliased edges are ignored.
    auto dark = [&](int x, int y) { return QColor(image.pixel(x, y)).lightness() < 170; };
    // dotsTop becomes the highest row holding ink in the last two columns of the ink.
    int dotsTop = ink.bottom();
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.right() - 1; x <= ink.right(); ++x)
            if (dark(x, y)) dotsTop = std::min(dotsTop, y);
    // Dots span at most 3 rows and start at least 4 rows below the top of the ink; anything taller
    // in the last columns is the end of a letter.
    if (ink.bottom() - dotsTop > 2 || dotsTop - ink.top() < 4) return false;  // a letter, not a dot
    // Walk left from the end along the dots' rows while nothing stands above them: count the runs.
    int runs = 0;
    bool inRun = false;
    for (int x = ink.right(); x >= ink.left(); --x) {
        bool above = false, dot = false;
        // Each column is split into ink above the dots' rows and ink within them.
        for (int y = ink.top(); y <= ink.bottom(); ++y) (y < dotsTop ? above : dot) |= dark(x, y);
        // A column with ink above the dots is the letter before the ellipsis, so counting stops
        // there.
        if (above) break;
        // A run is counted where ink starts after a column without it, walking leftwards.
        if (dot && !inRun) ++runs;
        inRun = dot;
    }
    return runs == 3;
}

TEST(Canvas, AlignsAndElides) {
    Surface s;
    gui::Rect right{0, 0, 200, 30};
    s.canvas->DrawText("Rechts", right, gui::DT_RIGHT | gui::DT_SINGLELINE | gui::DT_NOPREFIX);
    gui::Rect cut{0, 30, 60, 60};
    // gui::Rect takes left, top, right and bottom, so this area is 60 pixels wide and 30 high at y
    // 30.
    s.canvas->DrawText("ein viel zu langer Text", cut,
                       gui::DT_SINGLELINE | gui::DT_END_ELLIPSIS | gui::DT_NOPREFIX);
    QImage image = s.Done();
    QRect rightInk = uitest::InkBox(image, qRgb(255, 255, 255), QRect(0, 0, 200, 30));
    // Right-aligned ink ends within 3 pixels of the 200-pixel edge.
    EXPECT_GE(rightInk.right(), 200 - 3);
    QRect cutInk = uitest::InkBox(image, qRgb(255, 255, 255), QRect(0, 30, 200, 30));
    EXPECT_LT(cutInk.right(), 60);
    EXPECT_TRUE(EndsInDots(image, QRect(0, 30, 200, 30))) << "the cut text ends in an ellipsis";
    EXPECT_FALSE(EndsInDots(image, QRect(0, 0, 200, 30))) << "a text that fits has none";
}

// A word-wrapped text with more lines than the rectangle shows ends its last shown line in an ellipsis,
// also when that line would fit as it is; a text whose lines all show gets none.
TEST(Canvas, CutWrappedTextEndsInAnEllipsis) {
    Surface s;
    const int line = s.canvas->LineHeight();
    const int width = s.canvas->TextWidth("Titel der Gruppe") - 4;  // "Gruppe" goes to a second line
    const unsigned flags = gui::DT_WORDBREAK | gui::DT_END_ELLIPSIS | gui::DT_NOPREFIX;
    // oneLine is only one line high, so the two-line text is cut after "Titel der", and that line
    // must end in an ellipsis even though it fits.
    gui::Rect oneLine{0, 0, width, line};
    s.canvas->DrawText("Titel der Gruppe", oneLine, flags);
    // Two line heights fit both lines, so neither may get an ellipsis.
    gui::Rect twoLines{0, 30, width, 30 + 2 * line};
    s.canvas->DrawText("Titel der Gruppe", twoLines, flags);
    QImage image = s.Done();
    EXPECT_TRUE(EndsInDots(image, QRect(0, 0, 200, line)));
    EXPECT_FALSE(EndsInDots(image, QRect(0, 30, 200, line))) << "the first of two shown lines";
    EXPECT_FALSE(EndsInDots(image, QRect(0, 30 + line, 200, line))) << "the last line of a text not cut";
    const QRect ink = uitest::InkBox(image, qRgb(255, 255, 255), QRect(0, 0, 200, line));
    EXPECT_LT(ink.right(), width) << "the ellipsis stays inside the rectangle";
}

TEST(Canvas, Frame3DPaintsEdgesAndShrinks) {
    Surface s;
    gui::Rect r{10, 10, 50, 40};
    // Right and bottom are exclusive and the rectangle shrinks by the width on each side, 10..50
    // becoming 12..48; the second colour paints the right and bottom edges, so x 49 and y 39 are
    // blue.
    s.canvas->Frame3D(r, gui::clWhite, gui::RGB(0, 0, 255), 2);
    EXPECT_EQ(r, (gui::Rect{12, 12, 48, 38}));
    s.canvas->Frame3D(r, gui::RGB(255, 0, 0), gui::RGB(255, 0, 0), 1);
    QImage image = s.Done();
    EXPECT_EQ(image.pixelColor(49, 20), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(20, 39), QColor(0, 0, 255));
    // The second frame's red left edge sits at 12, the left side of the shrunk rectangle.
    EXPECT_EQ(image.pixelColor(12, 20), QColor(255, 0, 0));
}

TEST(Color, ValuesAndSystemColours) {
    EXPECT_EQ(gui::ToQColor(0x0000FF), QColor(255, 0, 0));  // red in the low byte
    EXPECT_EQ(gui::FromQColor(QColor(0, 255, 0)), 0x00FF00u);
    // System colours resolve to fixed values: clBtnFace to F0F0F0, clWindowText to black and
    // clNone to white.
    EXPECT_EQ(gui::ColorToRGB(gui::clBtnFace), gui::RGB(0xF0, 0xF0, 0xF0));
    EXPECT_EQ(gui::ColorToRGB(gui::clWindowText), 0u);
    EXPECT_EQ(gui::ColorToRGB(gui::clNone), gui::clWhite);
}

TEST(Keys, TranslatesToVirtualKeyCodes) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers mods;
        int vk;
        unsigned shift;
    };
    // Keypad Enter maps to VK_RETURN like Return, and a keypad digit maps to VK_NUMPAD0 plus the
    // digit. Ctrl+Alt+A keeps 'A' with both shift flags set, and Minus maps to 189.
    const Case cases[] = {
        {Qt::Key_Return, Qt::NoModifier, gui::VK_RETURN, 0},
        {Qt::Key_Enter, Qt::KeypadModifier, gui::VK_RETURN, 0},
        {Qt::Key_Return, Qt::ShiftModifier, gui::VK_RETURN, gui::ssShift},
        {Qt::Key_5, Qt::KeypadModifier, gui::VK_NUMPAD0 + 5, 0},
        {Qt::Key_A, Qt::ControlModifier | Qt::AltModifier, 'A', gui::ssCtrl | gui::ssAlt},
        {Qt::Key_F3, Qt::NoModifier, gui::VK_F3, 0},
        {Qt::Key_Minus, Qt::NoModifier, 189, 0},
    };
    for (const Case& c : cases) {
        // These events carry no text or scan code, so the translation rests on the Qt key and
        // modifiers alone.
        QKeyEvent e(QEvent::KeyPress, c.qtKey, c.mods);
        gui::KeyInfo k = gui::TranslateKey(e);
        EXPECT_EQ(k.key, c.vk) << c.qtKey;
        EXPECT_EQ(k.shift, c.shift) << c.qtKey;
    }
}

// The digit row keeps its codes '0' to '9' with Shift on any layout: Qt names Shift+2 by what it types
// ("@" on a US layout, '"' on a German one), the X11 key code by where the key sits.
TEST(Keys, DigitRowByItsKeyCodeOnAnyLayout) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers mods;
        quint32 scanCode;
        const char* text;
        int vk;
    };
    // Scan codes 10 to 19 are the digit row from '1' to '0', so 11 gives '2', 17 gives '8' and 19
    // gives '0' whatever character Qt reports. Code 48 is no digit key and gives 0, and the keypad
    // modifier wins over scan code 89.
    const Case cases[] = {
        {Qt::Key_At, Qt::ShiftModifier, 11, "@", '2'},         // US Shift+2
        {Qt::Key_QuoteDbl, Qt::ShiftModifier, 11, "\"", '2'},  // German Shift+2
        {Qt::Key_ParenLeft, Qt::ShiftModifier, 17, "(", '8'},  // German Shift+8
        {Qt::Key_Equal, Qt::ShiftModifier, 19, "=", '0'},      // German Shift+0
        {Qt::Key_Eacute, Qt::NoModifier, 11, "\u00e9", '2'},   // French, unshifted
        {Qt::Key_1, Qt::NoModifier, 10, "1", '1'},
        {Qt::Key_QuoteDbl, Qt::ShiftModifier, 48, "\"", 0},  // US Shift+' is no digit key
        {Qt::Key_2, Qt::KeypadModifier, 89, "2", gui::VK_NUMPAD0 + 2},
    };
    for (const Case& c : cases) {
        QKeyEvent e(QEvent::KeyPress, c.qtKey, c.mods, c.scanCode, 0, 0, QString::fromUtf8(c.text));
        EXPECT_EQ(gui::TranslateKey(e).key, c.vk) << c.text << " " << c.scanCode;
    }
}

TEST(Registry, SetsOnlyPublishedProperties) {
    uitest::EnsureApp();
    gui::Form form;
    // Only properties the form declares can be set, and no dynamic property is created for an
    // unknown name.
    EXPECT_TRUE(gui::SetPublishedProperty(&form, "HelpContext", 7));
    EXPECT_EQ(form.HelpContext(), 7);
    EXPECT_FALSE(gui::SetPublishedProperty(&form, "NoSuchProperty", 1));
    EXPECT_FALSE(form.property("NoSuchProperty").isValid()) << "no dynamic property is created";
    // A string that does not convert to the property's int type is refused, and the earlier 7
    // stays.
    EXPECT_FALSE(gui::SetPublishedProperty(&form, "HelpContext", QStringLiteral("zehn")));
    EXPECT_EQ(form.HelpContext(), 7);
    // An operation on an unregistered class name reports failure.
    EXPECT_FALSE(gui::InvokeRegisteredOperation("Unbekannt", "SetProperties", &form));
}

class KeyProbe : public gui::Form {
  public:
    std::vector<int> seen;
    bool consume = false;

  protected:
    // Records every key the form previews; setting the key to 0 consumes it.
    void FormKeyDown(gui::KeyInfo& key) override {
        seen.push_back(key.key);
        if (consume) key.key = 0;
    }
};

TEST(Form, KeyPreviewSeesKeysFirstAndMayConsumeThem) {
    uitest::EnsureApp();
    KeyProbe form;
    // With key preview on, the form's FormKeyDown runs before the focused line edit gets the key.
    form.SetKeyPreview(true);
    auto* edit = new QLineEdit(&form);
    uitest::ShowActive(&form);
    edit->setFocus();
    uitest::PressKey(Qt::Key_A, Qt::NoModifier, "a");
    // The key code is the virtual key 'A' even though the typed text is "a".
    EXPECT_EQ(form.seen, std::vector<int>{'A'});
    EXPECT_EQ(edit->text(), "a");
    form.consume = true;
    uitest::PressKey(Qt::Key_B, Qt::NoModifier, "b");
    EXPECT_EQ(edit->text(), "a") << "a consumed key never reaches the control";
}

TEST(Form, EscapeAndCloseBoxCancelAndAResultCloses) {
    uitest::EnsureApp();
    gui::Form form;
    uitest::ShowActive(&form);
    // Escape cancels the form and hides it.
    uitest::PressKey(Qt::Key_Escape, Qt::NoModifier, {}, &form);
    EXPECT_EQ(form.ModalResult(), gui::mrCancel);
    EXPECT_FALSE(form.isVisible());
    uitest::ShowActive(&form);
    // Resetting to mrNone first shows that the close itself sets mrCancel, rather than the result
    // left over from Escape.
    form.SetModalResult(gui::mrNone);
    form.close();
    EXPECT_EQ(form.ModalResult(), gui::mrCancel);
    uitest::ShowActive(&form);
    // Setting a result other than mrNone closes the form and makes it the dialog result.
    form.SetModalResult(gui::mrOk);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), gui::mrOk);
}

TEST(Align, DocksChildrenToTheEdges) {
    uitest::EnsureApp();
    QWidget parent;
    parent.resize(300, 200);
    auto make = [&](int align, QRect geometry) {
        auto* p = new gui::Panel(&parent);
        p->setGeometry(geometry);
        p->SetAlign(align);
        return p;
    };
    // In the 300 x 200 parent, top takes rows 0 to 30 at full width; of the two bottom panels the
    // one placed lower takes the edge (180 to 200) and the other stacks above it (150 to 180); the
    // client fills the rest, 30 to 150.
    gui::Panel* top = make(gui::alTop, {0, 0, 10, 30});
    gui::Panel* lower = make(gui::alBottom, {0, 170, 10, 30});
    gui::Panel* lowest = make(gui::alBottom, {0, 190, 10, 20});
    gui::Panel* client = make(gui::alClient, {0, 0, 1, 1});
    gui::AlignControls(&parent);
    EXPECT_EQ(top->geometry(), QRect(0, 0, 300, 30));
    EXPECT_EQ(lowest->geometry(), QRect(0, 180, 300, 20)) << "the one lower down stays at the edge";
    EXPECT_EQ(lower->geometry(), QRect(0, 150, 300, 30));
    EXPECT_EQ(client->geometry(), QRect(0, 30, 300, 120));
    // A hidden panel takes no space, so the client grows down to 180.
    lower->hide();
    gui::AlignControls(&parent);
    EXPECT_EQ(client->geometry(), QRect(0, 30, 300, 150));
}

}  // namespace

// The barrier between the event loop and the system's handlers: nothing passes it; what the handler
// raised reaches the report as its text, and a report that fails itself leaves one line on standard error.
TEST(Guarded, NothingPassesAndTheReportGetsTheText) {
    // Each case throws a different kind of value from the handler: the library's own error reports
    // its message, bad_alloc reports the memory text, and anything else reports the unknown-error
    // text.
    struct Case {
        const char* what;
        std::function<void()> handler;
        const char* text;
    } cases[] = {
        {"an error of ours", [] { throw core::EStreamError("Map defekt."); }, "Map defekt."},
        {"exhausted memory", [] { throw std::bad_alloc(); }, "Zu wenig Arbeitsspeicher"},
        {"anything else", [] { throw 42; }, "Unbekannter Fehler"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> reported;
        EXPECT_NO_THROW(gui::Guarded(c.handler, [&](const std::string& text) { reported.push_back(text); }));
        EXPECT_EQ(reported, std::vector<std::string>{c.text});
        // Without a reporter the exception is still stopped.
        EXPECT_NO_THROW(gui::Guarded(c.handler));
        testing::internal::CaptureStderr();
        // When the reporter itself throws, the text is written to standard error followed by a
        // newline.
        EXPECT_NO_THROW(gui::Guarded(c.handler, [](const std::string&) { throw std::bad_alloc(); }));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(c.text) + "\n");
    }
    std::vector<std::string> reported;
    // A handler that returns normally reports nothing.
    gui::Guarded([] {}, [&](const std::string& text) { reported.push_back(text); });
    EXPECT_TRUE(reported.empty());
}

namespace {

class ThrowingForm : public gui::Form {
  protected:
    // Both handlers throw; the form's event handling must stop both at the window.
    void FormShow() override { throw std::bad_alloc(); }
    void FormKeyDown(gui::KeyInfo&) override { throw core::Exception("Taste"); }
};

}  // namespace

// A window's handlers may raise; the window's events never let it into the event loop.
TEST(Form, HandlersThatRaiseStopAtTheWindow) {
    uitest::EnsureApp();
    ThrowingForm form;
    form.SetKeyPreview(true);
    EXPECT_NO_THROW(uitest::ShowActive(&form));
    EXPECT_TRUE(form.isVisible());
    EXPECT_NO_THROW(uitest::PressKey(Qt::Key_A, Qt::NoModifier, "a", &form));
    // After the raising handlers, Escape still cancels and hides the form.
    EXPECT_NO_THROW(uitest::PressKey(Qt::Key_Escape, Qt::NoModifier, {}, &form));
    EXPECT_FALSE(form.isVisible()) << "the window still works";
}

namespace {

// A line edit that plays its keys through the two phases, records them and consumes what it is told to.
class PhasedEdit : public QLineEdit, public gui::KeyReceiver {
  public:
    std::string log;
    bool consumeKeyDown = false, consumeChar = false;
    // Sees the virtual key code first; setting it to 0 consumes the key-down.
    void KeyDown(int& key, unsigned) override {
        log += "down " + std::to_string(key) + ";";
        if (consumeKeyDown) key = 0;
    }
    // Sees the typed character second; setting a null character consumes it.
    void KeyPress(QChar& ch) override {
        log += "press " + std::to_string(ch.unicode()) + ";";
        if (consumeChar) ch = QChar();
    }

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        // Runs both phases on the event and hands what is left to QLineEdit for editing.
        gui::DeliverKeyPress(*e, *this, [this](QKeyEvent& rest) { QLineEdit::keyPressEvent(&rest); });
    }
};

}  // namespace

// A consumed key-down does not stop the character it types; Backspace deletes with its character, once.
TEST(Keys, TwoPhases) {
    uitest::EnsureApp();
    struct Case {
        const char* name;
        int qtKey;
        QString text;
        bool consumeKeyDown, consumeChar;
        QString before, after;
        std::string log;
    };
    // A consumed key-down stops neither a letter nor Backspace, but a consumed character does.
    // Delete types no character, so consuming its key-down leaves the text unchanged. Return types
    // "\r" and gets the press phase, and a key code of 0 with text runs only the press phase.
    const Case cases[] = {
        {"letter", Qt::Key_A, "a", false, false, "xy", "xya", "down 65;press 97;"},
        {"letter, key-down consumed", Qt::Key_A, "a", true, false, "xy", "xya", "down 65;press 97;"},
        {"letter, character consumed", Qt::Key_A, "a", false, true, "xy", "xy", "down 65;press 97;"},
        {"backspace", Qt::Key_Backspace, "\b", false, false, "xy", "x", "down 8;press 8;"},
        {"backspace, key-down consumed", Qt::Key_Backspace, "\b", true, false, "xy", "x", "down 8;press 8;"},
        {"backspace, character consumed", Qt::Key_Backspace, "\b", false, true, "xy", "xy",
         "down 8;press 8;"},
        {"delete, key-down consumed", Qt::Key_Delete, "", true, false, "xy", "xy", "down 46;"},
        {"enter, key-down consumed", Qt::Key_Return, "\r", true, false, "xy", "xy", "down 13;press 13;"},
        {"a character alone", 0, "z", false, false, "xy", "xyz", "press 122;"},
    };
    for (const Case& c : cases) {
        PhasedEdit edit;
        edit.setText(c.before);
        // The cursor goes to the start for Delete so there is a character after it, and to the end
        // otherwise so Backspace has one before it.
        edit.setCursorPosition(c.qtKey == Qt::Key_Delete ? 0 : int(c.before.size()));
        edit.consumeKeyDown = c.consumeKeyDown;
        edit.consumeChar = c.consumeChar;
        QKeyEvent e(QEvent::KeyPress, c.qtKey, Qt::NoModifier, c.text);
        QApplication::sendEvent(&edit, &e);
        EXPECT_EQ(edit.text(), c.after) << c.name;
        EXPECT_EQ(edit.log, c.log) << c.name;
    }
}

// The desktop opens whatever it is given with the program it associates: a link gets only web addresses
// and mail, never a local file, a file: URL or a scheme that names a program.
TEST(Shell, OpensOnlyWebAndMailLinks) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://example.test/x", "https://example.test/x"},
        {"HTTP://example.test", "HTTP://example.test"},
        {"mailto:info@example.test", "mailto:info@example.test"},
        {"www.example.test", "https://www.example.test"},
        {"WWW.example.test/a b", nullptr},
        {"file:///etc/passwd", nullptr},
        {"FILE://localhost/tmp/x.sh", nullptr},
        {"/tmp/plan.pdf", nullptr},
        {"plan.pdf", nullptr},
        {"C:\\Daten\\Plan.pdf", nullptr},
        {"smb://server/share/run.exe", nullptr},
        {"javascript:alert(1)", nullptr},
        {"ftp://example.test/file", nullptr},
        {"https://", nullptr},
        {"mailto:", nullptr},
        {"", nullptr},
    };
    std::vector<QString> opened;
    // The recording shell stands in for the desktop, so the test can see which target would have
    // been handed on.
    gui::SetShellOpen([&](const QString& target) {
        opened.push_back(target);
        return gui::ShellOpenResult::Ok;
    });
    for (const auto& [target, link] : cases) {
        SCOPED_TRACE(target);
        opened.clear();
        const gui::ShellOpenResult result = gui::ShellOpen(QString::fromLatin1(target));
        if (link) {
            EXPECT_EQ(result, gui::ShellOpenResult::Ok);
            EXPECT_EQ(opened, std::vector<QString>{QString::fromLatin1(link)});
        } else {
            EXPECT_EQ(result, gui::ShellOpenResult::Failed);
            // A refused target must fail without reaching the shell function.
            EXPECT_TRUE(opened.empty()) << opened.front().toStdString();
        }
    }
    // The default shell function is restored for later tests.
    gui::SetShellOpen({});
}
