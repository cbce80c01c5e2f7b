// The hint window: its layout by shape and placement result, the balloon's tail on a real placement, and
// the display timer ending in a posted hide request that frees the window safely.
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

#include "gridcontrol/popups/message_window.h"
#include "gridcontrol/popups/popup_placement.h"
#include "platform/gui/application.h"
#include "platform/gui/monitors.h"
#include "platform/gui/window_message.h"

namespace {

using gridcontrol::LayOutMessageWindow;
using gridcontrol::TI_MessageWindow;

// One monitor of 1024 x 768 without a task bar.
class OneMonitor : public gui::Desktop {
  public:
    int MonitorCount() const override { return 1; }
    gui::Rect MonitorBounds(int) const override { return {0, 0, 1024, 768}; }
    gui::Rect WorkArea() const override { return {0, 0, 1024, 768}; }
    // Every rectangle maps to monitor 0, so each placement is checked against this single screen.
    int MonitorFromRect(const gui::Rect&) const override { return 0; }
    std::optional<gui::Rect> ActiveWindowBounds() const override { return std::nullopt; }
};

// An edit stand-in: on the hide request it frees its hint window, as the edit family does.
class HintOwner : public QWidget {
  public:
    // The QPointer goes null once the hint is deleted; the timer test polls it to see that the
    // window was freed.
    QPointer<TI_MessageWindow> hint;
    int requests = 0;

  protected:
    bool event(QEvent* e) override {
        if (gui::WindowMessage::NumberOf(e) == gridcontrol::kHintMessage) {
            ++requests;
            // deleteLater defers destruction to the event loop, so the hint is not destroyed while
            // its own code, which posted the request, is still running.
            if (hint) hint->deleteLater();
            return true;
        }
        return QWidget::event(e);
    }
};

// Each test starts with the fake monitor installed and ends by resetting it, so no later test sees
// this desktop.
class MessageWindow : public testing::Test {
  protected:
    MessageWindow() {
        gui::EnsureApplication();
        gui::SetDesktop(std::make_unique<OneMonitor>());
    }
    ~MessageWindow() override { gui::SetDesktop(nullptr); }
};

}  // namespace

// Checks the window size and tail for each combination of shape, placement result and icon, using
// a fixed 100 x 13 text.
TEST(MessageWindowLayout, SizeAndTailByShapeAndPlacement) {
    struct Case {
        int shape, result;
        QSize icon;
        QSize window;
        bool tail;
        int tailApexX;
    };
    const QSize text(100, 13);
    // Only shape 2 gets a tail, and only with result 0 or 2. With result 2 the apex sits 8 from
    // the right edge (116 - 8) rather than 8 from the left. Results 1 and 3 drop the tail and its
    // extra 8 rows: 25 instead of 33. A 16 x 16 icon widens the window and sets its height to 16 +
    // 4 + 2.
    const Case cases[] = {
        {0, 0, {}, {100 + 2 + 6 + 2, 13 + 4 + 2}, false, 0},
        {1, 0, {}, {100 + 2 + 6 + 8, 13 + 4 + 8}, false, 0},
        {2, 0, {}, {100 + 2 + 6 + 8, 13 + 4 + 8 + 8}, true, 8},
        {2, 2, {}, {116, 33}, true, 116 - 8},
        {2, 1, {}, {116, 25}, false, 0},
        {2, 3, {}, {116, 25}, false, 0},
        {0, 0, {16, 16}, {100 + 2 + 16 + 6 + 6 + 2, 16 + 4 + 2}, false, 0},
    };
    for (const Case& c : cases) {
        gridcontrol::MessageWindowLayout l = LayOutMessageWindow(text, c.shape, c.icon, {}, c.result);
        EXPECT_EQ(l.window, c.window) << c.shape << "/" << c.result;
        EXPECT_EQ(!l.tail.isEmpty(), c.tail) << c.shape << "/" << c.result;
        if (c.tail) {
            EXPECT_EQ(l.tail.boundingRect().top(), 0);
            // The apex may lie on the polygon's border, which contains() need not count, so
            // matching the first point also passes.
            EXPECT_TRUE(l.tail.contains(QPoint(c.tailApexX, 0)) || l.tail.at(0) == QPoint(c.tailApexX, 0));
            // The body starts directly below the tail.
            EXPECT_EQ(l.body.top, gridcontrol::kHintTailHeight);
        }
        // For every case, the text must end inside the window.
        EXPECT_LE(l.text.right, l.window.width());
    }
}

// The edit occupies rows 740 to 760 of a 768-row screen, so a 33-row balloon below it would run
// off the bottom.
TEST_F(MessageWindow, BalloonMovedUpShowsNoTail) {
    QWidget form;
    form.setGeometry(0, 0, 1024, 768);
    QWidget* edit = new QWidget(&form);
    edit->setGeometry(100, 740, 120, 20);  // near the bottom of the screen
    form.show();
    TI_MessageWindow hint(edit);
    hint.SetShape(gridcontrol::kShapeBalloon);
    hint.SetText(QStringLiteral("Ungültiger Wert"));
    hint.SetPlacementKind(gridcontrol::kPlaceBelowLeft);
    hint.ShowPopup();
    // The hint is flipped above the edit and reports kFitMovedUp; a tail pointing down from the
    // top would then point away from the edit, and the layout has none.
    EXPECT_EQ(hint.PlacementResult() & gridcontrol::kFitMovedUp, gridcontrol::kFitMovedUp);
    EXPECT_TRUE(hint.Layout().tail.isEmpty());
    EXPECT_EQ(hint.geometry().bottom() + 1, edit->mapToGlobal(QPoint(0, 0)).y());  // right above the edit

    // Showing again places the hint anew against the edit's current position.
    edit->move(100, 100);
    hint.ShowPopup();
    EXPECT_EQ(hint.PlacementResult(), 0);
    EXPECT_FALSE(hint.Layout().tail.isEmpty());
    // In the open, the balloon's top edge lies on the edit's bottom edge, 20 rows below the edit's
    // top.
    EXPECT_EQ(hint.geometry().top(), edit->mapToGlobal(QPoint(0, 20)).y());
}

// Runs a full cycle: the timer expires, the hint posts kHintMessage to its owner, and the owner
// deletes the hint.
TEST_F(MessageWindow, TimerExpiryPostsTheHideRequestAndTheWindowIsFreedLater) {
    HintOwner owner;
    owner.setGeometry(10, 10, 100, 20);
    owner.show();
    owner.hint = new TI_MessageWindow(&owner);
    owner.hint->SetText(QStringLiteral("Bitte eine Zahl eingeben"));
    owner.hint->SetTimerOn(true);
    owner.hint->SetDisplayTime(10);
    owner.hint->SetPlacementKind(gridcontrol::kPlaceBelowLeft);
    owner.hint->ShowPopup();
    EXPECT_TRUE(owner.hint->TimerActive());
    QElapsedTimer clock;
    // The event loop runs until the hint is gone or five seconds pass, so a hint that never
    // expires fails instead of hanging.
    clock.start();
    while (owner.hint && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(owner.hint.isNull());
    // Exactly one request shows the expired timer posts once, not on every tick.
    EXPECT_EQ(owner.requests, 1);
}

// With no anchor there is no owner to receive the hide request, so on expiry the hint must hide
// itself and stop its timer.
TEST_F(MessageWindow, WithoutAnAnchorItHidesItself) {
    TI_MessageWindow hint;
    hint.SetText(QStringLiteral("Hinweis"));
    hint.SetTimerOn(true);
    hint.SetDisplayTime(10);
    hint.ShowPopup();
    QElapsedTimer clock;
    clock.start();
    while (hint.isVisible() && clock.elapsed() < 5000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(hint.isVisible());
    EXPECT_FALSE(hint.Shown());
    EXPECT_FALSE(hint.TimerActive());
}

// Hiding by hand must stop the timer too, or it would fire later for a hint that is already gone.
TEST_F(MessageWindow, HidingStopsTheTimer) {
    TI_MessageWindow hint;
    hint.SetTimerOn(true);
    hint.ShowPopup();
    EXPECT_TRUE(hint.TimerActive());
    hint.HidePopup();
    EXPECT_FALSE(hint.TimerActive());
}
