// The order viewer's key script and its reading of areas and payloads.
#include <gtest/gtest.h>

#include <stdexcept>

#include "plugin/payload_compression.h"
#include "tools/orderview/key_script.h"
#include "tools/orderview/mouse_script.h"
#include "tools/orderview/order_input.h"

namespace {

using orderview::KeyStroke;
using orderview::ParseKeyScript;

// Words are split on runs of spaces, and key and modifier names match in any letter case ("f2",
// "shift+TAB"). Quoted text gives one stroke per character. An escaped quote becomes a '"' key,
// and an upper-case letter carries Shift. Keys that type something carry their text: Tab gives
// "\t" and Enter gives "\r". Ctrl+c carries none.
TEST(KeyScript, NamesModifiersAndQuotedText) {
    const std::vector<KeyStroke> keys =
        ParseKeyScript("Down f2  Ctrl+Delete shift+TAB \"a\\\"B\" Enter Ctrl+c");
    const std::vector<KeyStroke> expected = {
        {Qt::Key_Down, {}, ""},
        {Qt::Key_F2, {}, ""},
        {Qt::Key_Delete, Qt::ControlModifier, ""},
        {Qt::Key_Tab, Qt::ShiftModifier, "\t"},
        {Qt::Key_A, {}, "a"},
        {'"', {}, "\""},
        {Qt::Key_B, Qt::ShiftModifier, "B"},
        {Qt::Key_Return, {}, "\r"},
        {Qt::Key_C, Qt::ControlModifier, ""},
    };
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(ParseKeyScript("").empty());
}

// Each word is refused with std::invalid_argument: a misspelt name, F13, an unknown modifier, an
// unclosed quote, and a modifier with no key after its '+'.
TEST(KeyScript, WordsThatAreNoKeysAreRefused) {
    for (const char* bad : {"Dwon", "F13", "Hyper+Down", "\"open", "Ctrl+"})
        EXPECT_THROW(ParseKeyScript(bad), std::invalid_argument) << bad;
}

// A small payload of quoted fields on CR LF lines, framed by the data definition markers.
const char kLines[] = "\"@@DATADEF START@@\"\r\n\"TColumn-1\"\r\n\"Pos.\"\r\n\"@@DATADEF END@@\"\r\n";

// Plain text comes back unchanged, and bytes packed by plugin::CompressBytes come back unpacked.
// Neither counts as an area.
TEST(OrderInput, RawPayloadPlainOrCompressed) {
    EXPECT_EQ(orderview::ReadOrderInput(kLines).lines, kLines);
    std::string packed;
    ASSERT_TRUE(plugin::CompressBytes(kLines, packed));
    orderview::OrderInput input = orderview::ReadOrderInput(packed);
    EXPECT_EQ(input.lines, kLines);
    EXPECT_FALSE(input.fromArea);
}

// Rows give a name and ValueB: "DM" with "1" sets secondCurrency, and "Netto" with "0" leaves net
// false. The payload stands as ValueA of the DATA row, and 64 zero bytes follow the text.
TEST(OrderInput, AreaWithItsCurrencyParameters) {
    std::string area =
        "\"Ident\",\"ValueA\",\"ValueB\",\r\n\"DM\",,\"1\",\r\n\"Netto\",,\"0\",\r\n"
        "\"DATA\",\"" +
        std::string(kLines) + "\",,\r\n";
    area.append(64, '\0');
    orderview::OrderInput input = orderview::ReadOrderInput(area);
    EXPECT_TRUE(input.fromArea);
    EXPECT_TRUE(input.secondCurrency);
    EXPECT_FALSE(input.net);
}

}  // namespace

// Steps are split on spaces or newlines. Each step is a lower-case kind, a colon and two numbers.
// A move may add "+dx,dy" (3,-4 here), and wheel takes one signed delta with both numbers left 0.
// Blank input gives no steps.
TEST(MouseScript, StepsOnCells) {
    using orderview::MouseStep;
    const std::vector<MouseStep> steps =
        orderview::ParseMouseScript("press:0,2  move:0,6+3,-4\nrelease:1,6 click:2,3 dblclick:2,3 wheel:-3");
    const std::vector<MouseStep> expected = {
        {MouseStep::Press, 0, 2, {}, 0},       {MouseStep::Move, 0, 6, {3, -4}, 0},
        {MouseStep::Release, 1, 6, {}, 0},     {MouseStep::Click, 2, 3, {}, 0},
        {MouseStep::DoubleClick, 2, 3, {}, 0}, {MouseStep::Wheel, 0, 0, {}, -3},
    };
    EXPECT_EQ(steps, expected);
    EXPECT_TRUE(orderview::ParseMouseScript(" ").empty());
}

// Refused are an unknown kind, a missing or single number, letters for numbers, an offset with one
// part, an empty or non-numeric wheel delta, and a kind in another letter case, unlike key names.
TEST(MouseScript, WordsThatAreNoStepsAreRefused) {
    for (const char* bad :
         {"drag:1,2", "press", "press:1", "press:a,b", "move:1,2+3", "wheel:", "wheel:x", "Press:1,2"})
        EXPECT_THROW(orderview::ParseMouseScript(bad), std::invalid_argument) << bad;
}
