#!/usr/bin/python3
"""The playground page in a real browser: headless Chromium loads it from a
local server, plays every sample and compares the screen and the recording
with orn's of the same script, marks an error where it is, restores a shared
link, compiles an object source dropped on it, writes the programs ork
writes, and stays answering when given too much, garbage, or work that does
not end.

page_test.py --site DIR --orn ORN --ork ORK --examples DIR [--group NAME] [--screenshots DIR]
Exit 77 (skipped) when the page has not been built or no browser is there.
"""
import argparse
import base64
import functools
import http.server
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zlib

SKIPPED = 77
# The checks in groups that CTest runs side by side, each in a browser of its own.
GROUPS = {
    "plays": ("test_opens_with_a_sample_playing", "test_plays_every_sample_as_orn_does"),
    "editor": ("test_marks_the_first_error_at_its_line_and_column", "test_restores_a_shared_link",
               "test_refuses_text_beyond_what_it_takes", "test_a_link_that_unpacks_too_far_is_refused"),
    "objects": ("test_compiles_an_object_source_added_to_the_page", "test_a_file_too_large_is_not_read",
                "test_garbage_gets_a_message_and_the_page_goes_on", "test_downloads_the_programs_ork_writes"),
    "stops": ("test_a_script_that_never_ends_is_stopped", "test_a_compile_that_takes_too_long_is_stopped",
              "test_changing_the_script_stops_a_run_still_going", "test_a_run_that_paints_slowly_is_played_as_it_goes"),
}


def parse_arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True)
    parser.add_argument("--orn", required=True)
    parser.add_argument("--ork", required=True)
    parser.add_argument("--examples", required=True)
    parser.add_argument("--screenshots")
    parser.add_argument("--group", choices=sorted(GROUPS), help="run one group of checks (all when left out)")
    parser.add_argument("--only", help="run the checks whose names hold this text")
    return parser.parse_args()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def serve(site):
    handler = functools.partial(QuietHandler, directory=site)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_browser(profile, width, height):
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service

    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium")
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-dev-shm-usage", f"--user-data-dir={profile}", f"--window-size={width},{height}"):
        options.add_argument(flag)
    options.add_experimental_option("prefs", {"download.default_directory": os.path.join(profile, "downloads")})
    return webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)


def wait_for(condition, what, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.05)
    raise AssertionError(f"timed out waiting for {what}")


class PageChecks:
    def __init__(self, browser, url, arguments, scratch):
        self.browser = browser
        self.url = url
        self.arguments = arguments
        self.scratch = scratch

    def js(self, script, *args):
        return self.browser.execute_script(script, *args)

    def open_page(self, url=None):
        # From the page itself, a link that differs only in its fragment would not load the page again.
        self.browser.get("about:blank")
        self.browser.get(url or self.url)
        wait_for(lambda: self.js("return typeof page !== 'undefined' && page.workerReady && page.run !== null"),
                 "the page to start")

    def wait_for_end(self):
        wait_for(lambda: self.js("return player.ended && page.run.done"), "the run to end", 60)

    def set_script(self, text):
        """Replaces the editor's text as typing would, and waits for the run."""
        area = self.browser.find_element("id", "script")
        self.js("arguments[0].value = ''; arguments[0].dispatchEvent(new Event('input'))", area)
        area.send_keys(text)
        wait_for(lambda: self.js("return page.run.text === arguments[0]", text), "the run of the typed script")

    def orn_picture(self, script):
        picture = os.path.join(self.scratch, "orn.png")
        environment = dict(os.environ, ORVEX_SCREEN=f"png:{picture}", ORVEX_SPEED="0")
        subprocess.run([os.path.abspath(self.arguments.orn), script], cwd=self.arguments.examples, env=environment,
                       check=True, stdout=subprocess.DEVNULL, timeout=60)
        with open(picture, "rb") as file:
            return base64.b64encode(file.read()).decode()

    def test_opens_with_a_sample_playing(self):
        self.open_page()
        wait_for(lambda: self.js("return player.frames > 2"), "pictures on the screen")
        assert self.js("return document.getElementById('samples').value") == "demo.m3d"
        assert self.js("return player.playing")
        # The run it opens with, made when the page was built, is the one the
        # page makes now, and ends on orn's picture.
        opening = self.js("return [page.run.result, page.run.pieces.reduce((n, p) => n + p.length, 0)]")
        self.js("player.toEnd()")
        assert self.screen_differences(self.orn_picture("demo.m3d"))[2] == 0, "the opening run ends elsewhere than orn"
        self.choose_sample("demo.m3d", speed="0")
        again = self.js("return [page.run.result, page.run.pieces.reduce((n, p) => n + p.length, 0)]")
        counts = ("end", "scriptLines", "linesRead", "paints")
        assert [opening[0][k] for k in counts] == [again[0][k] for k in counts] and opening[1] == again[1], \
            (opening, again)

    def choose_sample(self, name, speed=None):
        """Picks a sample from the list, as a user does, and waits for its run to end."""
        if speed is not None:
            self.js("const s = document.getElementById('speed'); s.value = arguments[0];"
                    "s.dispatchEvent(new Event('change'))", speed)
        previous = self.js("return page.run.id")
        self.js("const s = document.getElementById('samples'); s.value = arguments[0];"
                "s.dispatchEvent(new Event('change'))", name)
        wait_for(lambda: self.js("return page.run.id !== arguments[0]", previous), f"the run of {name}")
        self.wait_for_end()

    def screen_differences(self, png):
        """How the screen differs from a PNG: (width, height, pixels differing, pixels lit in the PNG)."""
        differences = self.browser.execute_async_script("""
            const [png, done] = arguments;
            const image = new Image();
            image.onload = () => {
              const other = document.createElement('canvas');
              other.width = image.width; other.height = image.height;
              const context = other.getContext('2d');
              context.drawImage(image, 0, 0);
              const want = context.getImageData(0, 0, 640, 480).data;
              const have = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
              let differing = 0, lit = 0;
              for (let i = 0; i < want.length; i += 4) {
                if (want[i] !== have[i] || want[i + 1] !== have[i + 1] || want[i + 2] !== have[i + 2]) ++differing;
                if (want[i] || want[i + 1] || want[i + 2]) ++lit;
              }
              done([image.width, image.height, differing, lit]);
            };
            image.onerror = () => done(null);
            image.src = 'data:image/png;base64,' + png;
        """, png)
        assert differences is not None, "orn's picture could not be read"
        return differences

    def download(self, button, name, folder):
        """Clicks a download button and waits for the whole file."""
        os.makedirs(folder, exist_ok=True)
        self.browser.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": folder})
        self.browser.find_element("id", button).click()
        path = os.path.join(folder, name)
        wait_for(lambda: os.path.exists(path) and not os.path.exists(path + ".crdownload") and os.path.getsize(path),
                 f"the download of {name}")
        return path

    def orn_gif(self, script):
        expected = os.path.join(self.scratch, "orn.gif")
        environment = dict(os.environ, ORVEX_SCREEN=f"gif:{expected}", ORVEX_SPEED="1")
        subprocess.run([os.path.abspath(self.arguments.orn), script], cwd=self.arguments.examples, env=environment,
                       check=True, stdout=subprocess.DEVNULL, timeout=60)
        return expected

    def test_plays_every_sample_as_orn_does(self):
        # Every sample, complex objects and runs longer than one piece of the
        # log included: the page's final picture is orn's, and its recording
        # has the frames, delays and rectangles gif: writes.
        samples = sorted(name for name in os.listdir(self.arguments.examples) if name.endswith(".m3d"))
        assert "demo.m3d" in samples and "spin.m3d" in samples, samples
        self.open_page()
        listed = self.js("return [...document.getElementById('samples').options].map((o) => o.value)")
        assert sorted(listed) == samples, (listed, samples)
        for name in samples:
            self.choose_sample(name, speed="0")
            result = self.js("return page.run.result")
            assert result["end"] == "completed", (name, result)
            width, height, differing, lit = self.screen_differences(self.orn_picture(name))
            assert (width, height) == (640, 480), (name, width, height)
            assert lit > 200, f"{name}: orn's picture is nearly black ({lit} lit pixels)"
            assert differing == 0, f"{name}: {differing} pixels differ from orn's picture"
            page_frames = gif_frames(self.download("download-gif", "orvex.gif",
                                                   os.path.join(self.scratch, "downloads", name)))
            # orn's recording counts the time the script took between pictures,
            # which a busy machine stretches: it is made again when it differs.
            for _ in range(3):
                orn_frames = gif_frames(self.orn_gif(name))
                if orn_frames == page_frames:
                    break
            assert len(orn_frames) > 3, (name, orn_frames)
            assert [d for d, _ in page_frames] == [d for d, _ in orn_frames], \
                (name, len(page_frames), len(orn_frames), page_frames[:8], orn_frames[:8])
            assert [r for _, r in page_frames] == [r for _, r in orn_frames], f"{name}: the frames' rectangles differ"

    def test_marks_the_first_error_at_its_line_and_column(self):
        self.open_page()
        self.set_script("E1 lcube\nWP\n>3 rY10 rQ5 <\nP\n")
        marker = wait_for(lambda: self.browser.find_elements("css selector", ".gutter .error-marker"),
                          "the error marker")
        assert marker[0].get_attribute("data-line") == "3", marker[0].get_attribute("data-line")
        message = self.browser.find_element("id", "message").text
        assert message.startswith("Line 3, column 10:"), message
        assert "Bad Axis found - Q" in message, message
        column = self.browser.find_elements("css selector", ".highlight .error-column")
        assert column and column[0].text == "Q", [c.text for c in column]

    def test_restores_a_shared_link(self):
        self.open_page()
        script = "E1 lpyr\n>5 #12 P rY 7 <\n"
        self.set_script(script)
        self.browser.find_element("id", "copy-link").click()
        link = wait_for(lambda: "#s=" in self.browser.current_url and self.browser.current_url, "the link")
        self.open_page(link)
        restored = self.js("return document.getElementById('script').value")
        assert restored == script, repr(restored)
        self.wait_for_end()
        result = self.js("return page.run.result")
        assert result["end"] == "completed", result

    def test_compiles_an_object_source_added_to_the_page(self):
        self.open_page()
        source = os.path.join(self.scratch, "wedge.3dd")
        with open(source, "w") as file:
            file.write("SIMPLEOBJECT WEDGE POINT 1 0 0 0 POINT 2 100 0 0 POINT 3 0 100 0 "
                       "LINE 1 2 LINE 2 3 LINE 3 1\n")
        self.browser.find_element("id", "object-files").send_keys(source)
        report = wait_for(lambda: "Objects made" in self.browser.find_element("id", "compile-report").text
                          and self.browser.find_element("id", "compile-report").text, "the compiler's report")
        assert "WEDGE.3d2" in report, report
        assert "WEDGE.3d2" in self.browser.find_element("id", "object-list").text
        self.set_script("E1 lwedge\nW P\n")
        self.wait_for_end()
        assert self.js("return page.run.result.end") == "completed", self.js("return page.run.result")

    def insert_text(self, text):
        """Types text into the editor as an input method or a paste does: one insertion."""
        self.browser.find_element("id", "script").click()
        self.js("const area = document.getElementById('script'); area.setSelectionRange(area.value.length, area.value.length)")
        self.browser.execute_cdp_cmd("Input.insertText", {"text": text})

    def assert_answers(self):
        """The page still runs what is typed: a small script plays to its end."""
        self.set_script("E1 lcube\nW P\n")
        self.wait_for_end()
        result = self.js("return page.run.result")
        assert result["end"] == "completed", result

    def test_refuses_text_beyond_what_it_takes(self):
        self.open_page()
        before = self.js("return document.getElementById('script').value")
        self.insert_text("E1 lcube W P\n" * (10 * 1024 * 1024 // 13))  # 10 MB pasted
        message = wait_for(lambda: "not inserted" in self.browser.find_element("id", "message").text
                           and self.browser.find_element("id", "message").text, "the refusal")
        assert "characters" in message, message
        assert self.js("return document.getElementById('script').value") == before
        self.assert_answers()

    def test_garbage_gets_a_message_and_the_page_goes_on(self):
        # Bytes of every value typed as a script (the editor keeps its text),
        # as an object file and as an object source.
        self.open_page()
        garbage = bytes(random.Random(30).randrange(256) for _ in range(3000))
        text = garbage.decode("latin-1").replace("\0", "")
        self.set_script(text[:200])
        self.wait_for_end()
        result = self.js("return page.run.result")
        message = self.browser.find_element("id", "message").text
        assert result["end"] in ("error", "completed"), result
        assert message, "no message for the garbage script"
        if result["end"] == "error":
            assert "Line" in message or "line" in message, message
        folder = os.path.join(self.scratch, "garbage")
        os.makedirs(folder, exist_ok=True)
        for name in ("noise.3d2", "noise.3dd"):
            with open(os.path.join(folder, name), "wb") as file:
                file.write(garbage)
            self.browser.find_element("id", "object-files").send_keys(os.path.join(folder, name))
        report = wait_for(lambda: "noise.3dd" in self.browser.find_element("id", "compile-report").text
                          and self.browser.find_element("id", "compile-report").text, "the compiler's report")
        assert "exit code 0" not in report and "Objects made" not in report, report
        self.set_script("E1 lnoise\nW P\n")
        self.wait_for_end()
        result = self.js("return page.run.result")
        assert result["end"] == "error" and "noise" in result["error"]["message"], result
        assert "Line 1, column 5" in self.browser.find_element("id", "message").text
        self.assert_answers()

    def test_a_link_that_unpacks_too_far_is_refused(self):
        packer = zlib.compressobj(9, zlib.DEFLATED, -15)
        bomb = packer.compress(b"E1 lcube W P\n" * (1024 * 1024)) + packer.flush()  # 13 MB unpacked
        fragment = base64.urlsafe_b64encode(bomb).decode().rstrip("=")
        self.open_page(self.url + "#s=" + fragment)
        message = self.browser.find_element("id", "message").text
        assert "longer than" in message and "a sample is shown instead" in message, message
        assert self.js("return document.getElementById('samples').value") == "demo.m3d"
        self.assert_answers()

    def test_a_file_too_large_is_not_read(self):
        self.open_page()
        huge = os.path.join(self.scratch, "huge.3dd")
        with open(huge, "wb") as file:
            file.truncate(200 * 1024 * 1024)  # 200 MB, and no disk taken
        self.browser.find_element("id", "object-files").send_keys(huge)
        message = wait_for(lambda: "huge.3dd" in self.browser.find_element("id", "message").text
                           and self.browser.find_element("id", "message").text, "the refusal")
        assert "larger than 16 MB" in message, message
        assert "huge" not in self.browser.find_element("id", "object-list").text.lower()
        self.assert_answers()

    def test_a_compile_that_takes_too_long_is_stopped(self):
        # Thousands of objects in one source keep the compiler busy for minutes.
        self.open_page()
        self.js("page.limits.compileTimeout = 1500")
        source = os.path.join(self.scratch, "many.3dd")
        with open(source, "w") as file:
            for n in range(4000):
                file.write(f"SIMPLEOBJECT M{n} POINT 1 0 0 0 POINT 2 {n % 90} 5 0 LINE 1 2\n")
        self.browser.find_element("id", "object-files").send_keys(source)
        message = wait_for(lambda: "many.3dd" in self.browser.find_element("id", "message").text
                           and self.browser.find_element("id", "message").text, "the compile to be stopped")
        assert "took longer than 1.5 seconds" in message and "nothing was added" in message, message
        assert "M3999" not in self.browser.find_element("id", "object-list").text
        self.assert_answers()

    def test_changing_the_script_stops_a_run_still_going(self):
        self.open_page()
        self.set_script(">30000 >30000 V1=V1+1 < <\n")
        wait_for(lambda: self.js("return page.job && page.job.kind === 'run' && page.job.id === page.run.id"),
                 "the endless run to start")
        self.js("window.endlessWorker = page.worker")
        self.assert_answers()
        assert self.js("return page.worker !== window.endlessWorker"), "the endless run's worker was kept"

    def test_downloads_the_programs_ork_writes(self):
        # Both flavours of the demo's program, as ork writes them from the
        # same script (the heading's date left out), with ork's notes shown.
        self.open_page()
        folder = os.path.join(self.scratch, "programs")
        written = os.path.join(self.scratch, "ork")
        os.makedirs(written, exist_ok=True)
        with open(os.path.join(written, "script.m3d"), "w", newline="") as file:
            file.write(self.js("return document.getElementById('script').value"))
        for button, name, options in (("download-dos", "OrProg.pas", []), ("download-win", "OrProgW.pas", ["/W+"])):
            downloaded = self.download(button, name, folder)
            subprocess.run([os.path.abspath(self.arguments.ork), "script.m3d", name, *options], cwd=written,
                           check=True, capture_output=True, timeout=60)
            undated = [program_lines(downloaded), program_lines(os.path.join(written, name))]
            assert undated[0] == undated[1], f"{name} differs from ork's"
            assert len(undated[0]) > 50, undated[0][:5]
        message = self.browser.find_element("id", "message").text
        assert "a loop runs its body n times in the program" in message, message

    def test_a_script_that_never_ends_is_stopped(self):
        self.open_page()
        self.set_script(">30000 >30000 V1=V1+1 < <\n")
        wait_for(lambda: self.js("return page.run.done"), "the endless run to be stopped", 60)
        message = self.browser.find_element("id", "message").text
        assert "stopped" in message, message
        # The page still answers: another script runs at once.
        self.set_script("E1 lcube\nW P\n")
        self.wait_for_end()
        result = self.js("return page.run.result")
        assert result["end"] == "completed", result

    def test_a_run_that_paints_slowly_is_played_as_it_goes(self):
        # One picture, then a loop that runs until the page stops it: the
        # picture is on the screen long before the run ends.
        self.open_page()
        self.set_script("E1 lcube\nW P\n>30000 >30000 V1=V1+1 < <\n")
        wait_for(lambda: self.js("return page.run.pieces.length > 0 || page.run.done"), "the run's first piece", 20)
        assert not self.js("return page.run.done"), "the picture came only with the end of the run"
        wait_for(lambda: self.js("return player.frames > 1"), "the picture on the screen", 5)


def program_lines(path):
    """A program's lines without the heading's line of the day it was written."""
    with open(path, "rb") as file:
        return [line for line in file.read().split(b"\r\n") if not line.startswith(b"(* Generated on the ")]


def gif_frames(path):
    """The (delay, rectangle) of each frame of a GIF file."""
    with open(path, "rb") as file:
        data = file.read()
    assert data[:6] == b"GIF89a", data[:6]
    at = 13 + (3 << ((data[10] & 7) + 1) if data[10] & 0x80 else 0)
    frames, delay = [], None
    while at < len(data) and data[at] != 0x3B:
        if data[at] == 0x21:
            label = data[at + 1]
            at += 2
            if label == 0xF9:
                delay = data[at + 2] | data[at + 3] << 8
            while data[at]:
                at += data[at] + 1
            at += 1
        elif data[at] == 0x2C:
            rectangle = tuple(data[at + i] | data[at + i + 1] << 8 for i in (1, 3, 5, 7))
            flags = data[at + 9]
            at += 10 + (3 << ((flags & 7) + 1) if flags & 0x80 else 0) + 1
            while data[at]:
                at += data[at] + 1
            at += 1
            frames.append((delay, rectangle))
        else:
            raise AssertionError(f"unexpected GIF block {data[at]:#x} at {at}")
    return frames


def main():
    arguments = parse_arguments()
    if not os.path.exists(os.path.join(arguments.site, "index.html")):
        print(f"skipped: the page has not been built ({arguments.site}); run scripts/web --build-only")
        return SKIPPED
    if not (shutil.which("chromium") and shutil.which("chromedriver")):
        print("skipped: chromium and chromedriver are not installed")
        return SKIPPED
    try:
        import selenium  # noqa: F401
    except ImportError:
        print("skipped: python3-selenium is not installed")
        return SKIPPED
    server = serve(arguments.site)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    passed = failed = 0
    with tempfile.TemporaryDirectory() as scratch:
        browser = start_browser(os.path.join(scratch, "profile"), 1280, 800)
        try:
            checks = PageChecks(browser, url, arguments, scratch)
            names = sorted(name for name in dir(checks) if name.startswith("test_"))
            grouped = sorted(name for group in GROUPS.values() for name in group)
            if grouped != names:
                print(f"FAILED: the groups do not hold every check once: {sorted(set(names) ^ set(grouped))}")
                return 1
            if arguments.group:
                names = [name for name in names if name in GROUPS[arguments.group]]
            if arguments.only:
                names = [name for name in names if arguments.only in name]
            for name in names:
                started = time.monotonic()
                try:
                    getattr(checks, name)()
                    passed += 1
                    print(f"ok {name} ({time.monotonic() - started:.1f} s)")
                except Exception as error:  # a failed check is reported, the others still run
                    failed += 1
                    print(f"FAILED {name}: {error!r}")
                    logs = browser.get_log("browser") if hasattr(browser, "get_log") else []
                    for entry in logs[-5:]:
                        print("  browser:", entry.get("message"))
            if arguments.screenshots:
                take_screenshots(checks, arguments.screenshots)
        finally:
            browser.quit()
            server.shutdown()
    print(f"{passed} passed, {failed} failed")
    return 1 if failed else 0


def take_screenshots(checks, folder):
    os.makedirs(folder, exist_ok=True)
    browser = checks.browser
    browser.set_window_size(1280, 800)
    checks.open_page()
    time.sleep(1.5)
    browser.save_screenshot(os.path.join(folder, "wide-playing.png"))
    checks.set_script("E1 lcube\nWP\n>3 rY10 rQ5 <\nP\n")
    wait_for(lambda: browser.find_elements("css selector", ".gutter .error-marker"), "the error marker")
    browser.save_screenshot(os.path.join(folder, "wide-error.png"))
    browser.set_window_size(390, 844)
    checks.open_page()
    time.sleep(1.5)
    browser.save_screenshot(os.path.join(folder, "narrow-playing.png"))


if __name__ == "__main__":
    sys.exit(main())
