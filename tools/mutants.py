#!/usr/bin/env python3
"""One-line mutants of the files where a wrong result reaches the host or the screen.

Each mutant changes one line of one source file by one rule (a relational, arithmetic or logical operator
swapped, an integer constant moved by one, true and false exchanged, a statement line deleted, a condition
negated). For each mutant the tool writes the file, builds only the test programs that cover that file in a
build directory of its own, runs them with a time limit, and puts the file back. A mutant is killed when a
test fails (or hangs); it survives when all pass; one that does not compile is stillborn and not counted.

    tools/mutants.py                 every mutant, in a fixed shuffled order (partial runs stay fair samples)
    tools/mutants.py --sample        a fixed sample of ten mutants
    tools/mutants.py --limit 50      the first 50 of the shuffled order
    tools/mutants.py --minutes 30    as many as fit in 30 minutes
    tools/mutants.py --list          print the mutants without building anything
    tools/mutants.py --only numbers  only the groups whose name contains the word

The source file is always put back, also on Ctrl+C or a termination signal; a copy of the original is kept
in the build directory while a mutant is in place, and a later run puts it back first if the tool was
killed without a chance to clean up.
"""

import argparse
import glob
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Groups of files, each file with the test programs that cover it. Paths are globs, so that files moved
# into subfolders are still found.
GROUPS = [
    ("numbers", {
        "numbers/number_format.cpp": ["numbers_tests", "grid_tests"],
        "numbers/number_classify.cpp": ["numbers_tests"],
        "numbers/number_settings.cpp": ["numbers_tests", "grid_tests"],
    }),
    ("grid amounts and stream", {
        "grid/line_amounts.cpp": ["grid_tests", "plugin_function1_tests"],
        "grid/grid_stream.cpp": ["grid_tests"],
    }),
    ("gridcontrol key routing", {
        "gridcontrol/**/grid_keys.cpp": ["gridcontrol_key_tests", "gridcontrol_tests"],
        "gridcontrol/**/custom_grid_keys.cpp": ["gridcontrol_key_tests", "gridcontrol_tests"],
    }),
    ("painters", {
        "grid/grid_painter.cpp": ["grid_tests", "grid_paint_tests", "render_tests"],
        "grid/data_grid_paint.cpp": ["grid_paint_tests", "render_tests"],
        "ui/buttons/flat_button_painter.cpp": ["ui_flat_button_test"],
    }),
    ("plugin start and write-back", {
        "plugin/calc_basis.cpp": ["plugin_frame_tests", "plugin_function1_tests"],
        "plugin/function1.cpp": ["plugin_function1_tests"],
    }),
]

SAMPLE_SIZE = 10
SHUFFLE_SEED = 20261213  # any fixed number: every run takes the mutants in the same order

# ---- mutation rules ---------------------------------------------------------------------------------------

SWAPS = [
    ("relational", [("==", "!="), ("!=", "=="), ("<=", "<"), (">=", ">"), ("<", "<="), (">", ">=")]),
    ("arithmetic", [("+", "-"), ("-", "+"), ("*", "/"), ("/", "*"), ("+=", "-="), ("-=", "+=")]),
    ("logical", [("&&", "||"), ("||", "&&")]),
]


def masked(line):
    """The line with the insides of string and character literals and any // comment blanked out, so that
    rules only see code; positions stay the same."""
    out, i, n = [], 0, len(line)
    while i < n:
        c = line[i]
        if c == "/" and line.startswith("//", i):
            out.append(" " * (n - i))
            break
        if c in "\"'":
            j = i + 1
            while j < n and line[j] != c:
                j += 2 if line[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
            continue
        out.append(c)
        i += 1
    return "".join(out)[:n]


def skippable(code):
    s = code.strip()
    return (not s or s.startswith("#") or s.startswith("*") or s.startswith("/*") or s.startswith("static_assert")
            or s.startswith("namespace") or s.startswith("}  // namespace") or s.startswith("using ")
            or s.startswith("template"))


def matching_paren(code, start):
    depth = 0
    for i in range(start, len(code)):
        if code[i] == "(":
            depth += 1
        elif code[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return -1


def line_mutants(line, code, prev_code):
    """(rule, mutated line) for every one-site mutation of one line."""
    result = []
    for rule, pairs in SWAPS:
        for old, new in pairs:
            for m in re.finditer(r"(?<= )" + re.escape(old) + r"(?= )", code):
                result.append((f"{rule} {old} -> {new}", line[:m.start()] + new + line[m.end():]))
    for m in re.finditer(r"(?<![\w.])(\d+)(?![\w.'])", code):
        value = int(m.group(1))
        for moved in ([value + 1, value - 1] if value > 0 else [value + 1]):
            result.append((f"constant {value} -> {moved}", line[:m.start()] + str(moved) + line[m.end():]))
    for m in re.finditer(r"\b(true|false)\b", code):
        other = "false" if m.group(1) == "true" else "true"
        result.append((f"boolean {m.group(1)} -> {other}", line[:m.start()] + other + line[m.end():]))
    m = re.search(r"\b(if|while) \(", code)
    if m:
        open_at = m.end() - 1
        close_at = matching_paren(code, open_at)
        if close_at > 0:
            cond = line[open_at + 1:close_at]
            result.append(("negate condition", line[:open_at + 1] + "!(" + cond + ")" + line[close_at:]))
    s = code.strip()
    prev = prev_code.strip()
    if (s.endswith(";") and "{" not in s and "}" not in s and (not prev or prev[-1] in ";{}")
            and not re.match(r"(const |constexpr |static |auto |int |bool |std::|unsigned |QString |gui::\w+ \w+)", s)
            and not s.startswith("case ") and not s.startswith("default")):
        result.append(("delete statement", ""))
    return result


def file_mutants(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        lines = f.read().split("\n")
    result, prev_code, in_block_comment = [], "", False
    for number, line in enumerate(lines, 1):
        code = masked(line)
        if in_block_comment:
            if "*/" in code:
                in_block_comment = False
            continue
        if code.strip().startswith("/*") and "*/" not in code:
            in_block_comment = True
            continue
        if skippable(code):
            continue
        for rule, mutated in line_mutants(line, code, prev_code):
            result.append({"file": path, "line": number, "rule": rule, "original": line, "mutated": mutated})
        if code.strip():
            prev_code = code
    return result


def resolve(pattern):
    found = sorted(os.path.relpath(p, ROOT) for p in glob.glob(os.path.join(ROOT, pattern), recursive=True))
    if not found and "**/" in pattern:
        found = sorted(os.path.relpath(p, ROOT)
                       for p in glob.glob(os.path.join(ROOT, pattern.replace("**/", "")), recursive=True))
    return found


def all_mutants(only):
    mutants = []
    for group, files in GROUPS:
        if only and not any(word in group for word in only):
            continue
        for pattern, tests in files.items():
            for path in resolve(pattern):
                for m in file_mutants(path):
                    m["group"], m["tests"] = group, tests
                    mutants.append(m)
    random.Random(SHUFFLE_SEED).shuffle(mutants)
    return mutants


# ---- putting the file back, whatever happens --------------------------------------------------------------

class Interrupted(Exception):
    pass


def on_signal(signum, _frame):
    raise Interrupted(f"signal {signum}")


class Mutation:
    """Writes one mutant into its file for the life of a `with` block; the original is restored on leaving,
    and a copy of it waits in the build directory in case this process is killed outright."""

    def __init__(self, build_dir, mutant):
        self.path = os.path.join(ROOT, mutant["file"])
        self.mutant = mutant
        self.backup_dir = os.path.join(build_dir, "mutant-backup")
        self.backup = os.path.join(self.backup_dir, mutant["file"].replace("/", "__"))
        self.pending = os.path.join(self.backup_dir, "pending.json")

    def __enter__(self):
        with open(self.path, "rb") as f:
            self.original = f.read()
        lines = self.original.decode("utf-8").split("\n")
        if lines[self.mutant["line"] - 1] != self.mutant["original"]:
            raise RuntimeError(f"{self.mutant['file']}:{self.mutant['line']} changed since the mutants were made")
        lines[self.mutant["line"] - 1] = self.mutant["mutated"]
        os.makedirs(self.backup_dir, exist_ok=True)
        with open(self.backup, "wb") as f:
            f.write(self.original)
        with open(self.pending, "w") as f:
            json.dump({"file": self.path, "backup": self.backup}, f)
        with open(self.path, "wb") as f:
            f.write("\n".join(lines).encode("utf-8"))
        return self

    def __exit__(self, *exc):
        # Signals are held off while the original goes back.
        old = {s: signal.signal(s, signal.SIG_IGN) for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)}
        try:
            with open(self.path, "wb") as f:
                f.write(self.original)
            os.remove(self.pending)
            os.remove(self.backup)
        finally:
            for s, h in old.items():
                signal.signal(s, h)
        return False


def restore_leftover(build_dir):
    pending = os.path.join(build_dir, "mutant-backup", "pending.json")
    if not os.path.exists(pending):
        return
    with open(pending) as f:
        info = json.load(f)
    shutil.copyfile(info["backup"], info["file"])
    os.remove(info["backup"])
    os.remove(pending)
    print(f"put back {os.path.relpath(info['file'], ROOT)} from an earlier run that was stopped", flush=True)


# ---- building and testing -----------------------------------------------------------------------------------

def configure(build_dir):
    if os.path.exists(os.path.join(build_dir, "build.ninja")):
        return
    cmd = ["cmake", "-S", ROOT, "-B", build_dir, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
           "-DVORLUX_BENCH=OFF"]
    if shutil.which("ccache"):
        cmd += ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache", "-DCMAKE_C_COMPILER_LAUNCHER=ccache"]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL)


def build(build_dir, targets, timeout):
    try:
        r = subprocess.run(["nice", "cmake", "--build", build_dir, "--target", *targets],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout)
        return r.returncode == 0, r.stdout.decode(errors="replace")
    except subprocess.TimeoutExpired:
        return False, "build timed out"


def test_program(build_dir, name):
    found = glob.glob(os.path.join(build_dir, "tests", "**", name), recursive=True)
    found = [p for p in found if os.path.isfile(p) and os.access(p, os.X_OK)]
    if not found:
        raise RuntimeError(f"test program {name} not found in {build_dir}")
    return found[0]


def run_tests(build_dir, tests, timeout):
    """None when every test program passes, else the name of the first that failed or hung."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    for name in tests:
        program = test_program(build_dir, name)
        try:
            r = subprocess.run([program, "--gtest_brief=1"], cwd=os.path.dirname(program), env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=timeout)
            if r.returncode != 0:
                return name
        except subprocess.TimeoutExpired:
            return name + " (timed out)"
    return None


def describe(m):
    return f"{m['file']}:{m['line']} {m['rule']}: {m['original'].strip()}  ->  {m['mutated'].strip() or '(deleted)'}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sample", action="store_true", help=f"a fixed sample of {SAMPLE_SIZE} mutants")
    parser.add_argument("--limit", type=int, default=0, help="at most this many mutants")
    parser.add_argument("--minutes", type=float, default=0, help="stop starting new mutants after this time")
    parser.add_argument("--only", action="append", default=[], help="only groups whose name contains this")
    parser.add_argument("--list", action="store_true", help="print the mutants and stop")
    parser.add_argument("--build-dir", default=os.path.join(ROOT, "build-mutants"))
    parser.add_argument("--test-timeout", type=int, default=300)
    parser.add_argument("--build-timeout", type=int, default=1800)
    args = parser.parse_args()

    build_dir = os.path.abspath(args.build_dir)
    for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(s, on_signal)
    restore_leftover(build_dir)

    mutants = all_mutants(args.only)
    if args.sample:
        mutants = mutants[:SAMPLE_SIZE]
    elif args.limit:
        mutants = mutants[:args.limit]
    if args.list:
        for m in mutants:
            print(f"[{m['group']}] {describe(m)}")
        print(f"{len(mutants)} mutants")
        return 0

    configure(build_dir)
    needed = sorted({t for m in mutants for t in m["tests"]})
    print(f"building and running the unmutated tests: {' '.join(needed)}", flush=True)
    ok, log = build(build_dir, needed, args.build_timeout)
    if not ok:
        print(log[-4000:])
        print("the unmutated build fails; no mutants run")
        return 2
    failing = run_tests(build_dir, needed, args.test_timeout)
    if failing:
        print(f"{failing} fails without any mutant; no mutants run")
        return 2

    started = time.monotonic()
    results = {}  # group -> [killed, survived, stillborn]
    survivors = []
    ran = 0
    try:
        for m in mutants:
            if args.minutes and time.monotonic() - started > args.minutes * 60:
                print(f"time is up after {ran} mutants", flush=True)
                break
            with Mutation(build_dir, m):
                built, _ = build(build_dir, m["tests"], args.build_timeout)
                failed = run_tests(build_dir, m["tests"], args.test_timeout) if built else None
            counts = results.setdefault(m["group"], [0, 0, 0])
            ran += 1
            if not built:
                counts[2] += 1
                verdict = "stillborn"
            elif failed:
                counts[0] += 1
                verdict = f"killed by {failed}"
            else:
                counts[1] += 1
                verdict = "SURVIVED"
                survivors.append(m)
            print(f"{ran}/{len(mutants)} {verdict}: {describe(m)}", flush=True)
    except Interrupted as e:
        print(f"stopped by {e}; the file is back as it was", flush=True)
    finally:
        # The mutated objects are stale now: the next build of these targets compiles the originals again.
        pass

    print()
    print("survivors:")
    for m in survivors:
        print(f"  [{m['group']}] {describe(m)}")
    print()
    print(f"{'group':32} killed  survived  stillborn  share killed")
    total_k = total_s = 0
    for group, _ in GROUPS:
        if group not in results:
            continue
        k, s, b = results[group]
        total_k, total_s = total_k + k, total_s + s
        share = f"{100.0 * k / (k + s):.0f} %" if k + s else "-"
        print(f"{group:32} {k:6}  {s:8}  {b:9}  {share:>12}")
    if total_k + total_s:
        print(f"{'all':32} {total_k:6}  {total_s:8}  {'':9}  {100.0 * total_k / (total_k + total_s):>10.0f} %")
    print(f"{ran} of {len(mutants)} mutants run")
    return 0


if __name__ == "__main__":
    sys.exit(main())
