#!/usr/bin/python3
"""The page's WebAssembly build against the native build of the same code:
every sample script and every script of the test fixtures is run by both,
from a folder holding the samples' object files, and their drawing logs
(every line drawn, every clear and picture, every script line read, how the
run ended) must be the same.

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
    print(f"{passed} passed, {failed} failed")
    return 1 if failed or not passed else 0


if __name__ == "__main__":
    sys.exit(main())
