#!/usr/bin/python3
"""The balance report: the autoplay bot plays many sessions from a fresh
profile (each seed in each style), and the runs they played are merged into
OUT/runs.csv and drawn as plots (PNG and SVG) with a summary of the figures
the first ten minutes are tuned to (docs/balance.md).

    tools/balance/report.py --out build/balance            # the full report
    tools/balance/report.py --out DIR --seeds 1 --runs 4   # a quick look
    tools/balance/report.py --out build/balance --publish docs/balance   # the docs' copy

Each session is `drillhead --autoplay --style STYLE --seed SEED --report DIR`
in a profile of its own; sessions run side by side.
"""

import argparse
import csv
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import matplotlib

matplotlib.use("Agg")  # files only, no display
matplotlib.rcParams["svg.hashsalt"] = "drillhead"  # the same report writes the same SVG files
import matplotlib.pyplot as plt  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
STYLES = ("careful", "casual")
COLOURS = {"careful": "#1f77b4", "casual": "#ff7f0e"}
UPGRADES = ("long", "fuel", "power", "size")
INTS = ("seed", "level", "run", "blocks", "sold", "lost", *UPGRADES, "permanent_items", "skins",
        "videos", "level_completed")
FLOATS = ("game_seconds", "earned", "money_after")


def default_jobs():
    """As many sessions as `nproc` would say (it honours OMP_NUM_THREADS), at most 8."""
    try:
        wanted = int(os.environ.get("OMP_NUM_THREADS", ""))
    except ValueError:
        wanted = len(os.sched_getaffinity(0))
    return max(1, min(8, wanted))


def parse_args():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--out", required=True, type=Path, help="the report's folder")
    parser.add_argument("--binary", type=Path, default=ROOT / "build/bin/drillhead")
    parser.add_argument("--seeds", default="1,2,3", help="comma-separated seeds (default 1,2,3)")
    parser.add_argument("--styles", default=",".join(STYLES), help="careful,casual")
    parser.add_argument("--runs", type=int, default=150, help="runs per session (default 150)")
    parser.add_argument("--publish", type=Path,
                        help="also copy the plots and the summary here (docs/balance)")
    parser.add_argument("--jobs", type=int, default=default_jobs(),
                        help="sessions side by side (default: OMP_NUM_THREADS, else the cores, "
                        "at most 8)")
    args = parser.parse_args()
    args.seeds = [int(s) for s in args.seeds.split(",") if s]
    args.styles = [s for s in args.styles.split(",") if s]
    for style in args.styles:
        if style not in STYLES:
            parser.error(f"unknown style {style!r}: careful or casual")
    if not args.seeds or args.runs < 1:
        parser.error("needs at least one seed and one run")
    return args


def play_session(binary, out, style, seed, runs):
    """One session of the bot; returns its rows."""
    table = out / "sessions" / f"{style}-{seed}"
    with tempfile.TemporaryDirectory(prefix="drillhead-balance-") as profile:
        command = [str(binary), "--headless", "--autoplay", "--runs", str(runs), "--style", style,
                   "--seed", str(seed), "--profile", profile, "--report", str(table)]
        done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        tail = "\n".join(done.stderr.strip().splitlines()[-5:])
        raise RuntimeError(f"{style} seed {seed} failed ({done.returncode}):\n{tail}")
    return read_rows(table / "runs.csv")


def read_rows(path):
    rows = []
    with open(path, newline="") as file:
        for row in csv.DictReader(file):
            for key in INTS:
                row[key] = int(row[key])
            for key in FLOATS:
                row[key] = float(row[key])
            delay = row["first_coin_delay"]
            row["first_coin_delay"] = float(delay) if delay else None
            rows.append(row)
    return rows


def write_rows(path, rows):
    with open(path, "w", newline="") as file:
        writer = csv.DictWriter(file, fieldnames=list(rows[0].keys()), lineterminator="\n")
        writer.writeheader()
        for row in rows:
            writer.writerow({k: "" if v is None else v for k, v in row.items()})


def sessions_of(rows):
    """Rows grouped by (style, seed), in run order."""
    sessions = {}
    for row in rows:
        sessions.setdefault((row["style"], row["seed"]), []).append(row)
    return sessions


def digging(row):
    """A run the bot really dug in (not one closed before the first block)."""
    return row["blocks"] > 0


def level_minutes(session):
    """Game minutes in runs from a level's first run to its completion, by level."""
    minutes, spent = {}, 0.0
    for row in session:
        spent += row["game_seconds"] / 60.0
        if row["level_completed"]:
            minutes[row["level"]] = spent
            spent = 0.0
    return minutes


def first_minutes(session, minutes):
    """The runs that started within the session's first `minutes` of game time in runs."""
    kept, spent = [], 0.0
    for row in session:
        if spent >= minutes * 60.0:
            break
        kept.append(row)
        spent += row["game_seconds"]
    return kept


def runs_per_level(session):
    runs, count = {}, 0
    for row in session:
        count += 1
        if row["level_completed"]:
            runs[row["level"]] = count
            count = 0
    return runs


# --- Plots ---


def save(figure, out, name):
    figure.tight_layout()
    for ext in ("png", "svg"):
        figure.savefig(out / f"{name}.{ext}", dpi=100, metadata={"Date": None}
                       if ext == "svg" else None)
    plt.close(figure)


def per_run_plot(sessions, out, name, title, ylabel, value, keep=lambda row: True):
    figure, axes = plt.subplots(figsize=(8, 4.5))
    labelled = set()
    for (style, seed), session in sorted(sessions.items()):
        points = [(row["run"], value(row)) for row in session if keep(row)]
        points = [(x, y) for x, y in points if y is not None]
        if not points:
            continue
        label = style if style not in labelled else None
        labelled.add(style)
        axes.plot(*zip(*points), color=COLOURS[style], alpha=0.75, linewidth=1.2, marker=".",
                  markersize=3, label=label)
    axes.set_title(title)
    axes.set_xlabel("run")
    axes.set_ylabel(ylabel)
    axes.grid(alpha=0.3)
    if labelled:
        axes.legend()
    save(figure, out, name)


def level_plot(sessions, out):
    figure, (runs_axes, minutes_axes) = plt.subplots(1, 2, figsize=(10, 4.5))
    for (style, seed), session in sorted(sessions.items()):
        for axes, counts in ((runs_axes, runs_per_level(session)),
                             (minutes_axes, level_minutes(session))):
            if counts:
                levels = sorted(counts)
                axes.plot(levels, [counts[l] for l in levels], color=COLOURS[style], marker="o",
                          alpha=0.75, label=f"{style} seed {seed}")
    runs_axes.set_title("runs to complete each level")
    runs_axes.set_ylabel("runs")
    minutes_axes.set_title("game minutes in runs to complete each level")
    minutes_axes.set_ylabel("game minutes")
    minutes_axes.axhspan(10, 15, color="green", alpha=0.1, label="level 1 target")
    for axes in (runs_axes, minutes_axes):
        axes.set_xlabel("level")
        axes.grid(alpha=0.3)
        if axes.get_legend_handles_labels()[0]:
            axes.legend(fontsize="small")
    save(figure, out, "runs_per_level")


def upgrade_plot(sessions, out):
    figure, grid = plt.subplots(2, 2, figsize=(10, 6), sharex=True)
    for axes, upgrade in zip(grid.flat, UPGRADES):
        for (style, seed), session in sorted(sessions.items()):
            axes.step([r["run"] for r in session], [r[upgrade] for r in session], where="post",
                      color=COLOURS[style], alpha=0.6, linewidth=1)
        axes.set_title(f"{upgrade} level at the run's start")
        axes.grid(alpha=0.3)
    for style in sorted({style for style, _ in sessions}):
        grid[0][0].plot([], [], color=COLOURS[style], label=style)
    grid[0][0].legend()
    for axes in grid[1]:
        axes.set_xlabel("run (levels fall back to 0 when a level is completed)")
    save(figure, out, "upgrades")


def draw(rows, out):
    sessions = sessions_of(rows)
    per_run_plot(sessions, out, "money", "money after each run", "money", lambda r: r["money_after"])
    level_plot(sessions, out)
    upgrade_plot(sessions, out)
    per_run_plot(sessions, out, "earnings_per_minute", "earnings per game minute of a run",
                 "money / minute", lambda r: r["earned"] / (r["game_seconds"] / 60.0), digging)
    per_run_plot(sessions, out, "paid_share", "share of the run's broken blocks paid",
                 "sold / broken", lambda r: r["sold"] / r["blocks"], digging)
    per_run_plot(sessions, out, "first_coin", "seconds from the first break to the first coin",
                 "seconds", lambda r: r["first_coin_delay"], digging)


# --- Summary ---


def summarise(rows):
    lines = []
    for style, sessions in sorted(group_by_style(rows).items()):
        dug = [r for s in sessions for r in s if digging(r)]
        broken = sum(r["blocks"] for r in dug)
        sold = sum(r["sold"] for r in dug)
        lost = sum(r["lost"] for r in dug)
        delays = [r["first_coin_delay"] for r in dug if r["first_coin_delay"] is not None]
        lines.append(f"{style}: {len(sessions)} sessions, {sum(len(s) for s in sessions)} runs")
        early = [r for s in sessions for r in first_minutes(s, 10.0) if digging(r)]
        if early:
            early_broken = sum(r["blocks"] for r in early)
            early_delays = [r["first_coin_delay"] for r in early
                            if r["first_coin_delay"] is not None]
            lines.append(f"  first 10 game minutes: {len(early)} runs, paid "
                         f"{100.0 * sum(r['sold'] for r in early) / early_broken:.1f} % of "
                         f"{early_broken} broken blocks, first coin "
                         f"{statistics.median(early_delays):.2f} s after the first break (median)"
                         if early_delays and early_broken else "")
        if broken:
            lines.append(f"  paid {100.0 * sold / broken:.1f} % of {broken} broken blocks, "
                         f"lost {100.0 * lost / broken:.1f} %")
        if delays:
            lines.append(f"  first coin {statistics.median(delays):.2f} s after the first break "
                         f"(median; worst {max(delays):.2f} s)")
        for session in sessions:
            seed = session[0]["seed"]
            minutes = level_minutes(session)
            reached = max(r["level"] for r in session)
            played = sum(r["game_seconds"] for r in session) / 60.0
            done = ", ".join(f"L{l} {m:.1f}" for l, m in sorted(minutes.items())) or "none"
            lines.append(f"  seed {seed}: reached level {reached} in {played:.1f} game minutes; "
                         f"minutes per completed level: {done}")
    return "\n".join(lines) + "\n"


def group_by_style(rows):
    styles = {}
    for (style, _), session in sorted(sessions_of(rows).items()):
        styles.setdefault(style, []).append(session)
    return styles


def main():
    args = parse_args()
    if not args.binary.is_file():
        sys.exit(f"report: no game binary at {args.binary} (build it first: ./tools/build.sh)")
    args.out.mkdir(parents=True, exist_ok=True)
    plan = [(style, seed) for style in args.styles for seed in args.seeds]
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        futures = [pool.submit(play_session, args.binary, args.out, style, seed, args.runs)
                   for style, seed in plan]
        try:
            rows = [row for future in futures for row in future.result()]
        except RuntimeError as failure:
            sys.exit(f"report: {failure}")
    if not rows:
        sys.exit("report: the sessions played no runs")
    write_rows(args.out / "runs.csv", rows)
    draw(rows, args.out)
    summary = summarise(rows)
    (args.out / "summary.txt").write_text(summary)
    print(summary, end="")
    print(f"report: {len(rows)} runs in {args.out / 'runs.csv'}, plots beside it")
    if args.publish:
        args.publish.mkdir(parents=True, exist_ok=True)
        for made in [*args.out.glob("*.png"), *args.out.glob("*.svg"), args.out / "summary.txt"]:
            shutil.copy(made, args.publish / made.name)
        print(f"report: plots and summary copied to {args.publish}")


if __name__ == "__main__":
    main()
