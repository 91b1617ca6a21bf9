#!/usr/bin/python3
"""How fast the page is: the time from loading the page to its first picture
in headless Chromium, on a first visit and on a visit again (with the steps
on the way), and the script interpreter's speed in WebAssembly (in Node.js,
and in the page's worker) against the native build, as a ratio, for a script
that reads and one that paints. Each figure is the best (speeds) or the
median (times) of several tries, as other work on the machine skews single
ones; the load average is printed with them.

page_bench.py BUILD_WEB_DIR OBJECTS_DIR   (after scripts/web --build-only;
OBJECTS_DIR holds the samples' compiled objects, BUILD_WEB_DIR/objects)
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

# The speeds, in script lines read a second, of a script whose loops read
# their lines again and again and paint little (the interpreter's own speed),
# and of one that paints at every other line (the drawing log's making and
# its way to the page as well), each long enough that the WebAssembly code's
# warming up counts little.
SCRIPTS = {
    "reading": "E1 lcube\n>4000\n>1000\nV1=V1+1\nrY 1\nmX 0.1\n<\n<\nW P\n",
    # Half the drawing log a run may make.
    "painting": "E1 lcube\n>500\n>100\nW P\nB P\nrY 1\n<\n<\nW P\n",
}
TRIES = 7
# The page's marks on the way to the first picture, in the order they come,
# and the browser's own step before them (fetched: the module's code has
# arrived).
MARKS = ("fetched", "orvex-compiled", "orvex-module", "orvex-first-log", "orvex-first-picture", "orvex-first-frame",
         "orvex-worker-ready")
STEPS_SCRIPT = """
    const steps = Object.fromEntries(performance.getEntriesByType('mark').map((m) => [m.name, m.startTime]));
    const code = performance.getEntriesByType('resource').find((r) => r.name.endsWith('/orvex.wasm'));
    if (code) steps.fetched = code.responseEnd;
    return steps;"""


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
        # A first visit, with nothing in the browser's cache, and a visit
        # again, when the browser has the files and the compiled code.
        # Taken in turns, so that a change in the machine's load falls on both.
        visits = {visit: {mark: [] for mark in MARKS} for visit in ("first visit", "again")}
        for _ in range(TRIES):
            for visit, cached in (("first visit", False), ("again", True)):
                browser.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": not cached})
                steps = visits[visit]
                browser.get("about:blank")
                browser.get(f"http://127.0.0.1:{server.server_address[1]}/index.html")
                page_test.wait_for(lambda: browser.execute_script(
                    "return typeof page !== 'undefined' && page.workerReady && performance.getEntriesByName("
                    "'orvex-first-frame').length"), "the first picture")
                marks = browser.execute_script(STEPS_SCRIPT)
                for mark in MARKS:
                    if mark in marks:
                        steps[mark].append(marks[mark])
        speeds = {}
        for name, script in SCRIPTS.items():
            best = 0.0
            for _ in range(TRIES):
                browser.execute_script("document.getElementById('script').value = arguments[0];"
                                       "document.getElementById('speed').value = '0'; player.speed = 0; runScript()",
                                       script)
                page_test.wait_for(lambda: browser.execute_script("return page.run.done"), "the timed run", 120)
                result = browser.execute_script("return page.run.result")
                best = max(best, result["linesRead"] / (result["ms"] / 1000))
            speeds[name] = best
        return {visit: {mark.removeprefix("orvex-"): statistics.median(times) for mark, times in steps.items() if times}
                for visit, steps in visits.items()}, speeds
    finally:
        browser.quit()
        server.shutdown()


def main():
    build, examples = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as folder:
        for name in os.listdir(examples):
            if name.lower().endswith((".3d2", ".3ds")):
                shutil.copy(os.path.join(examples, name), folder)
        native, node = {}, {}
        for name, script in SCRIPTS.items():
            with open(os.path.join(folder, name + ".m3d"), "w") as file:
                file.write(script)
            native[name] = lines_per_second([os.path.join(os.path.abspath(build), "native", "orvex-web-log"),
                                             name + ".m3d", "--speed"], folder)
            node[name] = lines_per_second(["node", os.path.join(os.path.abspath(build), "orvex-web-log.js"),
                                           name + ".m3d", "--speed"], folder)
        visits, in_page = page_figures(os.path.join(build, "site"), folder)
    print(f"load average: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
    for visit, steps in visits.items():
        first_picture = steps.get("first-picture", float("nan"))
        print(f"first picture after load, {visit}: {first_picture:.0f} ms (goal: 300 ms); on the way (medians, ms): " +
              ", ".join(f"{mark} {time:.0f}" for mark, time in steps.items()))
    for name in SCRIPTS:
        print(f"script lines a second, {name}: native {native[name]:,.0f}, WebAssembly in Node.js {node[name]:,.0f}, "
              f"in the page {in_page[name]:,.0f}; WebAssembly / native: {node[name] / native[name]:.2f} in Node.js, "
              f"{in_page[name] / native[name]:.2f} in the page (goal: 0.5)")


if __name__ == "__main__":
    main()
