/*
 * Parses the --mouse text into MouseStep values and replays them as Qt mouse and wheel events on
 * the grid's viewport. ParseMouseScript cuts the text at blanks and gives each word to ParseWord,
 * which finds the kind by name and reads a cell pair with an optional pixel shift, or a notch
 * count. SendMouse aims each step at the middle of its cell, sends the events synchronously and
 * runs the event loop between steps. The held button state lasts from a Press to a later Release,
 * so Moves in between arrive as a drag.
 */
#include "tools/orderview/mouse_script.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <cctype>
#include <stdexcept>
#include <string>

#include "gridcontrol/control/custom_grid.h"

namespace orderview {

// The help text must match ParseWord's grammar and SendMouse's aiming, so a change to either
// belongs here as well.
const char kMouseScriptHelp[] =
    "Mouse script (--mouse): words separated by blanks, done on the grid in order, after the keys.\n"
    "  press:C,R  move:C,R  release:C,R  click:C,R  dblclick:C,R   the middle of cell (column C, row R);\n"
    "             C,R+X,Y shifts the point by X,Y pixels, e.g. move:0,6+0,30\n"
    "  wheel:N    N notches of the wheel; negative turns towards the user (down the rows)\n"
    "A press without its release leaves a move or sizing in progress for the screenshot. Example:\n"
    "  --mouse 'press:0,2 move:0,4 move:0,6' --screenshot move.png\n";

namespace {

struct NamedKind {
    const char* name;
    MouseStep::Kind kind;
};

// ParseWord takes the first entry whose name equals the word's name, so the names must stay
// distinct.
constexpr NamedKind kKinds[] = {{"press", MouseStep::Press},          {"move", MouseStep::Move},
                                {"release", MouseStep::Release},      {"click", MouseStep::Click},
                                {"dblclick", MouseStep::DoubleClick}, {"wheel", MouseStep::Wheel}};

// A whole signed number, or nothing.
bool ReadInt(std::string_view text, int& value) {
    // At most nine characters keeps the value inside int, with 999999999 the largest. An empty
    // text fails, and value is written only on success.
    if (text.empty() || text.size() > 9) return false;
    // A leading sign is skipped, and a sign alone such as "-" fails at the next check. Example:
    // "-12" builds 12 and stores -12.
    size_t i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i == text.size()) return false;
    int v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    value = text[0] == '-' ? -v : v;
    return true;
}

bool ReadPair(std::string_view text, int& a, int& b) {
    // Splits at the first comma, so "3,4" gives 3 and 4. "3" fails, and so does "3,4,5", because
    // "4,5" is not a whole number.
    const size_t comma = text.find(',');
    return comma != std::string_view::npos && ReadInt(text.substr(0, comma), a) &&
           ReadInt(text.substr(comma + 1), b);
}

MouseStep ParseWord(std::string_view word) {
    // A word without a colon is all name with empty arguments, which no kind can read, so it is
    // rejected.
    const size_t colon = word.find(':');
    const std::string_view name = word.substr(0, colon),
                           args = colon == std::string_view::npos ? "" : word.substr(colon + 1);
    for (const NamedKind& k : kKinds) {
        if (name != k.name) continue;
        MouseStep step;
        step.kind = k.kind;
        if (k.kind == MouseStep::Wheel) {
            if (ReadInt(args, step.notches)) return step;
            break;
        }
        // The search starts after the first character, so a sign on the column, as in "+1,2", is
        // not read as the shift. For "0,6+0,30" plus is 3, giving cell 0,6 and shift 0,30.
        const size_t plus = args.find('+', 1);
        int x = 0, y = 0;
        if (!ReadPair(args.substr(0, plus), step.col, step.row)) break;
        // Each break leaves the loop and reaches the throw, so a known name with bad arguments
        // fails just like an unknown name.
        if (plus != std::string_view::npos && !ReadPair(args.substr(plus + 1), x, y)) break;
        step.shift = QPoint(x, y);
        return step;
    }
    throw std::invalid_argument("not a mouse step: " + std::string(word));
}

void SendButton(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    // The button is always the left one. held is the state after the event: a press carries
    // LeftButton and a release carries none.
    QMouseEvent e(type, at, target->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

void SendMove(QWidget* target, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

void SendWheel(QWidget* target, int notches) {
    // Wheel events go to the widget's middle, not to a cell. One event of 120, Qt's unit for one
    // notch, is sent per notch, and zero notches send nothing.
    const QPoint at(target->width() / 2, target->height() / 2);
    for (int i = 0; i < std::abs(notches); ++i) {
        QWheelEvent e(at, target->mapToGlobal(at), {}, {0, notches < 0 ? -120 : 120}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &e);
    }
}

}  // namespace

std::vector<MouseStep> ParseMouseScript(std::string_view script) {
    std::vector<MouseStep> steps;
    size_t i = 0;
    // An empty or all-blank script gives no steps. The first bad word throws, so no partial list
    // is returned.
    while (i < script.size()) {
        if (std::isspace(static_cast<unsigned char>(script[i]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < script.size() && !std::isspace(static_cast<unsigned char>(script[end]))) ++end;
        steps.push_back(ParseWord(script.substr(i, end - i)));
        i = end;
    }
    return steps;
}

void SendMouse(const std::vector<MouseStep>& steps, T_CustomGrid& grid) {
    QWidget* target = grid.viewport();
    // held starts with no button and only Press and Release change it.
    Qt::MouseButtons held;
    for (const MouseStep& s : steps) {
        // The cell is looked up afresh at each step, so a scroll made by earlier steps moves the
        // aim. Example: a cell from 10 to 70 across and 20 to 40 down has its middle at 40,30, and
        // a shift of 0,30 gives 40,60.
        const gui::Rect cell = grid.CellBounds(s.col, s.row);
        const QPoint at = QPoint((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2) + s.shift;
        switch (s.kind) {
            case MouseStep::Press:
                held = Qt::LeftButton;
                SendButton(target, QEvent::MouseButtonPress, at, held);
                break;
            case MouseStep::Move:
                SendMove(target, at, held);
                break;
            case MouseStep::Release:
                held = Qt::NoButton;
                SendButton(target, QEvent::MouseButtonRelease, at, held);
                break;
            // Click and DoubleClick pass their own button states and leave held alone, so they do
            // not end a drag begun by a Press.
            case MouseStep::Click:
                SendButton(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
                SendButton(target, QEvent::MouseButtonRelease, at, Qt::NoButton);
                break;
            case MouseStep::DoubleClick:
                SendButton(target, QEvent::MouseButtonPress, at, Qt::LeftButton);
                SendButton(target, QEvent::MouseButtonRelease, at, Qt::NoButton);
                SendButton(target, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
                SendButton(target, QEvent::MouseButtonRelease, at, Qt::NoButton);
                break;
            case MouseStep::Wheel:
                SendWheel(target, s.notches);
                break;
        }
        // Lets the grid handle what the step set off before the next step reads cell bounds.
        QApplication::processEvents();
    }
}

}  // namespace orderview
