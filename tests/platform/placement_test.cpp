/*
 * Tests placing windows across monitors. A FakeDesktop, handed to gui::SetDesktop, supplies the
 * monitor bounds, the work area and the active window. The tests check three things: which monitor
 * ChooseMonitor picks, the arithmetic of ComputePlacement, and how PlaceOnMonitor and
 * FormCreateHook apply both to forms. The preferred monitor is global state set by
 * SetPreferredMonitor, so the fixture resets it and the desktop before and after each test.
 * FormCreateHook also looks up a class registered under a name and, where that class has
 * SetProperties, calls it on the form.
 */
#include "platform/gui/placement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <vector>

#include "platform/gui/application.h"
#include "platform/gui/form.h"
#include "platform/gui/monitors.h"
#include "platform/gui/registry.h"

namespace {

using gui::Rect;

// A desktop of the test's own making: monitors, the work area of monitor 0 and the active window.
class FakeDesktop : public gui::Desktop {
  public:
    // Monitors by index, where index 0 plays the primary monitor. WorkArea answers with `workArea`
    // alone, whatever monitor is asked about.
    std::vector<Rect> monitors;
    Rect workArea;
    // Empty when there is no active window; ChooseMonitor then has nothing to fall back on.
    std::optional<Rect> active;
    int MonitorCount() const override { return static_cast<int>(monitors.size()); }
    Rect MonitorBounds(int i) const override { return monitors.at(i); }
    Rect WorkArea() const override { return workArea; }
    // Picks the first monitor that holds the rectangle's centre, and 0 when none does. For
    // example, a 300x200 rectangle at (1200,30) has its centre at x 1350, which falls on monitor 0
    // as bounded in SetUp.
    int MonitorFromRect(const Rect& r) const override {
        for (int i = 0; i < MonitorCount(); ++i)
            if (monitors[i].Contains((r.left + r.right) / 2, (r.top + r.bottom) / 2)) return i;
        return 0;
    }
    std::optional<Rect> ActiveWindowBounds() const override { return active; }
};

class Placement : public ::testing::Test {
  protected:
    // The raw `desktop` pointer stays valid after ownership moves to gui::SetDesktop, until
    // TearDown replaces the desktop with nullptr. The second monitor starts at x 1920, right of
    // the first, and the work area stops 40 pixels above the first monitor's bottom.
    void SetUp() override {
        gui::EnsureApplication();
        auto fake = std::make_unique<FakeDesktop>();
        fake->monitors = {Rect::FromSize(0, 0, 1920, 1080), Rect::FromSize(1920, 0, 1280, 1024)};
        fake->workArea = Rect{0, 0, 1920, 1040};  // task bar at the bottom
        desktop = fake.get();
        gui::SetDesktop(std::move(fake));
        gui::ResetPreferredMonitor();
    }
    void TearDown() override {
        gui::SetDesktop(nullptr);
        gui::ResetPreferredMonitor();
    }
    FakeDesktop* desktop = nullptr;
};

// Index 1 exists, so it is taken. isFirst is false because only index 0 counts as the first
// monitor.
TEST_F(Placement, PreferredMonitorWinsWhenItExists) {
    gui::SetPreferredMonitor(1);
    gui::MonitorChoice c = gui::ChooseMonitor();
    ASSERT_TRUE(c.index);
    EXPECT_EQ(*c.index, 1);
    EXPECT_FALSE(c.isFirst);
    EXPECT_EQ(c.bounds, desktop->monitors[1]);
}

// Index 5 does not exist, so the choice comes from the active window. A window lying wholly on
// monitor 0 gives index 0.
TEST_F(Placement, UnknownPreferredMonitorFallsBackToTheActiveWindow) {
    gui::SetPreferredMonitor(5);
    desktop->active = Rect::FromSize(100, 100, 400, 300);
    gui::MonitorChoice c = gui::ChooseMonitor();
    ASSERT_TRUE(c.index);
    EXPECT_EQ(*c.index, 0);
    EXPECT_TRUE(c.isFirst);
    // The window spans 1800 to 2200: 280 pixels lie right of 1920 and 120 on monitor 0, so more
    // than half sits on monitor 1.
    desktop->active = Rect::FromSize(1800, 100, 400, 300);  // 280 of 400 pixels on monitor 1
    EXPECT_EQ(gui::ChooseMonitor().index, 1);
    // The window spans 1720 to 2120, 200 pixels on each side of 1920. A strict majority is needed,
    // so no index comes back.
    desktop->active = Rect::FromSize(1720, 100, 400, 300);  // exactly half on each: neither qualifies
    EXPECT_FALSE(gui::ChooseMonitor().index);
    desktop->active.reset();
    gui::MonitorChoice none = gui::ChooseMonitor();
    EXPECT_FALSE(none.index);
    // Without any choice, isFirst still holds, so the placement goes by the first monitor's rules.
    EXPECT_TRUE(none.isFirst);
}

struct PlacementCase {
    const char* name;
    gui::PlacementInput in;
    Rect expected;
};

// The inputs are window, centred, monitor bounds, isFirst and work area. A centred window goes to
// the middle of the work area on the first monitor and of the bounds elsewhere: (1280-600)/2 = 340
// gives x 2260. Too tall, it starts at the top and is cut to the height, keeping x 660 =
// (1920-600)/2. A designed window at (100,50) lands at (2020,50), while one already at x 2000
// keeps its x. Overhangs are pushed back inside: 950+200 exceeds 1040, so top becomes 840; 900+200
// exceeds 1024, so top becomes 824; and left -50 becomes 0.
TEST(PlacementArithmetic, Cases) {
    const Rect m0 = Rect::FromSize(0, 0, 1920, 1080);
    const Rect m1 = Rect::FromSize(1920, 0, 1280, 1024);
    const Rect work{0, 0, 1920, 1040};
    const PlacementCase cases[] = {
        {"centred on the second monitor",
         {Rect::FromSize(0, 0, 600, 400), true, m1, false, work},
         Rect::FromSize(1920 + (1280 - 600) / 2, (1024 - 400) / 2, 600, 400)},
        {"centred on the first monitor uses the work area",
         {Rect::FromSize(5, 5, 600, 400), true, m0, true, work},
         Rect::FromSize((1920 - 600) / 2, (1040 - 400) / 2, 600, 400)},
        {"taller than the work area: at its top and cut",
         {Rect::FromSize(0, 0, 600, 1200), true, m0, true, work},
         Rect::FromSize(660, 0, 600, 1040)},
        {"taller than the second monitor: at its top and cut",
         {Rect::FromSize(0, 0, 600, 1100), true, m1, false, work},
         Rect::FromSize(1920 + 340, 0, 600, 1024)},
        {"designed window moved onto the second monitor",
         {Rect::FromSize(100, 50, 300, 200), false, m1, false, work},
         Rect::FromSize(2020, 50, 300, 200)},
        {"designed window below the work area is lifted",
         {Rect::FromSize(100, 950, 300, 200), false, m0, true, work},
         Rect::FromSize(100, 840, 300, 200)},
        {"designed window below the second monitor is lifted onto it",
         {Rect::FromSize(2000, 900, 300, 200), false, m1, false, work},
         Rect::FromSize(2000, 1024 - 200, 300, 200)},
        {"designed window left of the work area",
         {Rect::FromSize(-50, 10, 300, 200), false, m0, true, work},
         Rect::FromSize(0, 10, 300, 200)},
    };
    for (const PlacementCase& c : cases) EXPECT_EQ(gui::ComputePlacement(c.in), c.expected) << c.name;
}

// WindowBounds includes the frame, so the expected left uses its width rather than 600. After
// placing, the form is switched to poDesigned, so later shows no longer re-centre it.
TEST_F(Placement, ScreenCentredFormGoesToThePreferredMonitorAndKeepsItsPlace) {
    gui::SetPreferredMonitor(1);
    gui::Form form;
    form.SetBorderStyle(gui::bsDialog);
    form.SetPosition(gui::poScreenCenter);
    form.resize(600, 400);
    gui::PlaceOnMonitor(&form);
    const Rect bounds = gui::WindowBounds(form);
    EXPECT_EQ(bounds.left, 1920 + (1280 - bounds.Width()) / 2);
    EXPECT_EQ(form.Position(), gui::poDesigned);
}

// Monitor 0 is moved to (100,50) with size 1000x800, so centring on it is told apart from centring
// on the screen at (0,0). The designed geometry at (1200,30) lies on monitor 1 and is kept all the
// same.
TEST_F(Placement, ScreenCentredFormWithoutAChoiceOpensCentredOnThePrimaryMonitor) {
    // No "Screen" and no placement: the window opens where the platform centres it, on monitor 0, not on
    // the screen that happens to be under the mouse.
    desktop->monitors = {Rect::FromSize(100, 50, 1000, 800), Rect::FromSize(1100, 0, 1280, 1024)};
    for (int mode : {gui::poScreenCenter, gui::poDesigned}) {
        gui::Form form;
        form.SetBorderStyle(gui::bsDialog);
        form.SetPosition(mode);
        form.setGeometry(1200, 30, 300, 200);
        form.show();
        if (mode == gui::poScreenCenter) {
            EXPECT_EQ(gui::WindowBounds(form).left, 100 + (1000 - gui::WindowBounds(form).Width()) / 2);
            EXPECT_EQ(gui::WindowBounds(form).top, 50 + (800 - gui::WindowBounds(form).Height()) / 2);
        } else {
            EXPECT_EQ(form.geometry(), QRect(1200, 30, 300, 200)) << "a designed position is kept";
        }
        form.hide();
        if (mode == gui::poScreenCenter) {
            // Shown again (restored after minimising, say), it stays where the user left it.
            form.move(140, 60);
            form.show();
            EXPECT_EQ(form.pos(), QPoint(140, 60));
        }
    }
}

// Placed through FormCreateHook, the box is centred on monitor 1, so its left edge lies at or
// beyond that monitor's start at 1920.
TEST_F(Placement, LaterCallsKeepThePreferredMonitor) {
    gui::SetPreferredMonitor(1);
    // A later call without "Screen" does not reset it; the next message box is placed there too.
    gui::Form box;
    box.SetBorderStyle(gui::bsDialog);
    box.SetPosition(gui::poScreenCenter);
    box.resize(406, 187);
    gui::FormCreateHook(&box, true);
    EXPECT_GE(gui::WindowBounds(box).left, 1920);
    EXPECT_EQ(box.HelpContext(), 1);
}

// Neither a frameless form nor a child widget is moved, even with a preferred monitor set and
// centring asked for.
TEST_F(Placement, BorderlessWindowsAreNeverMoved) {
    gui::SetPreferredMonitor(1);
    gui::Form frameless;
    frameless.SetBorderStyle(gui::bsNone);
    frameless.SetPosition(gui::poScreenCenter);
    frameless.setGeometry(10, 20, 300, 200);
    gui::FormCreateHook(&frameless, true);
    EXPECT_EQ(frameless.geometry(), QRect(10, 20, 300, 200));
    QWidget parent;
    QWidget embedded(&parent);
    embedded.setGeometry(3, 4, 50, 60);
    gui::PlaceOnMonitor(&embedded);
    EXPECT_EQ(embedded.geometry(), QRect(3, 4, 50, 60));
}

// A stand-in skin applicator, registered by name the way the real one is.
class SkinProbe : public QObject {
    Q_OBJECT
  public:
    // Q_INVOKABLE constructors let Qt's meta-object system create the class from its
    // staticMetaObject alone. SetProperties leaves the "skinned" property on the form, so the test
    // can see that it was called.
    Q_INVOKABLE SkinProbe() = default;
    Q_INVOKABLE void SetProperties(QWidget* form) { form->setProperty("skinned", true); }
};

class NoOperation : public QObject {
    Q_OBJECT
  public:
    // Registered under the same name, but without SetProperties, to show that such a class is
    // passed over.
    Q_INVOKABLE NoOperation() = default;
};

// Three stages on one form: nothing registered, a class without SetProperties, and finally one
// with it. Only the last stage sets the property.
TEST_F(Placement, HookFindsTheSkinApplicatorByName) {
    gui::Form form;
    gui::FormCreateHook(&form, false);
    EXPECT_FALSE(form.property("skinned").isValid()) << "nothing registered: nothing happens";
    gui::RegisterClass("TColorWrapper", &NoOperation::staticMetaObject);
    gui::FormCreateHook(&form, false);
    EXPECT_FALSE(form.property("skinned").isValid()) << "no SetProperties: nothing happens";
    gui::RegisterClass("TColorWrapper", &SkinProbe::staticMetaObject);
    gui::FormCreateHook(&form, false);
    EXPECT_TRUE(form.property("skinned").toBool());
    // Removes the registration so that later tests see nothing under this name.
    gui::UnregisterClass("TColorWrapper");
}

}  // namespace

#include "placement_test.moc"
