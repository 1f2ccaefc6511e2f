"""Generated drawings for the export benchmarks: `count` filled and stroked closed curves of
three cubic segments each, in groups of 100 (of 10 000 beyond 100 000 curves, so that 990 000
curves stay within the reader's million objects), on a 1000 x 1000 pt page; about 140 bytes of
SVG a path, the same for the same count and seed."""
import random


def write_drawing(path, count, seed=7):
    rng = random.Random(seed)
    with open(path, 'w') as out:
        out.write('<svg xmlns="http://www.w3.org/2000/svg" width="1000pt" height="1000pt" '
                  'viewBox="0 0 1000 1000">\n')
        per_group = 100 if count <= 100000 else 10000
        for group in range(0, count, per_group):
            out.write('<g stroke-width="0.8">\n')
            for _ in range(min(per_group, count - group)):
                x, y = rng.uniform(0, 1000), rng.uniform(0, 1000)
                steps = ' '.join('c' + ' '.join('%.1f' % rng.uniform(-8, 8) for _ in range(6))
                                 for _ in range(3))
                out.write('<path d="M%.2f %.2f %s z" fill="#%06x" stroke="#%06x"/>\n'
                          % (x, y, steps, rng.randrange(1 << 24), rng.randrange(1 << 24)))
            out.write('</g>\n')
        out.write('</svg>\n')
