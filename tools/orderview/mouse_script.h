#pragma once
// A mouse script: what the order viewer does with the mouse on the grid, after the keys. Words separated by
// blanks, each an action on a cell: "press:C,R", "move:C,R", "release:C,R", "click:C,R", "dblclick:C,R"
// aim at the middle of cell (column C, row R) as the grid lays it out at that moment; "+X,Y" after the
// cell shifts the point by pixels ("move:0,6+0,30"); "wheel:N" turns the wheel N notches (negative: towards
// the user, down the rows). A press left without its release leaves a move or a sizing in progress, so a
// screenshot shows it.
#include <QPoint>
#include <string_view>
#include <vector>

class T_CustomGrid;

namespace orderview {

struct MouseStep {
    enum Kind { Press, Move, Release, Click, DoubleClick, Wheel } kind = Press;
    int col = 0, row = 0;  // the cell aimed at
    QPoint shift;          // pixels added to the cell's middle
    int notches = 0;       // for Wheel
    bool operator==(const MouseStep&) const = default;
};

// Raises std::invalid_argument naming the word that is no step.
std::vector<MouseStep> ParseMouseScript(std::string_view script);

// Sends each step to the grid's cell area as the mouse would, the left button held from a press to its
// release, letting the application handle what each step set off.
void SendMouse(const std::vector<MouseStep>& steps, T_CustomGrid& grid);

// The syntax, for --help.
extern const char kMouseScriptHelp[];

}  // namespace orderview
