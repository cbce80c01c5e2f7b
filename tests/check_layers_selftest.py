#!/usr/bin/env python3
"""Self-test of check_layers.py: a small tree of its own, in a temporary folder, that passes clean; then the
same tree with each rule broken once, each of which the checker must report, naming the file that breaks it
and no other.

Usage: check_layers_selftest.py [path of check_layers.py]
"""
import pathlib
import subprocess
import sys
import tempfile

CHECKER = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).with_name("check_layers.py"))

# A clean tree: every layer and folder the checker knows (register/ too), each including what it may.
CLEAN = {
    "platform/core/stream.h": "#pragma once\n#include <string>\n",
    "platform/gui/canvas.h": '#pragma once\n#include <QPainter>\n#include "platform/core/stream.h"\n',
    "numbers/number_format.h": '#pragma once\n#include "platform/core/stream.h"\n',
    "ui/markup/html_draw.h": '#pragma once\n#include "platform/gui/canvas.h"\n'
                             '#include "numbers/number_format.h"\n',
    "ui/buttons/flat_button.h": '#pragma once\n#include <QAbstractButton>\n',
    "ui/messagebox/message_box.cpp": '#include "ui/markup/html_draw.h"\n#include "ui/buttons/flat_button.h"\n',
    "ui/skin/skin.h": '#pragma once\n#include "platform/gui/canvas.h"\n',
    "ui/splitter/splitter.h": '#pragma once\n#include <QWidget>\n',
    "gridcontrol/storage/sparse_array.h": '#pragma once\n#include "platform/core/stream.h"\n',
    "gridcontrol/control/custom_grid.h": '#pragma once\n#include "gridcontrol/storage/sparse_array.h"\n',
    "gridcontrol/popups/popup_window.h": '#pragma once\n#include "platform/gui/canvas.h"\n',
    "gridcontrol/calculator/calculator.h": '#pragma once\n#include "gridcontrol/popups/popup_window.h"\n',
    "gridcontrol/editors/edit.h": '#pragma once\n#include "gridcontrol/calculator/calculator.h"\n'
                                  '#include "gridcontrol/control/custom_grid.h"\n',
    "gridcontrol/find/find_bar.h": '#pragma once\n#include "gridcontrol/editors/edit.h"\n'
                                   '#include "ui/buttons/flat_button.h"\n',
    "grid/data_grid.h": '#pragma once\n#include "gridcontrol/control/custom_grid.h"\n',
    "plugin/export.cpp": '#include "grid/data_grid.h"\n#include "ui/messagebox/message_box.cpp"\n',
    "register/register.cpp": '#include "platform/core/stream.h"\n#include <string>\n',
    "tests/support/image_compare.h": '#pragma once\n#include <QImage>\n',
    "tests/grid/data_grid_test.cpp": '#include "grid/data_grid.h"\n#include "tests/support/image_compare.h"\n'
                                     '#include "register/register.cpp"\n',
    "tools/calchost/main.cpp": '#include "plugin/export.cpp"\n',
    "build/gridcontrol/storage/made_by_the_build.cpp": '#include "../../plugin/export.cpp"\n',
    "README.md": "not a source\n",
}

# One broken rule each: the file that breaks it and what it holds.
BROKEN = {
    "a layer above": ("ui/markup/html_label.cpp", '#include "gridcontrol/control/custom_grid.h"\n'),
    "numbers on platform/gui": ("numbers/number_picture.cpp", '#include "platform/gui/canvas.h"\n'),
    "Qt in numbers": ("numbers/number_text.cpp", "#include <QString>\n"),
    "Qt in platform/core": ("platform/core/paths.cpp", "#include <QDir>\n"),
    "register beyond platform/core": ("register/kelmar.cpp", '#include "platform/gui/canvas.h"\n'),
    "a layer on register/": ("plugin/kelmar_link.cpp", '#include "register/register.cpp"\n'),
    "a ui folder not allowed": ("ui/buttons/button_text.cpp", '#include "ui/markup/html_draw.h"\n'),
    "a gridcontrol part above": ("gridcontrol/popups/cancel_mode.cpp", '#include "gridcontrol/editors/edit.h"\n'),
    "a file outside the gridcontrol parts": ("gridcontrol/loose.cpp", '#include "platform/gui/canvas.h"\n'),
    "an include with ../": ("grid/column.cpp", '#include "../gridcontrol/control/custom_grid.h"\n'),
    "an include with ../ in a test": ("tests/grid/column_test.cpp", '#include "../../grid/data_grid.h"\n'),
    "library code on tests/": ("plugin/frame.cpp", '#include "tests/support/image_compare.h"\n'),
    "library code on tools/": ("grid/preview.cpp", '#include "tools/calchost/main.cpp"\n'),
    "a lower-case Qt header": ("ui/skin/skin.cpp", "#include <qwidget.h>\n"),
    "a lower-case Qt header with its module": ("tools/orderview/view.cpp", "#include <QtWidgets/qlabel.h>\n"),
}


def write_tree(root: pathlib.Path, files: dict):
    for rel, text in files.items():
        path = root / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)


def run_checker(files: dict):
    with tempfile.TemporaryDirectory() as tmp:
        write_tree(pathlib.Path(tmp), files)
        result = subprocess.run([sys.executable, str(CHECKER), tmp], capture_output=True, text=True)
    return result.returncode, result.stdout.splitlines(), result.stderr


def main() -> int:
    failures = []
    code, lines, err = run_checker(CLEAN)
    if code != 0 or lines or err:
        failures.append(f"the clean tree: exit {code}, output {lines}, errors {err!r}")
    for rule, (rel, text) in BROKEN.items():
        code, lines, err = run_checker({**CLEAN, rel: text})
        if code != 1 or len(lines) != 1 or not lines[0].startswith(rel + ":") or err:
            failures.append(f"{rule} ({rel}): exit {code}, output {lines}, errors {err!r}")
    for failure in failures:
        print("not as expected:", failure)
    print(f"{len(failures)} of {len(BROKEN) + 1} trees not as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
