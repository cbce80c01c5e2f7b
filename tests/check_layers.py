#!/usr/bin/env python3
"""Fails when an include breaks the layers that ARCHITECTURE.md describes.

The layers, from the bottom: platform/core, platform/gui, numbers, ui, gridcontrol, grid, plugin; a file may
include only its own layer and those below it. Beside that order:
- numbers (number texts, no Qt) and register/ may use platform/core only; neither they nor platform/core
  use Qt;
- inside ui/, each folder may use only the folders listed for it;
- inside gridcontrol/, the parts are ordered too (storage, control, popups, calculator, editors, find, access) and a
  part may include only itself and the parts before it; every file lives in a part;
- no include climbs with "../": every include names its path from the top of the tree;
- library code never includes tests/ or tools/;
- Qt headers are included by their class names (<QWidget>), never by the lower-case file names (<qwidget.h>).

Usage: check_layers.py [ROOT]; prints one line per fault and exits with 1 when there is any.
"""
import pathlib
import re
import sys

ORDER = ["platform/core", "platform/gui", "numbers", "ui", "gridcontrol", "grid", "plugin"]
# Layers that may use only the listed layers (and themselves), whatever the order says.
ONLY_USES = {"numbers": ["platform/core"], "register": ["platform/core"]}
LIBRARY = ORDER + ["register"]
NO_QT = ("platform/core", "numbers", "register")
UI_USES = {"markup": [], "buttons": [], "cursors": [], "skin": [], "splitter": [],
           "messagebox": ["markup", "buttons"], "richtext": ["buttons"]}
GRIDCONTROL_PARTS = ["storage", "control", "popups", "calculator", "editors", "find", "access"]
SKIPPED_DIRS = {".git", ".cache", "__pycache__"}

QT = re.compile(r"^\s*#\s*include\s*<Q", re.M)
LOCAL = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
ANY = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]', re.M)
LOWER_QT = re.compile(r"^(Qt\w*/)?q\w+\.h$")


def layer_of(path: str):
    for name in ["platform/core", "platform/gui", "numbers", "ui", "gridcontrol", "grid", "plugin", "register",
                 "tests", "tools"]:
        if path == name or path.startswith(name + "/"):
            return name
    return None


def folder_in(path: str, layer: str):
    """The folder right under a layer ("ui/markup/x.h" -> "markup"); None for a file at the layer's top."""
    rest = path[len(layer) + 1:].split("/")
    return rest[0] if len(rest) > 1 else None


def layer_fault(rel: str, src: str, dep: str, dep_layer: str):
    if dep_layer in ("tests", "tools"):
        return f"{rel}: library code must not include {dep}"
    if dep_layer == src:
        return None
    if src in ONLY_USES:
        ok = dep_layer in ONLY_USES[src]
    elif dep_layer not in ORDER:
        ok = False
    else:
        ok = ORDER.index(dep_layer) <= ORDER.index(src)
    return None if ok else f"{rel}: {src} must not include {dep}"


def ui_fault(rel: str, dep: str):
    src_folder, dep_folder = folder_in(rel, "ui"), folder_in(dep, "ui")
    if src_folder == dep_folder or dep_folder in UI_USES.get(src_folder, []):
        return None
    return f"{rel}: ui/{src_folder} must not include {dep}"


def gridcontrol_fault(rel: str, dep: str):
    src_part, dep_part = folder_in(rel, "gridcontrol"), folder_in(dep, "gridcontrol")
    if dep_part not in GRIDCONTROL_PARTS:
        return f"{rel}: {dep} is not in a part of gridcontrol"
    if GRIDCONTROL_PARTS.index(dep_part) > GRIDCONTROL_PARTS.index(src_part):
        return f"{rel}: gridcontrol/{src_part} must not include {dep} (a part above it)"
    return None


def file_faults(rel: str, text: str):
    faults = []
    for dep in ANY.findall(text):
        if dep.startswith("../") or "/../" in dep:
            faults.append(f'{rel}: include "{dep}" climbs with ../; name the path from the top of the tree')
        elif LOWER_QT.match(dep):
            faults.append(f"{rel}: include <{dep}> by its Qt class name instead")
    src = layer_of(rel)
    if src is None or src in ("tests", "tools"):
        return faults
    if src == "gridcontrol" and folder_in(rel, "gridcontrol") not in GRIDCONTROL_PARTS:
        faults.append(f"{rel}: a file of gridcontrol belongs in one of its parts")
        return faults
    if src in NO_QT and QT.search(text):
        faults.append(f"{rel}: {src} must not use Qt")
    for dep in LOCAL.findall(text):
        dep_layer = layer_of(dep)
        if dep_layer is None:
            continue
        fault = layer_fault(rel, src, dep, dep_layer)
        if fault is None and src == dep_layer == "ui":
            fault = ui_fault(rel, dep)
        if fault is None and src == dep_layer == "gridcontrol":
            fault = gridcontrol_fault(rel, dep)
        if fault:
            faults.append(fault)
    return faults


def sources(root: pathlib.Path):
    for file in sorted(root.rglob("*")):
        parts = file.relative_to(root).parts
        if file.suffix not in (".h", ".cpp") or not file.is_file():
            continue
        if parts[0].startswith("build") or SKIPPED_DIRS.intersection(parts):
            continue
        yield file.relative_to(root).as_posix(), file


def check(root: pathlib.Path):
    faults = []
    for rel, file in sources(root):
        faults += file_faults(rel, file.read_text(encoding="utf-8", errors="replace"))
    return faults


def main() -> int:
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    faults = check(root)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
