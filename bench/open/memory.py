#!/usr/bin/env python3
"""Memory of an opened drawing against the size of its file.

Run by hand (not part of the tests), from the repository, after building:

    python3 bench/open/memory.py [--build build] [--paths 1600] [--anchors 32000]
                                 [--kind lines|curves|shapes] [--runs 1]

It writes a drawing of PATHS paths of ANCHORS anchors each: `lines` is a staircase of `h1v1`
(two bytes of SVG an anchor, whole numbers), `curves` one of `c` commands with one decimal (the
coordinates then are no floats). `shapes` is the drawing of open_png.py instead: PATHS objects
(groups of 99 small closed curves of four anchors, each with its own fill and stroke colour;
ANCHORS is not used), figures then per object. It then runs `rovavu --script` opening it under
gdb, stopped on the command after the open, and prints the file size, the resident memory there (the
document and what the reader did not give back), the peak resident memory of the whole run,
and both per anchor and as multiples of the file's size. A run that opens nothing gives the
process's own share, printed first and subtracted in the per-anchor figures. With --runs the
figures are the medians of that many runs (where the reading threads' memory lands varies from
run to run by some MB).
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import open_png  # noqa: E402


def staircase(paths, anchors):
    steps = 'h1v1' * ((anchors - 1) // 2)
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000">\n']
    for i in range(paths):
        out.append('<path d="M0 %d%s" fill="none" stroke="#000"/>\n' % (i * 10, steps))
    out.append('</svg>\n')
    return ''.join(out)


def curves(paths, anchors):
    steps = 'c0.5 0.2 1.5 0.2 2 0' * (anchors - 1)
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="20000" height="20000">\n']
    for i in range(paths):
        out.append('<path d="M0 %d.5%s" fill="none" stroke="#000"/>\n' % (i * 10, steps))
    out.append('</svg>\n')
    return ''.join(out)


def measure(rovavu, work, svg):
    """Resident memory (MB) stopped after the open, and the run's peak."""
    script = os.path.join(work, 'open.rvs')
    with open(script, 'w') as f:
        f.write(('open "%s"\n' % svg if svg else '') + 'wait 1\n')
    status = os.path.join(work, 'status.txt')
    gdb = ['gdb', '-nx', '-batch', '-ex', 'set breakpoint pending on',
           '-ex', 'break rvhost::Host::advanceClock', '-ex', 'run',
           '-ex', 'python import gdb; open("%s", "w").write(open("/proc/%%d/status" %% '
                  'gdb.selected_inferior().pid).read())' % status,
           '-ex', 'kill', '--args', rovavu, '--script', script]
    env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
    subprocess.run(gdb, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)
    text = open(status).read()
    rss = int(re.search(r'VmRSS:\s+(\d+)', text).group(1)) * 1024 / 1e6
    peak = int(re.search(r'VmHWM:\s+(\d+)', text).group(1)) * 1024 / 1e6
    return rss, peak


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', default='build')
    parser.add_argument('--paths', type=int, default=1600)
    parser.add_argument('--anchors', type=int, default=32000)
    parser.add_argument('--kind', choices=['lines', 'curves', 'shapes'], default='lines')
    parser.add_argument('--runs', type=int, default=1)
    args = parser.parse_args()
    if not shutil.which('gdb'):
        sys.exit('gdb is needed to stop the run after the open')

    rovavu = os.path.abspath(os.path.join(args.build, 'bin', 'rovavu'))
    work = tempfile.mkdtemp(prefix='rovavu-memory-')
    try:
        svg = os.path.join(work, 'drawing.svg')
        with open(svg, 'w') as f:
            if args.kind == 'shapes':
                f.write(open_png.drawing(args.paths))
            else:
                make = staircase if args.kind == 'lines' else curves
                f.write(make(args.paths, args.anchors))
        size = os.path.getsize(svg) / 1e6
        load = os.getloadavg()
        print('load average %.1f %.1f %.1f' % load)
        base, base_peak = measure(rovavu, work, None)
        print('nothing opened: %.0f MB resident, %.0f MB peak' % (base, base_peak))
        runs = [measure(rovavu, work, svg) for _ in range(max(1, args.runs))]
        rss = statistics.median(r[0] for r in runs)
        peak = statistics.median(r[1] for r in runs)
        if len(runs) > 1:
            print('%d runs: after opening %s MB, peak %s MB' % (
                len(runs), ' '.join('%.0f' % r[0] for r in runs),
                ' '.join('%.0f' % r[1] for r in runs)))
        shapes = args.kind == 'shapes'
        count = args.paths if shapes else args.paths * args.anchors
        unit = 'object' if shapes else 'anchor'
        if shapes:
            print('%d objects (shapes), file %.1f MB' % (args.paths, size))
        else:
            print('%d paths of %d anchors (%s), file %.1f MB' % (args.paths, args.anchors,
                                                                  args.kind, size))
        for name, mb in (('after opening', rss), ('peak', peak)):
            print('%-14s %7.0f MB  %5.1f bytes an %s  %4.2f x the file (%.2f x without '
                  'the process\'s own)' % (name, mb, (mb - base) * 1e6 / count, unit,
                                           mb / size, (mb - base) / size))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
