#!/usr/bin/env python3
"""PDF export and start-up, rovavu against rsvg-convert, whole processes on the same files.

Run by hand (not part of the tests), from the repository, after building:

    python3 bench/export/export_vs_rsvg.py [--build build] [--sizes 1000,10000,100000,990000]
                                            [--runs 3] [--cpus 0,1]

For each size it writes a drawing of that many filled and stroked closed curves (three cubic
segments each, in groups of 100, on a 1000 x 1000 pt page, written by `paths_svg.py` beside this
file) and times, one run of each in turn so that the machine's drift touches both alike,
`rovavu --script` (open the file, export PDF) and `rsvg-convert -f pdf`; it prints the median
wall times, the ratio rsvg-convert / rovavu and the two files' sizes. Then the start-up: a script
that opens a one-rectangle file and exports a PNG, against rsvg-convert drawing the same PNG.
With --cpus the programs run on those processors only (taskset).
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from paths_svg import write_drawing  # noqa: E402


def wall(command, cpus):
    if cpus:
        command = ['taskset', '-c', cpus] + command
    start = time.monotonic()
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    took = time.monotonic() - start
    if done.returncode != 0:
        sys.exit('%s failed: %s' % (' '.join(command), done.stderr.decode(errors='replace')))
    return took


def paired(commands, runs, cpus):
    """Median wall time of each command, the commands run in turn `runs` times."""
    times = [[] for _ in commands]
    for _ in range(runs):
        for i, command in enumerate(commands):
            times[i].append(wall(command, cpus))
    return [statistics.median(t) for t in times]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--build', default='build')
    parser.add_argument('--sizes', default='1000,10000,100000,990000')
    parser.add_argument('--runs', type=int, default=3)
    parser.add_argument('--cpus', default='')
    args = parser.parse_args()
    rovavu = os.path.abspath(os.path.join(args.build, 'bin', 'rovavu'))
    print('load average at the start: %.1f %.1f %.1f' % os.getloadavg())
    with tempfile.TemporaryDirectory() as work:
        print('%9s %10s %10s %7s %10s %10s' % ('paths', 'rovavu s', 'rsvg s', 'ratio',
                                                 'rovavu MB', 'rsvg MB'))
        for size in [int(s) for s in args.sizes.split(',')]:
            svg = os.path.join(work, 'd%d.svg' % size)
            write_drawing(svg, size)
            ours, theirs = os.path.join(work, 'ours.pdf'), os.path.join(work, 'rsvg.pdf')
            script = os.path.join(work, 'pdf.rvs')
            with open(script, 'w') as f:
                f.write('open "%s"\nexport "%s"\n' % (svg, ours))
            a, b = paired([[rovavu, '--script', script],
                           ['rsvg-convert', '-f', 'pdf', '-o', theirs, svg]], args.runs, args.cpus)
            print('%9d %10.3f %10.3f %7.2f %10.2f %10.2f' % (
                size, a, b, b / a, os.path.getsize(ours) / 1e6, os.path.getsize(theirs) / 1e6))
        tiny = os.path.join(work, 'tiny.svg')
        with open(tiny, 'w') as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">'
                    '<rect x="10" y="10" width="50" height="50" fill="red"/></svg>\n')
        script = os.path.join(work, 'tiny.rvs')
        with open(script, 'w') as f:
            f.write('open "%s"\nexport "%s"\n' % (tiny, os.path.join(work, 'tiny.png')))
        a, b = paired([[rovavu, '--script', script],
                       ['rsvg-convert', '-d', '144', '-p', '144', '-o',
                        os.path.join(work, 'tiny-rsvg.png'), tiny]], max(args.runs, 10), args.cpus)
        print('start-up: rovavu %.1f ms, rsvg-convert %.1f ms, rovavu / rsvg-convert %.2f' % (
            a * 1e3, b * 1e3, a / b))
    print('load average at the end: %.1f %.1f %.1f' % os.getloadavg())


if __name__ == '__main__':
    main()
