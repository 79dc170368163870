#!/usr/bin/env python3
"""The campaign of data/level/levelPoint.xml: 100 levels written from the designs below.

  campaign.py write            writes the level file from the designs and tuning.json
  campaign.py fit [PLAYS [LEVELS]]
                               steps from the level: plays each level (or only LEVELS, such as
                               23,31) with the lookahead player on plenty of steps, then with
                               lookahead, casual and random play at a range of step counts around
                               what lookahead used, keeps per level the count that meets its band,
                               writes tuning.json and the level file
  campaign.py stars [PLAYS [LEVELS]]
                               sets every level's (or LEVELS') star scores from `starfall-levels
                               stars` (casual's and lookahead's wins, 200 plays by default)
  campaign.py sweep LEVELS LOW HIGH
                               planner and random win rates (200 plays) of each level (such as
                               90,91) at every step count from LOW to HIGH

Levels 0, 1, 2, 4, 5 and 9 keep the layouts the new-player guide points at (taken from
guided.json); only their steps and star scores are tuned. Every other level is built here:
each mechanic first alone on an easy level of its own, then in rotation to the end, each level
on a board shape of its own with placed pieces; a hard level every eighth from 23 (the saw-tooth's
teeth, the campaign's hardest tenth), a breather on the plain square after each. The breathers
(INTRO_BREATHERS and those plain squares) are the levels a good player may win with most of the
steps to spare. Layouts are drawn from generators seeded with the level number, so a write is
repeatable.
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

# Every mechanic comes in alone on an easy level of its own, in this order (the guide's levels
# 0, 1, 2, 4, 5 and 9 between them), then returns in rotation until the end.
INTRODUCED = {3: 'clod', 6: 'ice', 7: 'fruit', 8: 'food', 10: 'water', 11: 'colour', 12: 'stone',
              13: 'wood', 14: 'monster', 15: 'props', 16: 'bucket'}
ROTATION = ['ice', 'water', 'fruit', 'food', 'clod', 'wood', 'stone', 'monster', 'bucket', 'props']
# A hard level every eight from 23 on, the breather after each: the saw-tooth. The hard ones are
# the campaign's hardest tenth, hard for a look-ahead player too.
def is_hard(n):
    return n >= 20 and n % 8 == 7


HARD_THEMES = ['wood', 'water', 'clod', 'food', 'fruit']
AIMED = {n: 'food' for n in (39, 47, 55, 61, 63, 79, 90, 95, 96)}
# Levels whose targets a casual player met in two taps or so: more to collect.
BOOST = {13: 2.0, 16: 1.8, 35: 1.8, 43: 1.8, 39: 1.9, 63: 1.3}
# Introductions a new player should pass almost always: fewer of their pieces to clear than are
# placed (level 5 keeps the guide's layout, the rocket's column included).
EASED = {3: {'clod': '4'}, 5: {'clod': '2'}}
# The breathers: levels meant to be won with steps to spare. The first twenty's introductions and
# the plain square after every hard level; a good player need not use 40 % of their steps.
INTRO_BREATHERS = (0, 3, 5, 7, 8, 11, 13, 15, 19)


def is_breather(n):
    return n in INTRO_BREATHERS or (n >= 20 and n % 8 == 0)


MORE_SHAPES = {
    'tee': ['.........', '.........', '.........', '  .....  ', '  .....  ', '  .....  ', '  .....  ',
            '  .....  ', '  .....  '],
    'vee': ['.........', '.........', ' ....... ', ' ....... ', '  .....  ', '  .....  ', '   ...   ',
            '   ...   ', '   ...   '],
    'arch': ['.........', '.........', '.........', '.........', '...   ...', '...   ...', '...   ...',
             '...   ...', '...   ...'],
    'steps': ['...      ', '....     ', '.....    ', '......   ', '.......  ', '........ ', '.........',
              '.........', '.........'],
    'window': ['.........', '.........', '.. ... ..', '.. ... ..', '.........', '.. ... ..', '.. ... ..',
               '.........', '.........'],
    'castle': ['. . . . .', '.........', '.........', '.........', '.........', '.........', '.........',
               '.........', '.........'],
    'bowl': ['.       .', '..     ..', '...   ...', '.........', '.........', '.........', '.........',
             '.........', '.........'],
    'split': ['.... ....', '.... ....', '.... ....', '.........', '.........', '.........', '.... ....',
              '.... ....', '.... ....'],
}
SHAPES.update(MORE_SHAPES)
# Shapes a column of food can sink through (no inner holes under the top row's middle columns).
FOOD_SHAPES = ('full', 'corners', 'cross', 'castle', 'bowl')
# Shapes ice may spread on without walling pieces in.
ICE_SHAPES = ('full', 'corners', 'diamond', 'cross', 'castle', 'bowl')


def shape_for(n, theme):
    rng = random.Random(7000 + n)
    names = [k for k in SHAPES if k != 'full']
    if theme == 'food':
        names = [k for k in FOOD_SHAPES if k != 'full']
    if theme == 'ice':
        names = [k for k in ICE_SHAPES if k != 'full']
    return names[(n * 5 + rng.randrange(len(names))) % len(names)]


def add_mechanic(L, m, n, rng, strength):
    grow = strength
    if m == 'colour':
        L.colour(rng.randint(1, L.colours), int(min(45, 16 * grow) * 5 / L.colours))
    elif m == 'ice':
        L.pieces(8, 2 + 2 * int(grow), range(2, 7))
    elif m == 'clod':
        L.pieces(10, min(12, int(5 * grow)))
    elif m == 'wood':
        L.pieces(11, min(8, int(3 * grow)), range(1, 7))
    elif m == 'stone':
        L.stone(3 + n % 4)
        L.colour(rng.randint(1, L.colours), int(min(40, 15 * grow) * 5 / L.colours))
    elif m == 'water':
        L.flood(min(24, int(10 * grow)))
    elif m == 'fruit':
        L.fruit(1 + (grow > 1.6))
    elif m == 'food':
        L.food(rng.sample(range(4), 1 + (grow > 1.7)))
        L.colours = min(L.colours, 5)
    elif m == 'monster':
        L.monster(int(1800 * grow), rng.choice([0, rng.randint(1, L.colours)]))
    elif m == 'bucket':
        kind = rng.randint(1, L.colours)
        L.prop(3 + kind)
        L.colour(kind, int(min(50, 20 * grow) * 5 / L.colours))
    elif m == 'props':
        L.pair(rng.choice([1, 2, 3]), rng.choice([1, 2, 3]))
        L.pieces(10, min(10, int(4 * grow)))


def design(n, drop=0):
    """Level n (not a guided one). The first thirty bring the mechanics in one at a time, then
    each level has a theme from the rotation, a board shape of its own and placed pieces; every
    eighth level from 23 is a hard one, the one after it a breather (the plain square)."""
    rng = random.Random(n)
    if n in INTRODUCED:
        theme = INTRODUCED[n]
        shape = {'clod': 'corners', 'ice': 'full', 'fruit': 'diamond', 'food': 'full', 'water': 'corners',
                 'colour': 'hourglass', 'stone': 'arch', 'wood': 'ring', 'monster': 'cross', 'props': 'window',
                 'bucket': 'notch'}[theme]
        L = Level(n, shape, 5 if theme != 'food' else 4)
        add_mechanic(L, theme, n, rng, BOOST.get(n, 1.0))
        L.steps = 30
        return L
    if n < 20:
        # Two mechanics met before, gently.
        pair = [('ice', 'colour'), ('clod', 'water'), ('fruit', 'colour')][n % 3]
        L = Level(n, shape_for(n, pair[0]), 5)
        for m in pair:
            add_mechanic(L, m, n, rng, 1.0)
        L.steps = 30
        return L
    strength = (1 + (n - 20) / 80.0) * BOOST.get(n, 1.0)
    if is_breather(n):
        L = Level(n, 'full', 5)
        L.colour(rng.randint(1, 5), int(14 * strength))
        L.colour(rng.randint(1, 5), int(10 * strength))
        L.steps = 30
        return L
    theme = ROTATION[(n * 3) % len(ROTATION)]
    if is_hard(n):
        # What a player must aim at: blockers, water, food and fruit reward thinking ahead.
        theme = HARD_THEMES[(n // 8) % len(HARD_THEMES)]
    # Where random taps came too close to a thinking player's rate, food: it sinks only for a
    # player who clears under it.
    theme = AIMED.get(n, theme)
    others = [m for m in ROTATION + ['colour'] if m != theme]
    if theme == 'food':
        others = [m for m in others if m not in ('ice', 'stone', 'wood', 'fruit')]
    if theme == 'ice':
        others = [m for m in others if m in ('colour', 'water', 'monster', 'bucket')]
    k = 1 if n < 50 and not is_hard(n) else 2
    chosen = [theme] + rng.sample(others, k)
    if 'food' in chosen[1:]:
        chosen.remove('food')
        chosen.insert(0, 'food')
    if 'ice' in chosen and 'food' in chosen:
        chosen.remove('ice')
    chosen = chosen[:max(1, len(chosen) - drop)]
    shape = shape_for(n, chosen[0])
    if 'food' in chosen:
        shape = shape if shape in FOOD_SHAPES else 'corners'
    if 'ice' in chosen and shape not in ICE_SHAPES:
        shape = 'full'
    colours = 6 if (n % 5 == 0 and 'food' not in chosen and 'ice' not in chosen) else 5
    L = Level(n, shape, colours)
    for m in chosen:
        add_mechanic(L, m, n, rng, strength * (1.2 if is_hard(n) else 1.0))
    if not any(L.colour_targets) and 'monster' not in chosen and is_hard(n):
        L.colour(rng.randint(1, L.colours), int(12 * strength))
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
        if is_breather(i):
            out += ['        <key>breather</key>', '        <string>1</string>']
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
        level.update(EASED.get(n, {}))
        if str(n) in stars:
            level['starScore'] = stars[str(n)]
        levels.append(level)
    return levels


def write():
    with open(LEVEL_FILE, 'w') as f:
        f.write(plist_text(build()))


def checker(build_dir):
    return os.path.join(build_dir, 'tools', 'levelcheck', 'starfall-levels')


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


def stars(build_dir, plays, only=None):
    tuning = load_json(TUNING)
    table = tuning.setdefault('stars', {})
    write()
    command = [checker(build_dir), 'stars', '--plays', str(plays), '--jobs', str(JOBS), '--file', LEVEL_FILE]
    if only:
        command += ['--levels', ','.join(str(n) for n in only)]
    out = subprocess.run(command, capture_output=True, text=True)
    for line in out.stdout.splitlines():
        m = re.match(r'level(\d+) starScore (\d+,\d+,\d+)', line)
        if m:
            table[m.group(1)] = m.group(2)
    with open(TUNING, 'w') as f:
        json.dump(tuning, f, indent=1, sort_keys=True)
    write()


JOBS = int(os.environ.get('STARFALL_JOBS', '6'))
KEPT_STEPS = (0,)
FACTORS = (0.9, 1.0, 1.15, 1.3, 1.5, 1.75, 2.0, 2.4)
EARLY_FACTORS = (1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0)


def table(build_dir, path, players, plays, seed=1, levels=None):
    """{(level, player): (win rate, mean steps left)} of one check of the file."""
    command = [checker(build_dir), 'check', '--plays', str(plays), '--seed', str(seed), '--jobs', str(JOBS),
               '--file', path, '--fps', '15']
    if levels:
        command += ['--levels', ','.join(str(n) for n in levels)]
    for p in players:
        command += ['--player', p]
    out = subprocess.run(command, capture_output=True, text=True).stdout
    rates = {}
    for line in out.splitlines():
        m = re.match(r'\s*(\d+) (\w+)\s+\d+\s+(\d+)\s+([\d.]+)', line)
        if m:
            rates[(int(m.group(1)), m.group(2))] = (int(m.group(3)) / 100.0, float(m.group(4)))
    return rates


def random_cap(n):
    return 1.0 if n < 20 else 0.6 if n < 60 else 0.25


def choose_steps(n, options, used=None):
    """From [(steps, lookahead, casual, random)] ascending: the steps that put level n where the
    saw-tooth wants it (see BALANCE.md's bands). A rate is trusted no higher than the mean of it
    and its neighbours: a count at the knee of the curve is noise away from a much lower rate."""
    smooth = []
    for i, o in enumerate(options):
        near = options[max(0, i - 1):i + 2]
        smooth.append((o[0], min(o[1], sum(x[1] for x in near) / len(near)), o[2], o[3]))
    options = smooth
    cap = random_cap(n) - 0.03
    calm = [o for o in options if o[3] <= cap]
    if used and n >= 20 and not is_breather(n):
        # A good player needs at least 40 % of the steps: no more than that allows.
        calm = [o for o in calm if o[0] <= used / 0.45] or calm[:1]

    def first(pred, pool):
        for o in pool:
            if pred(o):
                return o
        return None
    pick = None
    if n < 10:
        pick = first(lambda o: o[2] >= 0.95, options)
    elif n < 20:
        pick = first(lambda o: o[2] >= 0.85 and o[1] >= 0.97, options)
    elif is_hard(n):
        pick = first(lambda o: o[1] >= 0.85 and o[2] <= 0.35, calm) or first(lambda o: o[1] >= 0.87, calm)
    elif is_breather(n):
        pick = first(lambda o: o[2] >= 0.8 and o[1] >= 0.97, calm)
    else:
        pick = first(lambda o: o[1] >= 0.95 and o[2] >= 0.5, calm) or first(lambda o: o[1] >= 0.95, calm)
    if pick is None and n < 20:
        pick = options[-1]
    if pick is None:
        pick = max(calm, key=lambda o: o[1]) if calm else options[-1]
    return pick


def fit(build_dir, plays, only=None):
    """Steps from the level: the look-ahead player's use of them with plenty, then every level
    played at a range of step counts around that use, and the count kept that meets its band.
    With `only`, those levels alone; the others keep their steps."""
    # Level 0 keeps the guide's steps: the first level is a breather whatever it asks.
    fitted = [n for n in (only or range(COUNT)) if n not in KEPT_STEPS]
    tuning = load_json(TUNING)
    kept = dict(tuning.get('steps', {}))
    tuning['steps'] = dict(kept, **{str(n): 90 for n in fitted})
    with open(TUNING, 'w') as f:
        json.dump(tuning, f, indent=1, sort_keys=True)
    write()
    base = table(build_dir, LEVEL_FILE, ['lookahead'], max(10, plays // 2), levels=fitted)
    used = {n: max(4.0, 90 - base.get((n, 'lookahead'), (0, 0))[1]) for n in fitted}
    levels = build()
    variants = []
    for n in fitted:
        counts = sorted({max(6, int(round(used[n] * f))) for f in (EARLY_FACTORS if n < 20 else FACTORS)})
        variants += [(n, c) for c in counts]
    handle, scratch = tempfile.mkstemp(prefix='starfall-fit-', suffix='.xml')
    os.close(handle)
    try:
        scratch_levels = []
        for n, c in variants:
            level = dict(levels[n])
            level['MaxStep'] = str(c)
            scratch_levels.append(level)
        with open(scratch, 'w') as f:
            f.write(plist_text(scratch_levels))
        rates = table(build_dir, scratch, ['lookahead', 'casual', 'random'], plays)
    finally:
        os.remove(scratch)
    options = {}
    for i, (n, c) in enumerate(variants):
        options.setdefault(n, []).append(
            (c,) + tuple(rates.get((i, p), (0, 0))[0] for p in ('lookahead', 'casual', 'random')))
    steps = dict(kept)
    for n in fitted:
        pick = choose_steps(n, options[n], used[n])
        steps[str(n)] = pick[0]
        print('level %d: used %.1f, options %s -> %s' % (n, used[n], ' '.join(
            '%d:%.0f/%.0f/%.0f' % (o[0], o[1] * 100, o[2] * 100, o[3] * 100) for o in options[n]), pick[0]),
            flush=True)
    tuning['steps'] = steps
    with open(TUNING, 'w') as f:
        json.dump(tuning, f, indent=1, sort_keys=True)
    write()


if __name__ == '__main__':
    command = sys.argv[1] if len(sys.argv) > 1 else 'write'
    build_dir = os.environ.get('STARFALL_BUILD', os.path.join(ROOT, 'build'))
    if command == 'write':
        write()
    elif command == 'stars':
        stars(build_dir, int(sys.argv[2]) if len(sys.argv) > 2 else 200,
              [int(n) for n in sys.argv[3].split(',')] if len(sys.argv) > 3 else None)
    elif command == 'fit':
        fit(build_dir, int(sys.argv[2]) if len(sys.argv) > 2 else 40,
            [int(n) for n in sys.argv[3].split(',')] if len(sys.argv) > 3 else None)
    elif command == 'sweep' and len(sys.argv) == 5:
        sweep(build_dir, [int(n) for n in sys.argv[2].split(',')], int(sys.argv[3]), int(sys.argv[4]), 200)
    else:
        sys.exit(__doc__)
