#!/usr/bin/python3
"""How fast the page is: the time from loading the page to its first picture
in headless Chromium (with the steps on the way), and the script
interpreter's speed in WebAssembly (in Node.js, and in the page's worker)
against the native build, as a ratio. Each figure is the best (speeds) or
the median (times) of several tries, as other work on the machine skews
single ones.

page_bench.py BUILD_WEB_DIR EXAMPLES_DIR   (after scripts/web --build-only)
"""
import functools
import http.server
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading

# A script whose loops read their lines again and again and paint little:
# the interpreter's own speed, in script lines read a second.
BUSY_SCRIPT = "E1 lcube\n>4000\n>100\nV1=V1+1\nrY 1\nmX 0.1\n<\n<\nW P\n"
TRIES = 7
# The page's marks on the way to the first picture, in the order they come.
MARKS = ("orvex-module", "orvex-worker-ready", "orvex-first-log", "orvex-first-picture")


def lines_per_second(command, folder):
    best = 0.0
    for _ in range(TRIES):
        output = subprocess.run(command, cwd=folder, capture_output=True, text=True, check=True).stdout
        best = max(best, float(re.search(r"(\d+) lines a second", output).group(1)))
    return best


def page_figures(site, folder):
    sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "web"))
    import page_test

    handler = functools.partial(page_test.QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    browser = page_test.start_browser(os.path.join(folder, "profile"), 1280, 800)
    try:
        steps = {mark: [] for mark in MARKS}
        for _ in range(TRIES):
            browser.get(f"http://127.0.0.1:{server.server_address[1]}/index.html")
            page_test.wait_for(lambda: browser.execute_script(
                "return typeof page !== 'undefined' && page.firstPictureAt"), "the first picture")
            marks = browser.execute_script(
                "return Object.fromEntries(performance.getEntriesByType('mark').map((m) => [m.name, m.startTime]))")
            for mark in MARKS:
                if mark in marks:
                    steps[mark].append(marks[mark])
        speeds = []
        for _ in range(3):
            browser.execute_script("document.getElementById('script').value = arguments[0];"
                                   "document.getElementById('speed').value = '0'; player.speed = 0; runScript()",
                                   BUSY_SCRIPT)
            page_test.wait_for(lambda: browser.execute_script("return page.run.done"), "the busy run", 120)
            result = browser.execute_script("return page.run.result")
            speeds.append(result["linesRead"] / (result["ms"] / 1000))
        return {mark: statistics.median(times) for mark, times in steps.items() if times}, max(speeds)
    finally:
        browser.quit()
        server.shutdown()


def main():
    build, examples = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        for name in os.listdir(examples):
            if name.lower().endswith((".3d2", ".3ds")):
                shutil.copy(os.path.join(examples, name), folder)
        with open(os.path.join(folder, "busy.m3d"), "w") as file:
            file.write(BUSY_SCRIPT)
        native = lines_per_second([os.path.join(os.path.abspath(build), "native", "orvex-web-log"), "busy.m3d",
                                   "--speed"], folder)
        node = lines_per_second(["node", os.path.join(os.path.abspath(build), "orvex-web-log.js"), "busy.m3d",
                                 "--speed"], folder)
        steps, in_page = page_figures(os.path.join(build, "site"), folder)
    first_picture = steps.get("orvex-first-picture", float("nan"))
    print(f"first picture after load: {first_picture:.0f} ms (goal: 300 ms); on the way (medians, ms): " +
          ", ".join(f"{mark[6:]} {time:.0f}" for mark, time in steps.items()))
    print(f"script lines a second: native {native:,.0f}, WebAssembly in Node.js {node:,.0f}, in the page {in_page:,.0f}")
    print(f"WebAssembly / native: {node / native:.2f} in Node.js, {in_page / native:.2f} in the page (goal: 0.5)")


if __name__ == "__main__":
    main()
