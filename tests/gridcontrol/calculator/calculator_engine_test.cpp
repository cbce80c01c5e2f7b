#include "gridcontrol/calculator/calculator_engine.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

using gridcontrol::CalcButton;
using gridcontrol::CalculatorEngine;

// Presses the buttons of a script such as "5 + 3 - 1 =": a number is typed digit by digit and "," is the
// separator; the other words name the buttons.
void PressAll(CalculatorEngine& calc, const std::string& script) {
    static const std::map<std::string, CalcButton> words = {
        {",", CalcButton::Separator},    {"/", CalcButton::Divide},       {"*", CalcButton::Multiply},
        {"-", CalcButton::Subtract},     {"+", CalcButton::Add},          {"sqrt", CalcButton::Sqrt},
        {"%", CalcButton::Percent},      {"1|x", CalcButton::Inverse},    {"+|-", CalcButton::Negate},
        {"=", CalcButton::Result},       {"BKS", CalcButton::Backspace},  {"CE", CalcButton::ClearEntry},
        {"C", CalcButton::Clear},        {"MC", CalcButton::MemoryClear}, {"MR", CalcButton::MemoryRecall},
        {"MS", CalcButton::MemoryStore}, {"M+", CalcButton::MemoryAdd},
    };
    std::istringstream in(script);
    for (std::string word; in >> word;) {
        auto it = words.find(word);
        if (it != words.end()) {
            calc.Press(it->second);
            continue;
        }
        for (char c : word) {
            ASSERT_TRUE((c >= '0' && c <= '9') || c == ',') << "unknown word " << word;
            calc.Press(c == ',' ? CalcButton::Separator : static_cast<CalcButton>(c - '0'));
        }
    }
}

std::string DisplayAfter(const std::string& script) {
    CalculatorEngine calc{numbers::NumberSettings{}};
    PressAll(calc, script);
    return calc.Display();
}

}  // namespace

TEST(CalculatorEngine, KeySequences) {
    struct Case {
        const char* script;
        const char* display;
    };
    const Case cases[] = {
        {"", "0"},
        {"0 0 0", "0"},
        {"1 2 3", "123"},
        {"5 + 3 =", "8"},
        {"5 + 3 +", "8"},
        {"5 + 3 + 2 =", "10"},
        {"5 + 3 - 1 =", "7"},  // a different operator computes the pending one first
        {"5 + 3 * 2 =", "16"},
        {"5 + - 1 =", "4"},  // no new operand: the operator is only replaced
        {"5 + + =", "10"},
        {"7 - 10 =", "-3"},
        {"8 / 4 =", "2"},
        {"1 / 3 =", "0,333333333333333"},
        {"200 + 10 %", "20"},
        {"200 + 10 % =", "220"},
        {"9 sqrt", "3"},
        {"4 1|x", "0,25"},
        {"5 +|-", "-5"},
        {"2,5 * 2 =", "5"},
        {"5 + ,5 =", "5,5"},  // the separator after an operator starts a new operand 0,
        {"5 + 2,5 =", "7,5"},
        {"5 + 3 = ,", "8,"},  // after a result the separator extends it
        {"5 + 3 = , 5", "8,5"},
        {"1,2,3", "1,23"},
        {"3000000000 + 1 =", "3000000001"},  // integers beyond 32 bits are numbers here
        {"99999999999 * 99999999999 =", "9,9999999998E21"},
        {"1 2 3 BKS", "12"},
        {"7 BKS", "0"},
        {"7 BKS 5", "5"},
        {"5 + 3 = BKS", "8"},
        {"1 2 CE", "0"},
        {"5 + 3 C 2 =", "2"},  // C leaves the pending operator with operand 0
        {"5 MS CE MR", "5"},
        {"5 MS 1 MR 3", "53"},  // MR while a number is typed: a digit appends to the recalled value
        {"5 MS CE MR 3", "3"},  // MR after CE: the next digit starts a new number
        {"5 MS 2 M+ MR", "7"},
        {"5 MS MC MR", "0"},
        {"0,1 + 0,2 =", "0,3"},
        {"0,00001 * 1 =", "0,00001"},
        {"0,000001 * 1 =", "1E-6"},
    };
    for (const Case& c : cases) EXPECT_EQ(DisplayAfter(c.script), c.display) << c.script;
}

TEST(CalculatorEngine, ArithmeticErrorsShowTheirTextUntilC) {
    struct Case {
        const char* script;
        const char* text;
    };
    const Case cases[] = {
        {"1 / 0 =", gridcontrol::kDivisionByZeroText},
        {"0 / 0 =", gridcontrol::kInvalidOperationText},
        {"0 1|x", gridcontrol::kDivisionByZeroText},
        {"4 +|- sqrt", gridcontrol::kInvalidOperationText},
        {"99999999999999 * = * = * = * = * = * = * = * = * = * = * = * = * = * = * = * = * = * = * = * =",
         gridcontrol::kOverflowText},
    };
    for (const Case& c : cases) {
        CalculatorEngine calc{numbers::NumberSettings{}};
        PressAll(calc, c.script);
        EXPECT_TRUE(calc.InError()) << c.script;
        EXPECT_EQ(calc.Display(), c.text) << c.script;
        EXPECT_FALSE(calc.CanHandBack()) << c.script;
        PressAll(calc, "5 , 5 MS M+ MC MR CE BKS + = sqrt");  // nothing moves it out of the error
        EXPECT_EQ(calc.Display(), c.text) << c.script;
        PressAll(calc, "C 4 + 1 =");
        EXPECT_FALSE(calc.InError());
        EXPECT_EQ(calc.Display(), "5") << c.script;
    }
}

TEST(CalculatorEngine, MemoryMarkerFollowsTheMemory) {
    CalculatorEngine calc{numbers::NumberSettings{}};
    EXPECT_FALSE(calc.MemoryMarker());
    PressAll(calc, "5 MS");
    EXPECT_TRUE(calc.MemoryMarker());
    PressAll(calc, "5 +|- M+");
    EXPECT_FALSE(calc.MemoryMarker());
    EXPECT_EQ(calc.Memory(), 0);
}

TEST(CalculatorEngine, TakesTheEditsTextAndHandsTheDisplayBack) {
    CalculatorEngine calc{numbers::NumberSettings{}};
    calc.SetDisplay("12,5");
    PressAll(calc, "* 2 =");
    EXPECT_EQ(calc.Display(), "25");
    EXPECT_TRUE(calc.CanHandBack());
    PressAll(calc, "C 3000000000");
    EXPECT_TRUE(calc.CanHandBack());
    PressAll(calc, "C 5 +|-");
    calc.SetDisplay("-");
    EXPECT_FALSE(calc.CanHandBack());
}

TEST(CalculatorEngine, SeparatorFollowsTheSettings) {
    numbers::NumberSettings swiss;
    swiss.DecimalSeparator = '.';
    CalculatorEngine calc{swiss};
    PressAll(calc, "1 , 5 + , 5 =");
    EXPECT_EQ(calc.Display(), "2");
    PressAll(calc, "1 / 4 =");
    EXPECT_EQ(calc.Display(), "0.25");
}
