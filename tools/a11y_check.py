#!/usr/bin/env python3
"""a11y_check: what a screen reader reads of the module, read through the desktop's accessibility bus
(AT-SPI), the way Orca and the Linux desktop's test tools read it.

It starts a virtual X server (Xvfb) and a private D-Bus session with the AT-SPI bus, then
  1. runs the order viewer on an order it writes itself, finds the order grid as a table, reads three cells,
     a column header, and the current cell after cursor keys typed on the keyboard;
  2. runs the reference host on the sample order, reads the explanation text of the full-tax window, finds
     the "Übernehmen" button by its name, presses it through its action and checks that the exchange area
     came back written (ACTION = WRITE).

usage: a11y_check.py [--build DIR] [--dump] [--source DIR]
  --build DIR   the build tree with orderview, calchost and Vorlux.so (default: ./build)
  --source DIR  the source tree with examples/sample_order.txt (default: beside this script)
  --dump        also print the accessible tree of both windows

Exit code 0 when every check passed, 1 when one failed, 77 when Xvfb, dbus-run-session, the AT-SPI bus
or the Python bindings (Debian: xvfb dbus at-spi2-core python3-pyatspi) are missing.
"""
import argparse
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
HERE = os.path.dirname(os.path.abspath(__file__))
INNER = "A11Y_CHECK_INNER"


# ---- outside: the X server and the session bus ----------------------------------------------------

def python_with_pyatspi():
    """This interpreter when it has the bindings, else the system's (a virtual environment or pyenv
    interpreter does not see Debian's packages)."""
    if importlib.util.find_spec("pyatspi"):
        return sys.executable
    system = "/usr/bin/python3"
    if os.path.exists(system) and subprocess.call([system, "-c", "import pyatspi"], stdout=subprocess.DEVNULL,
                                                  stderr=subprocess.DEVNULL) == 0:
        return system
    return None


def missing_requirements():
    missing = [p for p, ok in (("xvfb", shutil.which("Xvfb")), ("dbus", shutil.which("dbus-run-session")),
                               ("at-spi2-core", os.path.exists("/usr/libexec/at-spi-bus-launcher")),
                               ("python3-pyatspi", python_with_pyatspi())) if not ok]
    return missing


def start_xvfb():
    read_fd, write_fd = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-nolisten",
                             "tcp"], pass_fds=(write_fd,), stderr=subprocess.DEVNULL)
    os.close(write_fd)
    with os.fdopen(read_fd) as f:
        display = f.readline().strip()
    if not display:
        xvfb.kill()
        raise RuntimeError("Xvfb did not start")
    return xvfb, ":" + display


def outside(argv):
    missing = missing_requirements()
    if missing:
        print("a11y_check: skipped, missing Debian packages: " + " ".join(missing))
        return SKIP
    xvfb, display = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=display, **{INNER: "1"})
        env.pop("QT_QPA_PLATFORM", None)
        env.pop("WAYLAND_DISPLAY", None)
        return subprocess.call(["dbus-run-session", "--", python_with_pyatspi(), os.path.abspath(__file__)] + argv,
                               env=env)
    finally:
        xvfb.terminate()
        xvfb.wait()


# ---- inside: the bus, the programs, the checks ---------------------------------------------------

class Checks:
    def __init__(self):
        self.failed = 0

    def equal(self, what, got, want):
        ok = got == want
        print(("  ok    " if ok else "  FAIL  ") + f"{what}: {got!r}" + ("" if ok else f" (expected {want!r})"))
        self.failed += 0 if ok else 1
        return ok

    def true(self, what, value, detail=""):
        print(("  ok    " if value else "  FAIL  ") + what + (f": {detail}" if detail else ""))
        self.failed += 0 if value else 1
        return value


def enable_accessibility():
    """Tells the session that assistive technology is listening, as the desktop's settings do when a
    screen reader is turned on: Qt programs started afterwards put their tree on the bus."""
    subprocess.run(["busctl", "--user", "set-property", "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Status",
                    "IsEnabled", "b", "true"], check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def pump(seconds):
    from gi.repository import GLib
    ctx = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while ctx.iteration(False):
            pass
        time.sleep(0.02)


def find_app(pyatspi, name, timeout=90):
    end = time.time() + timeout
    while time.time() < end:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name and app.childCount > 0:
                return app
        pump(0.3)
    return None


def find(node, match, depth=0):
    if node is None or depth > 40:
        return None
    if match(node):
        return node
    if node.getRole() == ROLE_TABLE:  # the cells are read through the table, never walked
        return None
    for i in range(node.childCount):
        found = find(node.getChildAtIndex(i), match, depth + 1)
        if found is not None:
            return found
    return None


def wait_for(root, match, timeout=20):
    end = time.time() + timeout
    while time.time() < end:
        found = find(root, match)
        if found is not None:
            return found
        pump(0.3)
    return None


def describe(node):
    role = node.getRoleName()
    parts = [role]
    if node.name:
        parts.append(repr(node.name[:70]))
    if node.description:
        parts.append("description=" + repr(node.description[:50]))
    try:
        action = node.queryAction()
        keys = [action.getKeyBinding(i) for i in range(action.nActions) if action.getKeyBinding(i)]
        if keys:
            parts.append("keys=" + ",".join(keys))
    except NotImplementedError:
        pass
    try:
        value = node.queryText().getText(0, -1)
        if value and value != node.name:
            parts.append("text=" + repr(value[:40]))
    except NotImplementedError:
        pass
    return " ".join(parts)


def dump(node, indent=0, out=None):
    out = out if out is not None else []
    if node is None or indent > 30:
        return out
    out.append("  " * indent + describe(node))
    if node.getRole() == ROLE_TABLE:
        try:
            table = node.queryTable()
            out.append("  " * (indent + 1) + f"[table {table.nRows} rows x {table.nColumns} columns; headers: " +
                       ", ".join(repr(table.getColumnDescription(c)) for c in range(min(table.nColumns, 8))) +
                       (", ..." if table.nColumns > 8 else "") + "]")
        except NotImplementedError:
            out.append("  " * (indent + 1) + "[no table interface]")
        return out
    for i in range(node.childCount):
        dump(node.getChildAtIndex(i), indent + 1, out)
    return out


ORDER_COLUMNS = ["TColumn-1", "Pos.", "Stueck", "Einheit", "Bezeichnung1", "Bezeichnung2", "BestellNummer",
                 "Seriennummer", "Artikelnummer", "Einzelbetrag", "Steuer", "SummeBetrag", "intern", "ID_Artikel",
                 "benutzer", "Rabatt"]


def order_line(pos, qty, unit, text, price, second=""):
    return ["", pos, qty, unit, text, "", "", "", "A-" + pos, price, "19", "", "", pos, "", ""], second


ORDER_ROWS = [
    order_line("1", "2", "Stk", "Schraube M8", "1,25", "verzinkt"),
    order_line("2", "10", "m", "Kabel NYM", "0,80"),
    order_line("3", "1", "Stk", "Abzweigdose", "3,10"),
]


def order_payload():
    def q(t):
        return '"' + t.replace('"', '""') + '"'
    lines = [q("@@DATADEF START@@")] + [q(c) for c in ORDER_COLUMNS] + [q("SecondField"), q("@@DATADEF END@@")]
    lines.append(",".join(q(c) for c in ORDER_COLUMNS) + "," + q("SecondField") + ",")
    for cells, second in ORDER_ROWS:
        lines.append(",".join(q(c) for c in cells) + "," + q(second) + ",")
    return ("\r\n".join(lines) + "\r\n").encode("cp1252")


def press_keys(pyatspi, names):
    from gi.repository import Atspi
    for name in names:
        keysym = {"Down": 0xff54, "Up": 0xff52, "Right": 0xff53, "Left": 0xff51}[name]
        Atspi.generate_keyboard_event(keysym, None, Atspi.KeySynthType.SYM)
        pump(0.3)


def check_order_grid(pyatspi, build, checks, dumps):
    print("order viewer: the order grid as a table")
    with tempfile.TemporaryDirectory() as tmp:
        data = os.path.join(tmp, "order.dat")
        with open(data, "wb") as f:
            f.write(order_payload())
        # The first program on a fresh bus may come up while the registry is still being started and then
        # never appears on it; a second start of the viewer registers like any later program.
        for attempt in range(2):
            proc = subprocess.Popen([os.path.join(build, "orderview"), data], stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE)
            app = find_app(pyatspi, "orderview", timeout=45)
            if app is not None or attempt == 1:
                break
            proc.kill()
            proc.wait()
        try:
            if not checks.true("the order viewer is on the bus", app is not None):
                return
            table_node = wait_for(app, lambda n: n.getRole() == ROLE_TABLE)
            if not checks.true("a table is found", table_node is not None):
                dumps.append(("order viewer", dump(app)))
                return
            table = table_node.queryTable()
            checks.equal("rows", table.nRows, len(ORDER_ROWS))
            headers = [table.getColumnDescription(c) for c in range(table.nColumns)]
            print("        column headers: " + ", ".join(repr(h) for h in headers))
            col = {h: c for c, h in reversed(list(enumerate(headers)))}
            if not checks.true("the captions name the columns", all(h in col for h in ("Stück", "Bezeichnung1", "Preis")),
                               ", ".join(headers)):
                return
            checks.equal("row 1, Bezeichnung1", table.getAccessibleAt(0, col["Bezeichnung1"]).name, "Schraube M8")
            checks.equal("row 2, Stück", table.getAccessibleAt(1, col["Stück"]).name, "10")
            checks.equal("row 3, Preis (as shown, with the currency)", table.getAccessibleAt(2, col["Preis"]).name,
                         "3,10 €")
            checks.equal("row 1's second line", table.getAccessibleAt(0, col["Bezeichnung1"]).description, "verzinkt")
            header = table.getColumnHeader(col["Preis"])
            checks.equal("the column header of Preis", header.name if header is not None else None, "Preis")
            checks.equal("its role", header.getRole() if header is not None else None,
                         pyatspi.ROLE_TABLE_COLUMN_HEADER)

            focused = []

            def on_focus(event):
                if event.detail1 == 1 and event.source.getRole() == ROLE_TABLE_CELL:
                    focused.append(event.source)

            pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused")
            try:
                press_keys(pyatspi, ["Down", "Down", "Right"])
                pump(1.0)
            finally:
                pyatspi.Registry.deregisterEventListener(on_focus, "object:state-changed:focused")
            if checks.true("focus events for cells after the cursor keys", len(focused) > 0,
                           f"{len(focused)} events"):
                index = focused[-1].getIndexInParent()
                row, column = table.getRowAtIndex(index), table.getColumnAtIndex(index)
                shown = focused[-1].name
                want = table.getAccessibleAt(row, column).name
                checks.equal("the focused cell (row, column) after Down, Down, Right", (row, column), (2, 1))
                checks.equal("the focused cell's text", shown, want)
                header = table.getColumnHeader(column)
                print(f"        a reader says: {header.name if header else ''}, row {row + 1}: {shown!r}")
            dumps.append(("order viewer", dump(app)))
        finally:
            proc.terminate()
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                proc.kill()


def check_function_window(pyatspi, build, source, checks, dumps):
    print("reference host: the full-tax window")
    sample = os.path.join(source, "examples", "sample_order.txt")
    proc = subprocess.Popen([os.path.join(build, "calchost"), sample], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True)
    try:
        app = find_app(pyatspi, "calchost")
        if not checks.true("the reference host is on the bus", app is not None):
            return
        button = wait_for(app, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name == "Übernehmen")
        label = wait_for(app, lambda n: n.getRole() in (pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC)
                         and len(n.name) > 40)
        dumps.append(("full-tax window", dump(app)))
        checks.true("the explanation text is read", label is not None,
                    repr(label.name[:80]) + "..." if label is not None else "")
        if label is not None:
            checks.true("the explanation has no markup", "<" not in label.name)
        if not checks.true('a button named "Übernehmen"', button is not None):
            return
        action = button.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        keys = [action.getKeyBinding(i) for i in range(action.nActions)]
        checks.true("its shortcut is F3", any("F3" in k for k in keys), repr(keys))
        press = names.index("press") if "press" in names else 0
        action.doAction(press)
        out, err = proc.communicate(timeout=60)
        checks.equal("the host's exit code", proc.returncode, 0)
        checks.true("the area came back written", 'ACTION = "WRITE"' in out,
                    next((l.strip() for l in out.splitlines() if "ACTION" in l), "no ACTION row"))
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def inside(args):
    enable_accessibility()
    os.environ["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    os.environ.pop("QT_ACCESSIBILITY", None)
    import pyatspi
    global ROLE_TABLE, ROLE_TABLE_CELL
    ROLE_TABLE, ROLE_TABLE_CELL = pyatspi.ROLE_TABLE, pyatspi.ROLE_TABLE_CELL
    checks, dumps = Checks(), []
    check_order_grid(pyatspi, args.build, checks, dumps)
    check_function_window(pyatspi, args.build, args.source, checks, dumps)
    if args.dump:
        for title, lines in dumps:
            print(f"\naccessible tree of the {title}:")
            print("\n".join(lines))
    print(f"\na11y_check: {'all checks passed' if checks.failed == 0 else f'{checks.failed} checks failed'}")
    return 0 if checks.failed == 0 else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--source", default=os.path.dirname(HERE))
    parser.add_argument("--dump", action="store_true")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    if os.environ.get(INNER) != "1":
        return outside(sys.argv[1:])
    return inside(args)


if __name__ == "__main__":
    sys.exit(main())
