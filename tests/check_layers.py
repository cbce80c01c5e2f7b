#!/usr/bin/env python3
"""Fails when a source file includes a header from a layer above its own.

The layers, from the bottom: platform/core, platform/gui, numbers, ui, gridcontrol, grid, plugin. numbers
(number texts, no Qt) needs platform/core only. register/ may use
platform/core only. Inside ui/, each folder may use only the folders listed for it.
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
ORDER = ["platform/core", "platform/gui", "numbers", "ui", "gridcontrol", "grid", "plugin"]
ALLOWED_EXTRA = {"register": ["platform/core"]}
UI_USES = {"markup": [], "buttons": [], "cursors": [], "messagebox": ["markup", "buttons"],
           "richtext": ["buttons"]}
QT = re.compile(r"#\s*include\s*<Q")
LOCAL = re.compile(r'#\s*include\s*"([^"]+)"')


def layer_of(path: str):
    for name in ["platform/core", "numbers", "platform/gui", "ui", "gridcontrol", "grid", "plugin", "register"]:
        if path == name or path.startswith(name + "/"):
            return name
    return None


def allowed(src_layer: str, dep_layer: str) -> bool:
    if src_layer in ALLOWED_EXTRA:
        return dep_layer in ALLOWED_EXTRA[src_layer] or dep_layer == src_layer
    return ORDER.index(dep_layer) <= ORDER.index(src_layer)


def check_ui(rel: str, dep: str):
    src_folder = rel.split("/")[1]
    dep_folder = dep.split("/")[1]
    if src_folder != dep_folder and dep_folder not in UI_USES.get(src_folder, []):
        return f"{rel}: ui/{src_folder} must not include {dep}"
    return None


def main() -> int:
    faults = []
    for file in sorted(ROOT.rglob("*")):
        if file.suffix not in (".h", ".cpp") or "build" in file.relative_to(ROOT).parts[0]:
            continue
        rel = file.relative_to(ROOT).as_posix()
        src = layer_of(rel)
        if src is None:
            continue
        text = file.read_text(encoding="utf-8", errors="replace")
        if src in ("platform/core", "numbers", "register") and QT.search(text):
            faults.append(f"{rel}: {src} must not use Qt")
        for dep in LOCAL.findall(text):
            dep_layer = layer_of(dep)
            if dep_layer is None:
                continue
            if not allowed(src, dep_layer):
                faults.append(f"{rel}: {src} must not include {dep}")
            elif src == "ui" and dep_layer == "ui":
                fault = check_ui(rel, dep)
                if fault:
                    faults.append(fault)
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
