#!/usr/bin/env python3
"""What --report costs the replay: a busy session generated as a recording (both axes at a
new count every 5 ms, on a wide figure), replayed with and without the report, its time
and its peak memory, for a 10-minute and a 60-minute session.

    bench/replay_report.py [--replay PATH] [--runs N] [--minutes M ...]

The replay is build/default/tools/replay/axisprobe-replay unless --replay names another.
Each run's time is its user + system CPU time (what a loaded machine disturbs least) and
its wall time; the best of N runs (default 3) is shown. Peak memory is the run's maximum
resident set. Prints a table, then the time --report adds and how the peak memory of the
longest session compares with the shortest's."""

import argparse
import math
import os
import subprocess
import sys
import tempfile
import time


def write_scenario(path, minutes):
    """A recording's form: an Enter at the title, then every 5 ms a new count for Y and,
    half a step later, for X (the counts change every time: two slow sines)."""
    end_us = minutes * 60_000_000
    step_us = 5000
    with open(path, "w") as out:
        out.write("clock 09:00:00.00\ncost poll_key 1\nat 0.100000 key Enter\n")
        lines = []
        last = {"x": None, "y": None}
        for t in range(200_000, end_us - 1_000_000, step_us):
            s = t / 1e6
            for name, at, count in (
                ("y", t, round(128 + 120 * math.sin(s * 0.57))),
                ("x", t + step_us // 2, round(128 + 120 * math.sin(s * 0.9 + 0.3))),
            ):
                if count == last[name]:
                    count += 1 if count < 255 else -1  # a new count every time
                last[name] = count
                lines.append(f"at {at // 1_000_000}.{at % 1_000_000:06d} axis {name} {count}\n")
            if len(lines) >= 100_000:
                out.writelines(lines)
                lines.clear()
        out.writelines(lines)
        out.write(f"end {end_us // 1_000_000}\n")


def run(replay, scenario, out, report):
    args = [replay, scenario, "--out", out] + (["--report"] if report else [])
    start = time.monotonic()
    child = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    err = child.stderr.read().decode(errors="replace")
    child.stderr.close()
    code = os.waitstatus_to_exitcode(status)
    if code != 3:
        sys.exit(f"{' '.join(args)}: exit status {code}: {err}")
    return usage.ru_utime + usage.ru_stime, wall, usage.ru_maxrss


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--replay", default="build/default/tools/replay/axisprobe-replay")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--minutes", type=int, nargs="+", default=[10, 60])
    args = parser.parse_args()
    replay = os.path.abspath(args.replay)
    if not os.access(replay, os.X_OK):
        sys.exit(f"{replay}: no replay tool there (cmake --build --preset default)")

    results = {}
    with tempfile.TemporaryDirectory(prefix="axisprobe-bench-") as work:
        for minutes in args.minutes:
            scenario = os.path.join(work, f"busy-{minutes}.scn")
            write_scenario(scenario, minutes)
            size_mb = os.path.getsize(scenario) / 1e6
            for report in (False, True):
                best = None
                for i in range(args.runs):
                    out = os.path.join(work, f"out-{minutes}-{int(report)}-{i}")
                    got = run(replay, scenario, out, report)
                    best = got if best is None else tuple(map(min, best, got))
                results[minutes, report] = best
                cpu, wall, rss = best
                print(f"{minutes:3d} min ({size_mb:5.1f} MB)  {'--report' if report else '        '}"
                      f"  CPU {cpu:7.2f} s  wall {wall:7.2f} s  peak RSS {rss / 1024:7.1f} MiB",
                      flush=True)
            os.remove(scenario)

    for minutes in args.minutes:
        cpu0, wall0, rss0 = results[minutes, False]
        cpu1, wall1, rss1 = results[minutes, True]
        print(f"{minutes} min: --report adds {100 * (cpu1 / cpu0 - 1):+.1f} % CPU time, "
              f"{100 * (wall1 / wall0 - 1):+.1f} % wall time, "
              f"{(rss1 - rss0) / 1024:+.1f} MiB peak memory")
    short, long = min(args.minutes), max(args.minutes)
    if short != long:
        for report in (False, True):
            rss_short = results[short, report][2]
            rss_long = results[long, report][2]
            print(f"{'with' if report else 'without'} --report: peak RSS {long} min "
                  f"{rss_long / 1024:.1f} MiB against {short} min {rss_short / 1024:.1f} MiB")


if __name__ == "__main__":
    main()
