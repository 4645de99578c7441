"""The game's page in headless Chromium (software WebGL 2): a first launch
shows the level caption's glyphs and the wall's colours, a finger on the
steering area digs and earns money, the reloaded page shows the menu's play
button and its caption, the save survives reloads and a new browser, sound
starts on the first touch, a hidden page pauses the game, the browser's
back gesture opens the exit dialog, and a scenario script of the desktop
suite passes in the page as well.

    python3 tests/web/browser_test.py [SITE]    (default: build-web/site)

Screenshots go to $DRILLHEAD_SCREENSHOTS when set.
"""

import json
import os
import shutil
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SITE = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-web", "site"))
HEIGHT = 1280  # the page is 720 x 1280 CSS pixels at one pixel each: reference pixels
BOOT_SECONDS = 90  # a loaded two-core machine compiles the module slowly


def served_folder():
    """The site with the scenario scripts beside it."""
    folder = tempfile.mkdtemp(prefix="drillhead-site-")
    for name in os.listdir(SITE):
        os.symlink(os.path.join(SITE, name), os.path.join(folder, name))
    for source in (os.path.join(ROOT, "tests", "web"), os.path.join(ROOT, "tests", "scenarios")):
        for name in os.listdir(source):
            if name.endswith(".scn"):
                os.symlink(os.path.join(source, name), os.path.join(folder, name))
    return folder


def json_lines(browser):
    lines = []
    for _, text in browser.console:
        if text.startswith("{"):
            try:
                lines.append(json.loads(text))
            except ValueError:
                pass
    return lines


def to_page(x, y):
    """Reference pixels (bottom-left origin) to CSS pixels (top-left)."""
    return x, HEIGHT - y


def share(image, rect, near, step=1):
    """The share of pixels in a reference rectangle for which near(rgb) holds,
    looking at every `step`-th pixel of every `step`-th row."""
    left, top = to_page(rect[0], rect[3])
    right, bottom = to_page(rect[2], rect[1])
    hits = total = 0
    for y in range(int(top), int(bottom), step):
        for x in range(int(left), int(right), step):
            total += 1
            hits += near(image.pixel(x, y))
    return hits / total if total else 0.0


def near(pixel, expected, tolerance):
    return all(abs(p - e) <= tolerance for p, e in zip(pixel, expected))


def same_hue(pixel, expected):
    """A shade of the expected colour, as the lit wall draws it."""
    energy = sum(c * c for c in expected)
    if energy < 1:
        return sum(c * c for c in pixel) < 60 * 60
    k = sum(p * e for p, e in zip(pixel, expected)) / energy
    return 0.6 < k < 1.4 and max(abs(p - e * k) for p, e in zip(pixel, expected)) < 40


def picture_colours(path):
    """The distinct opaque, clearly coloured colours of a level picture,
    coarsely quantised. Whites and greys are left out: their shades match
    the pale sky."""
    with open(path, "rb") as f:
        picture = devtools.Image.from_png(f.read())
    colours = set()
    for y in range(0, picture.height, 10):
        row = picture.rows[y]
        for x in range(0, picture.width, 10):
            i = x * picture.channels
            if picture.channels == 4 and row[i + 3] < 128:
                continue
            rgb = row[i:i + 3]
            if max(rgb) - min(rgb) >= 48:
                colours.add(tuple(c // 8 * 8 + 4 for c in rgb))
    return colours


class BrowserTest(unittest.TestCase):
    def setUp(self):
        self.folder = served_folder()
        self.session = devtools.Session(self.folder)
        self.shots = os.environ.get("DRILLHEAD_SCREENSHOTS") or tempfile.mkdtemp()

    def tearDown(self):
        self.session.close()
        shutil.rmtree(self.folder, ignore_errors=True)
        if not os.environ.get("DRILLHEAD_SCREENSHOTS"):
            shutil.rmtree(self.shots, ignore_errors=True)

    @property
    def browser(self):
        return self.session.browser

    def open(self, script):
        """Loads the page with a scenario script and waits for its end."""
        self.browser.navigate(self.session.server.url(f"index.html?seed=1&script={script}"))
        return self.finished()

    def finished(self):
        line = self.browser.wait_for_console(
            lambda text: "Frame script finished" in text or "the game stopped" in text,
            BOOT_SECONDS)
        self.assertIsNotNone(line, "the page never finished its script:\n" + self.log())
        return int(line.rsplit(" ", 1)[-1]) if "exit code" in line else -1

    def log(self):
        return "\n".join(f"  {level}: {text}" for level, text in self.browser.console[-40:])

    def stored(self):
        self.assertEqual(self.open("menu.scn"), 0, self.log())
        stores = [line for line in json_lines(self.browser) if "First" in line]
        self.assertTrue(stores, "no store dump:\n" + self.log())
        return stores[-1]

    def steer(self, centre, directions, seconds_each):
        """Holds a finger on the steering area and drags it each way in turn."""
        x, y = to_page(*centre)
        self.browser.touch("touchStart", x, y)
        for dx, dy in directions:
            self.browser.touch("touchMove", x + 90 * dx, y - 90 * dy)
            self.browser.pump(seconds_each)
        self.browser.touch("touchEnd", x, y)

    def test_a_first_launch_is_played_by_touch_and_its_money_survives_reloads(self):
        self.assertEqual(self.open("first_frames.scn"), 0, self.log())
        layout = {line["path"]: line for line in json_lines(self.browser) if "rect" in line}
        caption, steering = layout["GameCanvas/Game/Level"], layout["GameCanvas/Game/JoyArea"]
        contexts = "Module.audioContexts.map(c => c.state)"
        self.assertEqual(self.browser.evaluate(contexts), ["suspended"],
                         "the browser holds the sound back until a gesture")

        first = self.browser.screenshot(os.path.join(self.shots, "web_first_launch.png"))
        ink = [255 * c for c in caption["colour"][:3]]
        white = share(first, caption["rect"], lambda p: near(p, ink, 40))
        self.assertGreater(white, 0.02, "the level caption's glyphs")
        self.assertLess(white, 0.6, "glyphs, not a filled block")
        palette = picture_colours(os.path.join(ROOT, "assets", "levels", "level_01.png"))
        wall = share(first, [0, 0, 720, 1280], lambda p: any(same_hue(p, c) for c in palette), 4)
        self.assertGreater(wall, 0.03, "the level picture's colours on the wall")

        # The publishing SDK's privacy screen takes every touch until it closes.
        self.assertIsNotNone(self.browser.wait_for_console(
            lambda text: "privacy screen was closed" in text, 30), self.log())
        centre = ((steering["rect"][0] + steering["rect"][2]) / 2,
                  (steering["rect"][1] + steering["rect"][3]) / 2)
        self.steer(centre, [(0.6, 0.8), (0.8, 0.2), (-0.3, -0.9), (0.8, 0.5), (0, -1)], 3.0)
        # A drag is no gesture to the browser; a tap is.
        self.browser.tap(*to_page(*centre))
        self.browser.pump(0.5)
        self.assertEqual(self.browser.evaluate(contexts), ["running"], "sound after a tap")
        # The camera follows the head, so the wall's share of the screen
        # moves with the path more than with the few blocks broken: the
        # money below shows the dig.
        self.browser.screenshot(os.path.join(self.shots, "web_dug.png"))
        self.browser.pump(3.0)  # the store commits within a second, then IndexedDB

        returning = self.stored()
        money, runs = returning.get("Money", 0), returning.get("StartTimeCount", 0)
        self.assertGreater(money, 0, "digging earned money, kept across the reload")
        layout = {line["path"]: line for line in json_lines(self.browser) if "rect" in line}
        button, caption = layout["GameCanvas/Menu/Play"], layout["GameCanvas/Menu/Play/Caption"]
        menu = self.browser.screenshot(os.path.join(self.shots, "web_menu.png"))
        fill = [255 * c for c in button["colour"][:3]]
        self.assertGreater(share(menu, button["rect"], lambda p: near(p, fill, 40)), 0.3,
                           "the returning player's menu shows the play button")
        ink = [255 * c for c in caption["colour"][:3]]
        glyphs = share(menu, caption["rect"], lambda p: near(p, ink, 40))
        self.assertGreater(glyphs, 0.02, "the play button's caption")
        self.assertLess(glyphs, 0.6, "glyphs, not a filled block")

        # A finger on the play button starts the next run.
        rect = button["rect"]
        self.browser.tap(*to_page((rect[0] + rect[2]) / 2, (rect[1] + rect[3]) / 2))
        self.browser.pump(3.0)
        stored = self.stored()
        self.assertEqual(stored.get("StartTimeCount"), runs + 1, "the tap started a run")
        self.assertEqual(stored.get("Money"), money, "a second reload keeps the money")
        self.session.restart_browser()
        self.assertEqual(self.stored().get("Money"), money, "and so does a new browser")

    def test_a_hidden_page_pauses_the_game_and_commits(self):
        self.assertEqual(self.open("first_frames.scn"), 0, self.log())
        self.browser.evaluate("""
            Object.defineProperty(document, 'hidden', {value: true, configurable: true});
            document.dispatchEvent(new Event('visibilitychange'));""")
        self.assertIsNotNone(self.browser.wait_for_console(lambda t: "game paused" in t, 10),
                             self.log())
        self.browser.evaluate("""
            Object.defineProperty(document, 'hidden', {value: false, configurable: true});
            document.dispatchEvent(new Event('visibilitychange'));""")
        self.assertIsNotNone(self.browser.wait_for_console(lambda t: "game resumed" in t, 10),
                             self.log())

    def test_the_back_gesture_asks_whether_to_quit(self):
        self.assertEqual(self.open("first_frames.scn"), 0, self.log())
        self.assertIsNotNone(self.browser.wait_for_console(
            lambda text: "privacy screen was closed" in text, 30), self.log())
        # The channel's exit dialog: a white box across the middle of the screen.
        box = [100, 620, 620, 800]  # reference pixels, inside the box, above its buttons
        white = lambda p: near(p, (255, 255, 255), 20)  # noqa: E731
        self.assertLess(share(self.browser.screenshot(), box, white, 4), 0.3, "no dialog yet")
        self.browser.evaluate("history.back()")
        self.browser.pump(2.0)
        shot = self.browser.screenshot(os.path.join(self.shots, "web_back.png"))
        self.assertGreater(share(shot, box, white, 4), 0.8, "the exit dialog:\n" + self.log())

    def test_a_scenario_of_the_desktop_suite_passes_in_the_page(self):
        self.assertEqual(self.open("fresh_profile_boots.scn"), 0, self.log())


if __name__ == "__main__":
    result = unittest.main(argv=[sys.argv[0]], exit=False, verbosity=2).result
    failed = len(result.failures) + len(result.errors)
    print(f"browser: {result.testsRun - failed} passed, {failed} failed")
    sys.exit(1 if failed or not result.wasSuccessful() else 0)
