#!/usr/bin/env python3
"""Every level's opening screen side by side: build/levels-sheet.png.

  tools/levelcheck/contact-sheet.py [BUILD_DIR]

Runs the built game headless on each level of the built pack (its level file is
data/level/levelPoint.xml, copied in by the data_pack target) for 480 steps at a quarter of the
design size, and lays the screenshots out ten to a row, level 0 top left, each numbered.
Standard library only: the PNGs are read and written with zlib.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))
PER_ROW = 10
GAP = 6
LABEL = 14  # pixels above each picture for its number

# 3 x 5 digits, one string of rows per digit.
DIGITS = ['111101101101111', '010110010010111', '111001111100111', '111001111001111', '101101111001001',
          '111100111001111', '111100111101111', '111001001001001', '111101111101111', '111101111001111']


def read_png(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('%s is not a PNG' % path)
    pos, idat, width, height, channels = 8, b'', 0, 0, 3
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour = struct.unpack('>IIBB', body[:10])
            if depth != 8 or colour not in (2, 6):
                raise ValueError('%s: only 8-bit RGB or RGBA' % path)
            channels = 3 if colour == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        rows.append(bytes(line) if channels == 3 else bytes(b for i, b in enumerate(line) if i % 4 != 3))
    return width, height, rows


def write_png(path, width, height, rows):
    raw = b''.join(b'\x00' + bytes(row) for row in rows)

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b''))


def level_count(level_file):
    import re
    with open(level_file) as f:
        m = re.search(r'<key>MaxLevel</key>\s*<string>(\d+)</string>', f.read())
    return int(m.group(1)) if m else 0


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, 'build')
    subprocess.run(['cmake', '--build', build, '--target', 'starfall', 'data_pack'], check=True,
                   stdout=subprocess.DEVNULL)
    game = os.path.join(build, 'hosts', 'desktop', 'starfall')
    data = os.path.join(build, 'data')
    count = level_count(os.path.join(data, 'level', 'levelPoint.xml'))
    shots = []
    with tempfile.TemporaryDirectory(prefix='starfall-sheet-') as work:
        for n in range(count):
            shot = os.path.join(work, 'level%d.png' % n)
            subprocess.run([game, '--headless', '--mute', '--data', data, '--profile',
                            os.path.join(work, 'profile%d.sqlite' % n), '--level', str(n), '--frames', '480',
                            '--scale', '0.25', '--clock', '1800000000', '--screenshot', shot],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            shots.append(read_png(shot))
    w, h = shots[0][0], shots[0][1]
    columns = min(PER_ROW, count)
    lines = (count + PER_ROW - 1) // PER_ROW
    width = columns * (w + GAP) + GAP
    height = lines * (h + GAP + LABEL) + GAP
    sheet = [bytearray(b'\x28\x28\x30' * width) for _ in range(height)]
    for n, (sw, sh, rows) in enumerate(shots):
        x0 = GAP + (n % PER_ROW) * (w + GAP)
        y0 = GAP + (n // PER_ROW) * (h + GAP + LABEL) + LABEL
        for y in range(min(sh, h)):
            sheet[y0 + y][x0 * 3:(x0 + min(sw, w)) * 3] = rows[y][:min(sw, w) * 3]
        for d, digit in enumerate(str(n)):
            for i, bit in enumerate(DIGITS[int(digit)]):
                if bit == '1':
                    for dy in range(2):
                        for dx in range(2):
                            y = y0 - LABEL + 2 + (i // 3) * 2 + dy
                            x = x0 + d * 8 + (i % 3) * 2 + dx
                            sheet[y][x * 3:x * 3 + 3] = b'\xf0\xf0\xf0'
    out = os.path.join(build, 'levels-sheet.png')
    write_png(out, width, height, sheet)
    print(out)


if __name__ == '__main__':
    main()
