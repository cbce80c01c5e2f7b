// The order grid's focus: entering it opens the editor that the grid always shows before OnEnter;
// leaving it fires OnExit and then closes the editor (its text written back), also when the grid always
// shows one. The focus going between the grid and its editor, and a window losing and regaining the
// activation, are neither entering nor leaving.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "grid/data_grid.h"
#include "platform/gui/application.h"

namespace {

struct WithApplication {
    WithApplication() { gui::EnsureApplication(); }
};

void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void Activate(QWidget& window) {
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
}

// The grid in a form beside a line edit, the grid showing its editor at all times.
class GridFocus : public testing::Test, WithApplication {
  protected:
    void SetUp() override {
        form.resize(700, 300);
        grid->setGeometry(0, 0, 600, 200);
        other->setGeometry(0, 220, 200, 22);
        grid->SetColCount(4);
        grid->SetRowCount(3);
        grid->Columns()[1].SetFieldName("Bezeichnung1");
        grid->SetCellText(1, 1, "alt");
        grid->SetOptions(TGridOptions(grid->Options()).Include(goAlwaysShowEditor));
        grid->MoveCursor(false, 1, 1, true, true);
        grid->OnEnter = [this](T_CustomGrid*) {
            events.push_back(grid->EditorShowing() ? "enter, editor open" : "enter");
        };
        grid->OnExit = [this](T_CustomGrid*) {
            events.push_back(grid->EditorShowing() ? "exit, editor open" : "exit");
        };
        form.show();
        Activate(form);
        other->setFocus();
        Settle();
        events.clear();
    }
    QWidget* Editor() const { return grid->ActiveEditor() ? grid->ActiveEditor()->EditorWidget() : nullptr; }

    QWidget form;
    TDataGrid* grid = new TDataGrid(&form);
    QLineEdit* other = new QLineEdit(&form);
    std::vector<std::string> events;
};

}  // namespace

TEST_F(GridFocus, EnteringOpensTheEditorBeforeOnEnterAndLeavingClosesItAfterOnExit) {
    grid->setFocus();
    Settle();
    EXPECT_EQ(events, std::vector<std::string>{"enter, editor open"});
    ASSERT_TRUE(grid->EditorShowing());
    ASSERT_TRUE(Editor() && Editor()->hasFocus());

    QTest::keyClicks(Editor(), "neu");
    other->setFocus();
    Settle();
    EXPECT_EQ(events, (std::vector<std::string>{"enter, editor open", "exit, editor open"}));
    EXPECT_FALSE(grid->EditorShowing()) << "closed although the grid always shows its editor";
    EXPECT_EQ(grid->GetCellText(1, 1), "neu");
    EXPECT_TRUE(other->hasFocus());

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellBounds(1, 2).ToQRect().center());
    Settle();
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(events.back(), "enter, editor open");
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(GridFocus, FocusBetweenTheGridAndItsEditorIsNeitherEnteringNorLeaving) {
    grid->setFocus();
    Settle();
    ASSERT_TRUE(Editor());
    grid->HideEditor();  // the grid takes the focus from its editor
    Settle();
    EXPECT_TRUE(grid->hasFocus());
    grid->ShowEditor();  // and hands it back
    Settle();
    EXPECT_TRUE(Editor()->hasFocus());
    EXPECT_EQ(events, std::vector<std::string>{"enter, editor open"});
}

TEST_F(GridFocus, ADeactivatedWindowIsNeitherEnteringNorLeaving) {
    grid->setFocus();
    Settle();
    ASSERT_TRUE(grid->EditorShowing());
    QWidget elsewhere;
    elsewhere.resize(50, 50);
    elsewhere.show();
    Activate(elsewhere);
    Activate(form);
    Settle();
    EXPECT_EQ(events, std::vector<std::string>{"enter, editor open"});
    EXPECT_TRUE(grid->EditorShowing());
}
