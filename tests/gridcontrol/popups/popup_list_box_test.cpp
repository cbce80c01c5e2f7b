// The drop-down list on a real widget: its height from its items, the item under the mouse selected,
// the wheel moving the top item within the list, the placement below its edit.
#include <gtest/gtest.h>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include "gridcontrol/popups/popup_list_box.h"
#include "gridcontrol/popups/popup_placement.h"
#include "platform/gui/application.h"

namespace {

using gridcontrol::TI_PopupListBox;

QStringList Items(int n) {
    QStringList items;
    for (int i = 0; i < n; ++i) items << QStringLiteral("Eintrag %1").arg(i);
    return items;
}

// Mouse input reaches a list through its viewport, as on screen.
void Wheel(TI_PopupListBox& list, int notches) {
    QWidget& w = *list.viewport();
    QWheelEvent e(QPointF(5, 5), w.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120 * notches),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&w, &e);
}

class PopupListBox : public testing::Test {
  protected:
    PopupListBox() { gui::EnsureApplication(); }
};

}  // namespace

TEST_F(PopupListBox, HeightFollowsItemsAndBorder) {
    TI_PopupListBox list;
    list.SetBorderKind(2);
    list.addItems(Items(3));
    EXPECT_EQ(list.ItemHeight(), QFontMetrics(list.font()).height() + 3);
    EXPECT_EQ(list.WantedHeight(), 3 * list.ItemHeight() + 4);
    list.addItems(Items(10));
    EXPECT_EQ(list.WantedHeight(), 8 * list.ItemHeight() + 4);
    list.clear();
    EXPECT_EQ(list.WantedHeight(), list.ItemHeight() + 4);
    QFont big = list.font();
    big.setPointSize(big.pointSize() + 6);
    list.setFont(big);  // the item height follows the font
    EXPECT_EQ(list.ItemHeight(), QFontMetrics(big).height() + 3);
}

TEST_F(PopupListBox, ItemUnderTheMouseIsSelected) {
    TI_PopupListBox list;
    list.SetBorderKind(1);
    list.addItems(Items(5));
    list.resize(150, list.WantedHeight());
    list.ShowPopup();
    const QRect third = list.visualItemRect(list.item(2));
    QMouseEvent move(QEvent::MouseMove, third.center(), list.viewport()->mapToGlobal(third.center()),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &move);
    EXPECT_EQ(list.currentRow(), 2);
}

TEST_F(PopupListBox, WheelMovesTheTopItemByOnePerNotch) {
    TI_PopupListBox list;
    list.addItems(Items(20));
    list.resize(150, list.WantedHeight());
    list.ShowPopup();
    QApplication::processEvents();  // the list lays its items out
    QScrollBar* bar = list.verticalScrollBar();
    ASSERT_EQ(bar->maximum(), 12) << list.height() << " " << list.viewport()->height() << " "
                                  << list.ItemHeight();
    Wheel(list, -1);
    EXPECT_EQ(bar->value(), 1);
    Wheel(list, -30);
    EXPECT_EQ(bar->value(), 12);  // not beyond count - visible count
    Wheel(list, 100);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(PopupListBox, OpensBelowItsEdit) {
    QWidget form;
    form.setGeometry(50, 50, 400, 300);
    QWidget* edit = new QWidget(&form);
    edit->setGeometry(20, 30, 150, 20);
    form.show();
    TI_PopupListBox list(edit);
    list.SetPlacementKind(gridcontrol::kPlaceBelowLeft);
    list.addItems(Items(3));
    list.resize(150, list.WantedHeight());
    list.ShowPopup();
    EXPECT_EQ(list.pos(), edit->mapToGlobal(QPoint(0, 20)));
    EXPECT_EQ(list.height(), list.WantedHeight());
}
