#!/usr/bin/python3
"""The page's WebAssembly build against the native build of the same code:
every sample script and every script of the test fixtures is run by both,
from a folder holding the samples' object files, and their drawing logs
(every line drawn, every clear and picture, every script line read, how the
run ended) must be the same; and both stop a run that draws without end
once its log passes what the page keeps.

logs_test.py --native TOOL --wasm TOOL.js --examples DIR --scripts DIR...
Exit 77 (skipped) when the tools have not been built.
"""
import argparse
import glob
import os
import shutil
import subprocess
import sys
import tempfile

SKIPPED = 77
# The most log a run keeps (16 Mi words), and what a run may draw past it
# before it is stopped: the interpreter asks to stop every thousand or so
# characters, here a few hundred paints of a cube.
KEPT_LOG_WORDS = 16 << 20
LIMIT_SLACK_WORDS = 1 << 16


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--native", required=True)
    parser.add_argument("--wasm", required=True)
    parser.add_argument("--examples", required=True)
    parser.add_argument("--scripts", nargs="+", required=True)
    arguments = parser.parse_args()
    node = shutil.which("node") or shutil.which("nodejs")
    if not (os.path.exists(arguments.native) and os.path.exists(arguments.wasm) and node):
        print("skipped: the page's log tools have not been built; run scripts/web --build-only")
        return SKIPPED
    scripts = []
    for folder in arguments.scripts:
        scripts += sorted(glob.glob(os.path.join(folder, "**", "*.m3d"), recursive=True))
    passed = failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        for name in os.listdir(arguments.examples):
            if name.lower().endswith((".3d2", ".3ds")):
                shutil.copy(os.path.join(arguments.examples, name), scratch)
        for script in scripts:
            shutil.copy(script, os.path.join(scratch, "script.m3d"))
            native = subprocess.run([os.path.abspath(arguments.native), "script.m3d"], cwd=scratch,
                                    capture_output=True, timeout=120)
            wasm = subprocess.run([node, os.path.abspath(arguments.wasm), "script.m3d"], cwd=scratch,
                                  capture_output=True, timeout=120)
            label = os.path.relpath(script)
            if native.returncode == 0 and wasm.returncode == 0 and native.stdout == wasm.stdout:
                passed += 1
                lines = native.stdout.count(b"\n")
                print(f"ok {label} ({lines} log lines)")
            else:
                failed += 1
                print(f"FAILED {label}: native exit {native.returncode}, wasm exit {wasm.returncode}")
                native_lines = native.stdout.decode(errors="replace").splitlines()
                wasm_lines = wasm.stdout.decode(errors="replace").splitlines()
                for number, (a, b) in enumerate(zip(native_lines, wasm_lines), 1):
                    if a != b:
                        print(f"  first difference in log line {number}: native {a!r}, wasm {b!r}")
                        break
                print("  " + wasm.stderr.decode(errors="replace")[-400:])
        # A run that draws without end is stopped once its log passes what
        # the page keeps, not long after, in both builds.
        with open(os.path.join(scratch, "endless.m3d"), "w") as file:
            file.write("E1 lcube\n>30000\n>30000\nW P\n<\n<\n")
        for label, command in (("native", [os.path.abspath(arguments.native)]),
                               ("wasm", [node, os.path.abspath(arguments.wasm)])):
            run = subprocess.run(command + ["endless.m3d", "--speed"], cwd=scratch, capture_output=True, text=True,
                                 timeout=120)
            words = int(run.stdout.split(", ")[-1].split()[0]) if run.returncode == 0 else -1
            if KEPT_LOG_WORDS < words <= KEPT_LOG_WORDS + LIMIT_SLACK_WORDS:
                passed += 1
                print(f"ok the endless run stops at the log's limit ({label}: {words} words)")
            else:
                failed += 1
                print(f"FAILED the endless run ({label}): {run.stdout.strip()!r} {run.stderr[-400:]!r}")
    print(f"{passed} passed, {failed} failed")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
