#!/usr/bin/env python3
"""The campaign of data/level/levelPoint.xml: 100 levels written from the designs below.

  campaign.py write            writes the level file from the designs and tuning.json
  campaign.py tune [ROUNDS [PLAYS]]
                               plays the campaign with the planner and random play, moves each
                               level's steps towards its place on the difficulty wave (and random
                               play's wins into their band), writes tuning.json
  campaign.py stars            sets every level's star scores from `starfall-levels stars`
  campaign.py sweep LEVELS LOW HIGH
                               planner and random win rates (200 plays) of each level (such as
                               90,91) at every step count from LOW to HIGH

Levels 0, 1, 2, 4, 5 and 9 keep the layouts the new-player guide points at (taken from
guided.json); only their steps and star scores are tuned. Every other level is built here:
each mechanic first alone on an easy level, then combined, on boards of changing shapes.
Layouts are drawn from a generator seeded with the level number, so a write is repeatable.
"""
import json
import os
import random
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
LEVEL_FILE = os.path.join(ROOT, 'data', 'level', 'levelPoint.xml')
TUNING = os.path.join(HERE, 'tuning.json')
GUIDED = os.path.join(HERE, 'guided.json')
GUIDED_LEVELS = (0, 1, 2, 4, 5, 9)
COUNT = 100

WEIGHTS = {4: '25,25,25,24,0,0', 5: '20,20,20,20,19,0', 6: '17,17,17,16,16,16'}
SINGLE_KEYS = ['ice', 'wood', 'water', 'clod', 'fruitNum', 'foodNum0', 'foodNum1', 'foodNum2',
               'foodNum3', 'killMosterNum']

# Board shapes: rows of '.' (a cell) and ' ' (no cell, no tile).
SHAPES = {
    'full': ['.........'] * 9,
    'corners': ['  .....  ', ' ....... ', '.........', '.........', '.........', '.........',
                '.........', ' ....... ', '  .....  '],
    'diamond': ['   ...   ', '  .....  ', ' ....... ', '.........', '.........', '.........',
                ' ....... ', '  .....  ', '   ...   '],
    'hourglass': ['.........', ' ....... ', '  .....  ', '   ...   ', '   ...   ', '   ...   ',
                  '  .....  ', ' ....... ', '.........'],
    'ring': ['.........', '.........', '.........', '...   ...', '...   ...', '...   ...',
             '.........', '.........', '.........'],
    'pillars': ['.........', '.........', '. ..... .', '. ..... .', '. ..... .', '. ..... .',
                '.........', '.........', '.........'],
    'cross': ['  .....  ', '  .....  ', '.........', '.........', '.........', '.........',
              '.........', '  .....  ', '  .....  '],
    'notch': ['.........', '.........', '.........', '.... ....', '... . ...', '.... ....',
              '.........', '.........', '.........'],
}


def wave(level):
    """The planner's intended win rate: easy at first, then waves, each with a hard level
    (every tenth, from level 19 on) followed by easier ones; slowly harder over the campaign."""
    if level < 10:
        return 0.97
    if level >= 90:
        return (0.84, 0.84, 0.8, 0.78, 0.82, 0.76, 0.82, 0.78, 0.8, 0.72)[level % 10]
    base = 0.96 - 0.08 * (level - 10) / 89
    phase = level % 10
    dip = {9: 0.16, 8: 0.1, 7: 0.05, 0: -0.02, 1: -0.03}.get(phase, 0.0)
    return max(0.78, min(0.98, base - dip))


class Level:
    def __init__(self, number, shape='full', colours=5):
        self.number = number
        self.rng = random.Random(1000 + number)
        self.cells = [[-1 if SHAPES[shape][r][c] == '.' else 0 for c in range(9)] for r in range(9)]
        self.water = [[0] * 9 for _ in range(9)]
        self.colours = colours
        self.colour_targets = [0] * 6
        self.single = {k: 0 for k in SINGLE_KEYS}
        self.monsters = []
        self.steps = 30
        self.food_columns = set()  # kept clear of blockers, so food can always sink

    def free(self, rows=range(9), cols=range(9)):
        return [(c, r) for r in rows for c in cols if self.cells[r][c] == -1 and c not in self.food_columns]

    def place(self, code, count, rows=range(9), cols=range(9), symmetric=False):
        spots = self.free(rows, cols)
        self.rng.shuffle(spots)
        placed = 0
        for c, r in spots:
            if placed >= count:
                break
            if self.cells[r][c] != -1:
                continue
            self.cells[r][c] = code
            placed += 1
            if symmetric and placed < count and self.cells[r][8 - c] == -1 and c != 4:
                self.cells[r][8 - c] = code
                placed += 1
        return placed

    def pieces(self, code, count, rows=range(2, 8)):
        """Ice, clod or wood placed and counted as a target."""
        n = self.place(code, count, rows, symmetric=True)
        key = {8: 'ice', 10: 'clod', 11: 'wood'}[code]
        self.single[key] += n

    def stone(self, count):
        """Stone never moves and nothing falls past it, so it sits on the bottom row."""
        spots = [(c, r) for c, r in self.free() if r == 8]
        self.rng.shuffle(spots)
        for c, r in spots[:count]:
            self.cells[r][c] = 12

    def colour(self, kind, count):
        self.colour_targets[kind - 1] += count

    def fruit(self, count):
        for _ in range(count):
            spots = [(c, r) for c in range(8) for r in range(1, 6)
                     if all(self.cells[r + dr][c + dc] == -1 for dr in (0, 1) for dc in (0, 1))]
            if not spots:
                break
            c, r = self.rng.choice(spots)
            self.cells[r][c], self.cells[r][c + 1] = 1001, 1002
            self.cells[r + 1][c], self.cells[r + 1][c + 1] = 1003, 1004
            self.single['fruitNum'] += 1

    def food(self, kinds):
        """Food on the top row, in columns that reach the bottom through cells only."""
        # Not the edge columns: a lone corner piece under the food is a trap.
        columns = [c for c in range(1, 8) if all(self.cells[r][c] == -1 for r in range(9))]
        self.rng.shuffle(columns)
        for kind, c in zip(kinds, columns):
            self.cells[0][c] = 2002 + kind
            self.food_columns.add(c)
            self.single['foodNum%d' % kind] += 1

    def flood(self, count):
        """Water marks on a block of cells in the middle of the board."""
        spots = [(c, r) for r in range(2, 8) for c in range(1, 8) if self.cells[r][c] != 0]
        spots.sort(key=lambda p: abs(p[0] - 4) + abs(p[1] - 4.5) + self.rng.random() * 0.5)
        for c, r in spots[:count]:
            self.water[r][c] = 1
        self.single['water'] = sum(map(sum, self.water))

    def monster(self, score, ignore=0):
        self.monsters.append('%d,%d,0,0' % (score, ignore))
        self.single['killMosterNum'] = len(self.monsters)

    def prop(self, kind, c=None, r=None):
        if c is None:
            spots = self.free(range(2, 7), range(1, 8))
            if not spots:
                return
            c, r = self.rng.choice(spots)
        self.cells[r][c] = 10000 + kind

    def pair(self, a, b):
        spots = [(c, r) for c, r in self.free(range(2, 7), range(1, 7)) if self.cells[r][c + 1] == -1]
        if not spots:
            return
        c, r = self.rng.choice(spots)
        self.cells[r][c], self.cells[r][c + 1] = 10000 + a, 10000 + b

    def as_dict(self, tuning):
        steps = tuning.get(str(self.number), self.steps)
        return {
            'setting': [','.join(str(v) for v in row) for row in self.cells],
            'blisters': [','.join(str(v) for v in row) for row in self.water] if any(map(any, self.water)) else [],
            'monster': self.monsters,
            'MaxStep': str(steps),
            'starScore': '1000,2000,3000',
            'DelElement': ','.join(str(v) for v in self.colour_targets),
            **{k: str(v) for k, v in self.single.items()},
            'Probabily': WEIGHTS[self.colours],
        }


# --- the designs -------------------------------------------------------------------------

def design(n, drop=0):
    """Level n (not a guided one). Mechanics come in alone first (3, 6, 7, 8 and 10-29), then
    mix, two or three at a time, on changing boards; targets grow with the level number."""
    grow = 1 + n / 60.0
    shapes = list(SHAPES)
    if n == 3:
        L = Level(n, 'full', 5); L.pieces(8, 5, range(3, 6)); L.steps = 28
    elif n == 6:
        L = Level(n, 'corners', 5); L.flood(15); L.steps = 30
    elif n == 7:
        L = Level(n, 'full', 6); L.fruit(1); L.steps = 30
    elif n == 8:
        L = Level(n, 'full', 4); L.food([1]); L.steps = 30
    elif n == 10:
        L = Level(n, 'full', 5); L.colour(3, 25); L.colour(5, 25); L.steps = 30
    elif n == 11:
        L = Level(n, 'full', 5); L.pieces(10, 8); L.steps = 30
    elif n == 12:
        L = Level(n, 'full', 5); L.stone(6); L.colour(1, 30); L.steps = 30
    elif n == 13:
        L = Level(n, 'diamond', 5); L.flood(20); L.steps = 32
    elif n == 14:
        L = Level(n, 'full', 5); L.food([2]); L.prop(2); L.steps = 30
    elif n == 15:
        L = Level(n, 'full', 5); L.monster(2500); L.steps = 30
    elif n == 16:
        L = Level(n, 'full', 5); L.prop(3); L.prop(3); L.colour(2, 30); L.steps = 30
    elif n == 17:
        L = Level(n, 'full', 5); L.prop(4 + 3); L.colour(4, 35); L.steps = 30
    elif n == 18:
        L = Level(n, 'full', 5); L.pieces(8, 8, range(4, 8)); L.steps = 32
    elif n == 19:
        L = Level(n, 'full', 6); L.pieces(8, 6); L.colour(2, 25); L.colour(6, 25); L.steps = 30
    elif n == 20:
        L = Level(n, 'hourglass', 5); L.colour(1, 25); L.steps = 30
    elif n == 21:
        L = Level(n, 'ring', 5); L.pieces(11, 6); L.steps = 30
    elif n == 22:
        L = Level(n, 'full', 5); L.pair(1, 2); L.colour(3, 30); L.steps = 30
    elif n == 23:
        L = Level(n, 'full', 5); L.pair(3, 3); L.pieces(10, 6); L.steps = 30
    elif n == 24:
        L = Level(n, 'full', 5); L.pair(3, 1); L.flood(16); L.steps = 30
    elif n == 25:
        L = Level(n, 'full', 6); L.monster(3000, 2); L.steps = 32
    elif n == 26:
        L = Level(n, 'full', 5); L.pair(5, 2); L.colour(2, 40); L.steps = 30
    elif n == 27:
        L = Level(n, 'cross', 5); L.pair(6, 8); L.fruit(2); L.steps = 30
    elif n == 28:
        L = Level(n, 'pillars', 5); L.pair(4, 3); L.food([3]); L.steps = 32
    elif n == 29:
        L = Level(n, 'notch', 6); L.fruit(1); L.monster(2500, 4); L.steps = 32
    elif n >= 90:
        # The last levels ask for aim, not luck: three of five colours in large counts, with a
        # blocker, a monster that ignores one of them, spreading ice or a prop pair to aim, and
        # steps near what a planning player needs (on five colours its groups are big enough
        # to collect quickly, on six a random tap comes closer to it).
        rng = random.Random(n)
        L = Level(n, 'full' if n % 2 else 'corners', 5)
        a, b, c = rng.sample(range(1, 6), 3)
        extra = ['pair', 'ice', 'monster', 'wood', 'pair', 'ice', 'monster', 'clod', 'wood', 'ice'][n % 10]
        count = {'ice': 12, 'pair': 18, 'monster': 18}.get(extra, 20)
        for kind in (a, b, c):
            L.colour(kind, count)
        if extra == 'pair':
            L.pieces(10, 6)
            L.pair(1 + n % 2, 3)
        elif extra == 'ice':
            L.pieces(8, 10 - 2 * (n == 95), range(2, 8))
        elif extra == 'monster':
            L.monster(3000, b)
        elif extra == 'wood':
            L.pieces(11, 4, range(1, 7))
        else:
            L.pieces(10, 6)
        L.steps = 35
    else:
        rng = random.Random(n)
        shape = shapes[n % len(shapes)] if n % 3 else 'full'
        colours = 6 if n % 4 == 0 or n >= 90 else 5
        mechanics = ['colour', 'ice', 'clod', 'wood', 'stone', 'water', 'fruit', 'food', 'monster']
        if n >= 90:
            # The last levels ask for aim, not luck: colours and blockers cleared on purpose.
            mechanics = ['clod', 'wood', 'colour']
        k = 2 if n < 60 else 3
        if n % 10 in (0, 1):
            k -= 1
        chosen = rng.sample(mechanics, k)
        # Food first, so the blockers keep out of its columns; ice never with food (spreading
        # ice would wall the food in).
        chosen.sort(key=lambda m: m != 'food')
        if 'food' in chosen and 'ice' in chosen:
            chosen.remove('ice')
        # Ice beside other blockers can wall every piece in: ice spreads only with colour
        # targets or water beside it.
        if 'ice' in chosen and ({'wood', 'clod', 'stone', 'fruit'} & set(chosen) or shape != 'full' or n >= 60):
            chosen.remove('ice')
            if not chosen:
                chosen = ['colour']
        if (n % 10 == 9 or n >= 90) and 'colour' not in chosen:
            chosen.append('colour')
        # Water wants whole groups over its cells: only on boards without inner holes.
        if 'water' in chosen and shape not in ('full', 'corners'):
            chosen[chosen.index('water')] = 'colour' if 'colour' not in chosen else 'clod'
        if n >= 90:
            chosen.append('colour')
        # A design the planner cannot win even with many steps loses mechanics, last first.
        chosen = chosen[:max(1, len(chosen) - drop)]
        # Food sinks best on boards without inner holes (a lone piece beside a hole is a trap).
        if 'food' in chosen and shape not in ('full', 'corners', 'cross'):
            shape = 'full'
        L = Level(n, shape, colours)
        for m in chosen:
            if m == 'colour':
                L.colour(rng.randint(1, L.colours), int(min(40, 16 * grow) * 5 / L.colours))
            elif m == 'ice':
                L.pieces(8, 4, range(2, 6))
            elif m == 'clod':
                L.pieces(10, min(10, int(5 * grow)))
            elif m == 'wood':
                L.pieces(11, min(6, int(3 * grow)), range(1, 7))
            elif m == 'stone':
                L.stone(4 + n % 3)
                if len(chosen) == 1:
                    L.colour(rng.randint(1, L.colours), int(min(40, 18 * grow) * 5 / L.colours))
            elif m == 'water':
                L.flood(min(16, int(9 * grow)))
            elif m == 'fruit':
                L.fruit(1 + (n > 50))
            elif m == 'food':
                L.food(rng.sample(range(4), 1))
                # At most five colours, four from level 60 on where the steps are tight: food
                # needs the pieces under it gone, and lone bottom pieces are the trap.
                L.colours = min(L.colours, 4 if n >= 60 else 5)
                # A row clear low down: it takes the bottom piece under the food with it.
                if L.food_columns:
                    column = next(iter(L.food_columns))
                    side = column + 1 if column < 7 else column - 1
                    if L.cells[7][side] == -1:
                        L.prop(1, side, 7)
            elif m == 'monster':
                L.monster(int(2000 * grow), rng.choice([0, 0, rng.randint(1, L.colours)]))
        if n % 7 == 0:
            L.pair(rng.choice([1, 2, 3]), rng.choice([1, 2, 3, 4 + rng.randint(0, L.colours - 1)]))
        elif n % 5 == 0:
            L.prop(rng.choice([1, 2, 3]))
        L.steps = 30
    return L


# --- the file ------------------------------------------------------------------------------

def plist_text(levels):
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', '<dict>', '    <key>MaxLevel</key>', '    <string>%d</string>' % len(levels)]
    order = ['setting', 'blisters', 'monster', 'MaxStep', 'starScore', 'DelElement'] + SINGLE_KEYS + ['Probabily']
    for i, level in enumerate(levels):
        out += ['    <key>level%d</key>' % i, '    <dict>']
        for key in order:
            value = level[key]
            out.append('        <key>%s</key>' % key)
            if isinstance(value, list):
                if not value:
                    out.append('        <array/>')
                else:
                    out.append('        <array>')
                    out += ['            <string>%s</string>' % v for v in value]
                    out.append('        </array>')
            else:
                out.append('        <string>%s</string>' % value)
        out.append('    </dict>')
    out += ['</dict>', '</plist>', '']
    return '\n'.join(out)


def load_json(path):
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        return json.load(f)


def build():
    tuning = load_json(TUNING)
    steps = tuning.get('steps', {})
    stars = tuning.get('stars', {})
    guided = load_json(GUIDED)
    levels = []
    for n in range(COUNT):
        if n in GUIDED_LEVELS:
            level = dict(guided[str(n)])
            if str(n) in steps:
                level['MaxStep'] = str(steps[str(n)])
        else:
            level = design(n, tuning.get('drop', {}).get(str(n), 0)).as_dict(steps)
        if str(n) in stars:
            level['starScore'] = stars[str(n)]
        levels.append(level)
    return levels


def write():
    with open(LEVEL_FILE, 'w') as f:
        f.write(plist_text(build()))


def checker(build_dir):
    return os.path.join(build_dir, 'tools', 'levelcheck', 'starfall-levels')


def win_rates(build_dir, player, plays, seed, levels=None):
    command = [checker(build_dir), 'check', '--player', player, '--plays', str(plays), '--seed', str(seed),
               '--file', LEVEL_FILE]
    if levels:
        command += ['--levels', ','.join(str(n) for n in levels)]
    out = subprocess.run(command, capture_output=True, text=True)
    rates = {}
    for line in out.stdout.splitlines():
        m = re.match(r'\s*(\d+) %s\s+\d+\s+(\d+)' % player, line)
        if m:
            rates[int(m.group(1))] = int(m.group(2)) / 100.0
    return rates


def random_band(level):
    """What random play may win (floor, ceiling; None where it is free): the first ten levels
    often, from level 60 on less and less, the last ten rarely."""
    if level < 10:
        return 0.75, None
    if level >= 90:
        return None, 0.10
    if level >= 60:
        return None, 0.50 - 0.35 * (level - 60) / 29
    return None, None


PLANNER_FLOOR = 0.66  # what the tune keeps the planner above, with room for the 60 % band


def next_steps(level, current, planner, rand):
    """The steps for the next round, from the planner's rate against the wave and random play's
    against its band; random play's ceiling wins over the wave while the planner keeps its floor."""
    want = wave(level)
    floor, ceiling = random_band(level)
    if planner < PLANNER_FLOOR:
        return current + max(2, round((want - planner) * 20))
    if ceiling is not None and rand is not None and rand > ceiling + 0.02:
        return current - max(1, round((rand - ceiling) * 20))
    if floor is not None and rand is not None and rand < floor - 0.02:
        return current + max(1, round((floor - rand) * 20))
    if planner < want - 0.06:
        up = max(1, round((want - planner) * 20))
        if ceiling is not None and rand is not None:
            up = min(up, max(0, round((ceiling - rand) * 15)))
        return current + up
    if planner > want + 0.06 and (floor is None or rand is None or rand > floor + 0.05):
        return current - max(1, round((planner - want) * 15))
    return current


def tune(build_dir, rounds, plays):
    tuning = load_json(TUNING)
    steps = tuning.setdefault('steps', {})
    guided = load_json(GUIDED)
    for rnd in range(rounds):
        write()
        seed = 1000 + rnd * plays
        rates = win_rates(build_dir, 'planner', plays, seed)
        banded = [n for n in rates if random_band(n) != (None, None)]
        randoms = win_rates(build_dir, 'random', plays, seed, banded)
        moved = 0
        for n, rate in sorted(rates.items()):
            current = int(steps.get(str(n), guided[str(n)]['MaxStep'] if n in GUIDED_LEVELS else design(n).steps))
            new = next_steps(n, current, rate, randoms.get(n))
            if rate < 0.6 and current >= 60 and n not in GUIDED_LEVELS:
                drops = tuning.setdefault('drop', {})
                drops[str(n)] = drops.get(str(n), 0) + 1
                new = 35
            new = max(8, min(70, new))
            if new != current:
                moved += 1
            steps[str(n)] = new
        late = [randoms[n] for n in range(90, COUNT) if n in randoms]
        print('round %d: %d levels moved, mean planner win rate %.2f, random on the last ten %.2f'
              % (rnd, moved, sum(rates.values()) / max(1, len(rates)), sum(late) / max(1, len(late))), flush=True)
        with open(TUNING, 'w') as f:
            json.dump(tuning, f, indent=1, sort_keys=True)
        if moved == 0:
            break
    write()


def sweep(build_dir, levels, low, high, plays):
    """Prints planner and random win rates of each level at every step count from low to high,
    to pick steps by hand where the tune's rounds are too noisy. The variants are played as
    copies in the places of other levels (not the guided ones) of a scratch file."""
    base = build()
    guided = load_json(GUIDED)
    drops = load_json(TUNING).get('drop', {})
    places = [n for n in range(COUNT) if n not in GUIDED_LEVELS]
    variants = [(n, s) for n in levels for s in range(low, high + 1)]
    handle, scratch = tempfile.mkstemp(prefix='starfall-sweep-', suffix='.xml')
    os.close(handle)
    rates = {}
    try:
        for first in range(0, len(variants), len(places)):
            chunk = list(zip(places, variants[first:first + len(places)]))
            file = list(base)
            for place, (n, s) in chunk:
                level = dict(guided[str(n)]) if n in GUIDED_LEVELS else design(n, drops.get(str(n), 0)).as_dict({})
                level['MaxStep'] = str(s)
                level['starScore'] = base[n]['starScore']
                file[place] = level
            with open(scratch, 'w') as f:
                f.write(plist_text(file))
            for player in ('planner', 'random'):
                command = [checker(build_dir), 'check', '--player', player, '--plays', str(plays),
                           '--file', scratch, '--levels', ','.join(str(p) for p, _ in chunk)]
                out = subprocess.run(command, capture_output=True, text=True).stdout
                for line in out.splitlines():
                    m = re.match(r'\s*(\d+) %s\s+\d+\s+(\d+)' % player, line)
                    if m:
                        rates[(dict(chunk)[int(m.group(1))], player)] = int(m.group(2))
    finally:
        if os.path.exists(scratch):
            os.remove(scratch)
    for n in levels:
        print('level %d (planner/random win %%): %s' % (n, ' '.join(
            '%d:%s/%s' % (s, rates.get(((n, s), 'planner'), '-'), rates.get(((n, s), 'random'), '-'))
            for s in range(low, high + 1))))


def stars(build_dir, plays):
    tuning = load_json(TUNING)
    table = tuning.setdefault('stars', {})
    write()
    out = subprocess.run([checker(build_dir), 'stars', '--plays', str(plays), '--file', LEVEL_FILE],
                         capture_output=True, text=True)
    for line in out.stdout.splitlines():
        m = re.match(r'level(\d+) starScore (\d+,\d+,\d+)', line)
        if m:
            table[m.group(1)] = m.group(2)
    with open(TUNING, 'w') as f:
        json.dump(tuning, f, indent=1, sort_keys=True)
    write()


if __name__ == '__main__':
    command = sys.argv[1] if len(sys.argv) > 1 else 'write'
    build_dir = os.environ.get('STARFALL_BUILD', os.path.join(ROOT, 'build'))
    if command == 'write':
        write()
    elif command == 'tune':
        tune(build_dir, int(sys.argv[2]) if len(sys.argv) > 2 else 8, int(sys.argv[3]) if len(sys.argv) > 3 else 60)
    elif command == 'stars':
        stars(build_dir, 30)
    elif command == 'sweep' and len(sys.argv) == 5:
        sweep(build_dir, [int(n) for n in sys.argv[2].split(',')], int(sys.argv[3]), int(sys.argv[4]), 200)
    else:
        sys.exit(__doc__)
