#!/usr/bin/env python3
"""Opening a generated drawing and exporting it as a 2000 x 2000 PNG, rovavu against the peers.

Run by hand (not part of the tests), from the repository, after building:

    python3 bench/open/open_png.py [--build build] [--sizes 1000,10000,100000,1000000]
                                   [--runs 5] [--cpus 0,1] [--no-inkscape]

For each size it writes a drawing of that many objects: filled and stroked closed curves (three
cubic segments each, 99 to a group, on a 1000 x 1000 pt page; about 140 bytes of SVG a path), then
times whole processes in turn, one run of each program after the other so that the machine's
drift touches all alike: `rovavu --script` (open, export PNG at 144 dpi), `rsvg-convert -d 144
-p 144` and, up to 100 000 paths, `inkscape --export-dpi=144` when installed. It prints the
median wall time and peak memory (maximum resident set, from the kernel's accounting of the
finished child) of each, and the ratios peer / rovavu. With --cpus the programs run on those
processors only (taskset).
"""
import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def drawing(paths, seed=7):
    rng = random.Random(seed)
    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="1000pt" height="1000pt" '
           'viewBox="0 0 1000 1000" stroke-width="0.8">\n']
    for start in range(0, paths, 100):
        out.append('<g>\n')
        # The groups count as objects too: with them the drawing holds `paths` objects, so
        # that a million of them opens.
        for _ in range(min(99, paths - start - 1)):
            x, y = rng.uniform(0, 1000), rng.uniform(0, 1000)
            d = ['M%.2f %.2f' % (x, y)]
            for _ in range(3):
                d.append('c' + ' '.join('%.1f' % rng.uniform(-8, 8) for _ in range(6)))
            colour = '#%06x' % rng.randrange(1 << 24)
            out.append('<path d="%s z" fill="%s" stroke="#%06x"/>\n'
                       % (' '.join(d), colour, rng.randrange(1 << 24)))
        out.append('</g>\n')
    out.append('</svg>\n')
    return ''.join(out)


def measure(command, cpus):
    """Runs `command` in a fresh child interpreter so that its peak memory is its own."""
    probe = ('import resource,subprocess,sys,time\n'
             't=time.monotonic()\n'
             'r=subprocess.run(sys.argv[1:],stdout=subprocess.DEVNULL,stderr=subprocess.PIPE)\n'
             'w=time.monotonic()-t\n'
             'sys.stderr.write(r.stderr.decode(errors="replace")) if r.returncode else None\n'
             'print(r.returncode, w, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)\n')
    if cpus:
        command = ['taskset', '-c', cpus] + command
    done = subprocess.run([sys.executable, '-c', probe] + command, capture_output=True, text=True)
    code, wall, peak = done.stdout.split()
    if code != '0':
        sys.exit('failed: %s\n%s' % (' '.join(command), done.stderr))
    return float(wall), int(peak) / 1024.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--build', default='build')
    parser.add_argument('--sizes', default='1000,10000,100000,1000000')
    parser.add_argument('--runs', type=int, default=5)
    parser.add_argument('--cpus', default='')
    parser.add_argument('--no-inkscape', action='store_true')
    args = parser.parse_args()

    rovavu = os.path.abspath(os.path.join(args.build, 'bin', 'rovavu'))
    inkscape = None if args.no_inkscape else shutil.which('inkscape')
    work = tempfile.mkdtemp(prefix='rovavu-bench-')
    load = os.getloadavg()
    print('load average %.1f %.1f %.1f, %d cores%s' % (
        load[0], load[1], load[2], os.cpu_count(),
        (', on processors ' + args.cpus) if args.cpus else ''))
    print('%9s %7s | %-20s | %-26s | %-26s | %s' % (
        'objects', 'file MB', 'rovavu s / MB', 'rsvg-convert s / MB (x)', 'inkscape s / MB (x)',
        'memory rovavu / rsvg'))
    try:
        for paths in [int(s) for s in args.sizes.split(',')]:
            svg = os.path.join(work, 'd%d.svg' % paths)
            with open(svg, 'w') as f:
                f.write(drawing(paths))
            png = os.path.join(work, 'out.png')
            script = os.path.join(work, 'open.rvs')
            with open(script, 'w') as f:
                f.write('open "%s"\nexport "%s" 144\n' % (svg, png))
            commands = {'rovavu': [rovavu, '--script', script],
                        'rsvg': ['rsvg-convert', '-d', '144', '-p', '144', '-o', png, svg]}
            if inkscape and paths <= 100000:
                commands['inkscape'] = [inkscape, '--export-type=png', '--export-dpi=144',
                                        '--export-filename=' + png, svg]
            runs = args.runs if paths <= 100000 else max(1, args.runs // 3)
            times = {k: [] for k in commands}
            peaks = {k: [] for k in commands}
            for _ in range(runs):
                for name, command in commands.items():
                    wall, peak = measure(command, args.cpus)
                    times[name].append(wall)
                    peaks[name].append(peak)
            t = {k: statistics.median(v) for k, v in times.items()}
            m = {k: statistics.median(v) for k, v in peaks.items()}

            def cell(name):
                if name not in t:
                    return '-'
                ratio = '' if name == 'rovavu' else ' (%.1fx)' % (t[name] / t['rovavu'])
                return '%.3f / %.0f%s' % (t[name], m[name], ratio)
            print('%9d %7.1f | %-20s | %-26s | %-26s | %.2f' % (
                paths, os.path.getsize(svg) / 1e6, cell('rovavu'), cell('rsvg'), cell('inkscape'),
                m['rovavu'] / m['rsvg']), flush=True)
            os.remove(svg)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    main()
