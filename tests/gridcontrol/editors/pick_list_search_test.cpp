#include "gridcontrol/editors/pick_list_search.h"

#include <gtest/gtest.h>

namespace {

const QStringList kUnits = {"Box", "Stück", "m", "Satz", "", "Std"};

}  // namespace

TEST(SearchByChar, Table) {
    struct Case {
        int current;
        char ch;
        bool readOnly;
        int found;
    };
    const Case cases[] = {
        {-1, 's', false, 1},                        // first letter, upper case compared
        {1, 's', false, 3},                         // starts after the item held before the key
        {3, 'S', false, 5},   {5, 's', false, 1},   // and goes round
        {-1, 'x', false, 0},                        // no first letter: an item that contains it
        {4, 'a', false, 3},                         // contains, in the same order
        {0, ' ', false, 4},                         // a space finds a blank item
        {-1, 'q', false, -1}, {-1, 's', true, -1},  // a read-only edit does not search
        {2, 'M', false, 2},                         // the current item itself comes last
    };
    for (const Case& c : cases)
        EXPECT_EQ(gridcontrol::SearchByChar(kUnits, c.current, QChar(c.ch), c.readOnly), c.found)
            << c.current << " " << c.ch;
}

TEST(SearchByChar, RepeatedLettersCycleThroughTheMatches) {
    int index = -1;
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        index = gridcontrol::SearchByChar(kUnits, index, u's', false);
        seen.push_back(index);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 5, 1}));
}

TEST(PickListSearch, CompletionStepsAndExactMatch) {
    EXPECT_EQ(gridcontrol::CompletionIndex(kUnits, "St"), -1);  // two characters are not yet completed
    EXPECT_EQ(gridcontrol::CompletionIndex(kUnits, "stü"), 1);
    EXPECT_EQ(gridcontrol::CompletionIndex(kUnits, "Stk"), -1);
    EXPECT_EQ(gridcontrol::CompletionIndex(kUnits, "std"), 5);
    EXPECT_EQ(gridcontrol::FindExact(kUnits, "SATZ"), 3);
    EXPECT_EQ(gridcontrol::StepIndex(kUnits, 1, "", +1), 2);
    EXPECT_EQ(gridcontrol::StepIndex(kUnits, 5, "", +1), 5);
    EXPECT_EQ(gridcontrol::StepIndex(kUnits, 0, "", -1), 0);
    EXPECT_EQ(gridcontrol::StepIndex(kUnits, -1, "satz", +1), 4);
    EXPECT_EQ(gridcontrol::StepIndex(kUnits, -1, "other", +1), 0);
    EXPECT_EQ(gridcontrol::StepIndex({}, -1, "", +1), -1);
}

TEST(EditValidation, EmptyAndNotInList) {
    using gridcontrol::ValidatePickListText;
    EXPECT_EQ(gridcontrol::ValidateEditText("  ", false, false), 60673);
    EXPECT_EQ(gridcontrol::ValidateEditText("  ", true, false), 0);
    EXPECT_EQ(gridcontrol::ValidateEditText("", false, true), 0);
    EXPECT_EQ(ValidatePickListText("Kiste", false, true, true, -1), 60674);
    EXPECT_EQ(ValidatePickListText("Kiste", false, true, false, -1), 0);
    EXPECT_EQ(ValidatePickListText("Box", false, true, true, 0), 0);
    EXPECT_EQ(ValidatePickListText("", false, false, true, -1), 60673);
    EXPECT_EQ(ValidatePickListText("", false, true, true, -1), 0);
}
