#!/usr/bin/env bash
# A short balance report: one seed in both styles, a few runs each. The
# merged table has a line per run with sane figures, and every plot is
# written as PNG and SVG.
set -euo pipefail
binary="$1"
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

"$root/tools/balance/report.py" --binary "$binary" --out "$out" --seeds 3 --runs 3 >"$out/log" ||
  { cat "$out/log"; exit 1; }

/usr/bin/python3 - "$out" <<'PY'
import csv, sys
from pathlib import Path
out = Path(sys.argv[1])
rows = list(csv.DictReader(open(out / "runs.csv")))
assert len(rows) == 6, f"{len(rows)} runs, expected 3 in each style"
assert {r["style"] for r in rows} == {"careful", "casual"}
for r in rows:
    blocks, sold, lost = int(r["blocks"]), int(r["sold"]), int(r["lost"])
    assert r["seed"] == "3" and r["level"] == "1", r
    assert blocks > 0 and 0 < sold and sold + lost <= blocks, r
    assert float(r["game_seconds"]) > 1.0 and float(r["earned"]) > 0.0, r
for name in ("money", "runs_per_level", "upgrades", "earnings_per_minute", "paid_share",
             "first_coin"):
    for ext in ("png", "svg"):
        plot = out / f"{name}.{ext}"
        assert plot.is_file() and plot.stat().st_size > 1000, f"{plot} missing or empty"
summary = (out / "summary.txt").read_text()
assert "careful:" in summary and "casual:" in summary and "paid" in summary, summary
PY
echo "balance report: 6 runs and 12 plots written"
