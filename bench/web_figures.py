"""The browser build's figures beside the desktop window's, on this machine:

    python3 bench/web_figures.py [--runs N] [--plays full-wall,boosted-dig]
                                 [--site DIR] [--binary FILE] [--play-seconds S]

- download: each file of build-web/site as served and compressed (gzip -9);
- start-up: page load (navigation start) to the first interactive frame in
  headless Chromium, a first visit (empty browser cache and profile: the
  first launch's run) and returning visits (reloads: the menu), against the
  native window's cold start on a returning profile;
- frame time: the game's measured plays (--measure-frames, app/frame_meter.h)
  in the page, on SwiftShader's WebGL 2, and in the native window under Xvfb
  on Mesa's llvmpipe, each frame timed until its drawing is finished.

Each repetition runs the page and the window one after the other, so both
see the same load. Prints medians over the runs and the page / window
ratios; asserts nothing (the machine's load moves every figure); each
play's figures are also printed as they come. Needs build-web/site
(tools/build-web.sh) and build/bin/drillhead (tools/build.sh); --site and
--binary take copies of them, which a rebuild meanwhile leaves alone.
"""

import argparse
import gzip
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
try:
    import devtools  # noqa: E402
except ImportError:
    # The DevTools client needs Debian's python3-websocket, which only
    # Debian's python3 sees, whatever python3 comes first on PATH.
    if sys.executable != "/usr/bin/python3" and os.path.exists("/usr/bin/python3"):
        os.execv("/usr/bin/python3", ["/usr/bin/python3", *sys.argv])
    raise

SITE = os.path.join(ROOT, "build-web", "site")
BINARY = os.path.join(ROOT, "build", "bin", "drillhead")
INTERACTIVE = re.compile(r"^interactive after ([0-9.]+) ms")
FRAMES = re.compile(r"^frame time \(([a-z-]+), \d+ frames\): median ([0-9.]+) ms, "
                    r"p90 ([0-9.]+), p99 ([0-9.]+), max ([0-9.]+); blocks: (\d+) standing, "
                    r"(\d+) broken")
# The boosted dig times its frames a minute (3,600 frames) into the run: on
# a loaded machine the page's software GL may draw only a few a second.
PLAY_SECONDS = 1800


def download():
    rows = []
    for name in sorted(os.listdir(SITE)):
        with open(os.path.join(SITE, name), "rb") as f:
            data = f.read()
        rows.append((name, len(data), len(gzip.compress(data, 9))))
    return rows


def page_line(browser, pattern, seconds):
    line = browser.wait_for_console(
        lambda text: pattern.match(text) or "the game stopped" in text or "drillhead: " in text,
        seconds)
    match = pattern.match(line or "")
    if not match:
        tail = "\n".join(text for _, text in browser.console[-15:])
        raise RuntimeError(f"the page gave no figure ({line}):\n{tail}")
    return match


def window_line(pattern, args, seconds):
    env = dict(os.environ, LIBGL_ALWAYS_SOFTWARE="1")
    command = [BINARY, *args]
    if not os.environ.get("DISPLAY"):
        command = ["xvfb-run", "-a", "-s", "-screen 0 720x1280x24", *command]
    result = subprocess.run(command, env=env, capture_output=True, text=True, timeout=seconds)
    for line in result.stdout.splitlines():
        if pattern.match(line):
            return pattern.match(line)
    raise RuntimeError(f"the window gave no figure:\n{result.stdout[-2000:]}{result.stderr[-2000:]}")


def game_ended(browser):
    """Waits until the page's game has quit and its save has reached
    IndexedDB, so that nothing of it reaches the next load's console."""
    if not browser.wait_for_console(lambda text: "the game has ended" in text, 120):
        raise RuntimeError("the page's game did not end")
    browser.pump(1.0)


def start_up(runs):
    """(first visit ms, [returning visits ms], [native cold starts ms])."""
    session = devtools.Session(SITE)
    try:
        browser = session.browser
        browser.navigate(session.server.url("index.html?exit-when-interactive"))
        first = float(page_line(browser, INTERACTIVE, 120).group(1))
        returning = []
        for _ in range(runs):
            game_ended(browser)
            browser.reload()
            returning.append(float(page_line(browser, INTERACTIVE, 120).group(1)))
    finally:
        session.close()
    profile = tempfile.mkdtemp(prefix="drillhead-profile-")
    try:
        window_line(INTERACTIVE, ["--profile", profile, "--exit-when-interactive"], 120)
        native = [float(window_line(INTERACTIVE, ["--profile", profile, "--exit-when-interactive"],
                                    120).group(1)) for _ in range(runs)]
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    return first, returning, native


def frame_times(play):
    """The page's and the window's (median, p90, p99, max, standing, broken)."""
    session = devtools.Session(SITE)
    try:
        session.browser.navigate(session.server.url(f"index.html?seed=1&measure={play}"))
        page = page_line(session.browser, FRAMES, PLAY_SECONDS)
    finally:
        session.close()
    window = window_line(FRAMES, ["--seed", "1", "--measure-frames", play], PLAY_SECONDS)
    return [tuple(float(v) for v in match.groups()[1:]) for match in (page, window)]


def median(values):
    return statistics.median(values)


def main():
    global SITE, BINARY, PLAY_SECONDS
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--plays", default="full-wall,boosted-dig")
    parser.add_argument("--site", default=SITE, help="the page's folder (default: %(default)s)")
    parser.add_argument("--binary", default=BINARY, help="the game (default: %(default)s)")
    parser.add_argument("--play-seconds", type=int, default=PLAY_SECONDS,
                        help="how long one measured play may take (default: %(default)s)")
    args = parser.parse_args()
    SITE, BINARY = os.path.abspath(args.site), os.path.abspath(args.binary)
    PLAY_SECONDS = args.play_seconds

    rows = download()
    print("download (bytes as served -> gzip -9):")
    for name, size, packed in rows:
        print(f"  {name:16} {size / 1e3:8,.0f} kB -> {packed / 1e3:6,.0f} kB")
    print(f"  {'all':16} {sum(r[1] for r in rows) / 1e3:8,.0f} kB -> "
          f"{sum(r[2] for r in rows) / 1e3:6,.0f} kB")

    first, returning, native = start_up(args.runs)
    print(f"start-up to the first interactive frame, ms (runs: {args.runs}):")
    print(f"  page, first visit (nothing cached, first launch): {first:.0f}")
    print(f"  page, returning (reload, menu): median {median(returning):.0f}, "
          f"min {min(returning):.0f}, max {max(returning):.0f}")
    print(f"  window, returning (cold process): median {median(native):.0f}, "
          f"min {min(native):.0f}, max {max(native):.0f}")
    print(f"  page / window, returning: {median(returning) / median(native):.2f}x")

    # Each repetition plays every play in the page and the window in turn.
    plays = args.plays.split(",")
    figures = {play: ([], []) for play in plays}
    for _ in range(args.runs):
        for play in plays:
            for name, side, measured in zip(("page", "window"), figures[play], frame_times(play)):
                side.append(measured)
                print(f"  ({play}, {name}: median {measured[0]:.2f} ms, p99 {measured[2]:.2f})",
                      flush=True)
    print(f"frame time, ms, medians over {args.runs} runs (each run: 600 frames):")
    for play in plays:
        cells = []
        for name, runs in zip(("page", "window"), figures[play]):
            columns = list(zip(*runs))
            cells.append([median(c) for c in columns])
            m, p90, p99, worst, standing, broken = cells[-1]
            each = ", ".join(f"{run[0]:.1f}" for run in runs)
            print(f"  {play:12} {name:7} median {m:6.2f}  p90 {p90:6.2f}  p99 {p99:6.2f}  "
                  f"max {worst:6.2f}  ({standing:.0f} blocks standing, {broken:.0f} broken; "
                  f"each run's median: {each})")
        print(f"  {play:12} page / window: median {cells[0][0] / cells[1][0]:.2f}x, "
              f"p99 {cells[0][2] / cells[1][2]:.2f}x")


if __name__ == "__main__":
    main()
