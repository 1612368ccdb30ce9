#!/usr/bin/env python3
"""A visitor who reads the words of the running program as a person does.

Usage: aiming_visitor.py FRAME_FILE OUT_FILE MODE [WORDS]

The program runs with --frame-file FRAME_FILE --frame-words (its words of
each frame: word, x, y, width, height from the top left) and writes its
lines to OUT_FILE. MODE is "hand" (a mouse: the pointer goes to the word in
small steps over about 200 ms, one step a frame, looks again and aims again
if the word has moved, then rests), "jump" (a touch screen: the pointer
jumps onto the word) or "slow" (a person who aims by eye: looks, takes 3 s,
counted in frames, to set out, then brings the pointer where the word was
seen, in small steps without looking again, and rests; when another word or
none is read, looks again (up to 2 s for a word turned out of sight) and
aims anew, at most twice, at a part of the
word that no other covers if its middle is covered; its word must be read
within the three tries). For each of WORDS (10) words, picked from what is on
screen now (type of at least 8 pixels, unique on screen, no other word over its middle, in turn from each
part of the screen, so that the words are spread over it and some lie on
the outer rings) and moving no faster than a ring turns, it waits up to 5 s (125 frames at the program's pace) for
"read: WORD". After each word read, a double click must grow that word (the
program's line names it). Prints a line per word and the summary
"read R of N, median T ms, grown G of R"; waits for frames, never for a
fixed time.
"""
import statistics
import subprocess
import sys
import time

frame_file, out_file, mode = sys.argv[1], sys.argv[2], sys.argv[3]
count = int(sys.argv[4]) if len(sys.argv) > 4 else 10
FRAMES_PER_WORD = 125  # 5 s at 25 frames a second
LEAST_EM = 8
VERBOSE = bool(__import__('os').environ.get('VISITOR_VERBOSE'))


def frame():
    """The frame count and the words of the last frame."""
    for _ in range(1000):
        try:
            with open(frame_file) as f:
                lines = f.read().split('\n')
            n = int(lines[0])
            break
        except (OSError, ValueError, IndexError):
            continue
    else:
        raise SystemExit('FAIL: no frame file')
    words = []
    for line in lines[1:]:
        parts = line.split('\t')
        if len(parts) == 5:
            words.append((parts[0], *map(float, parts[1:])))
    return n, words


def next_frame(after):
    """Waits until a frame after `after` has been drawn; its count and words."""
    deadline = time.monotonic() + 60
    while time.monotonic() < deadline:
        n, words = frame()
        if n > after:
            return n, words
        time.sleep(0.005)  # polling the frame file, not a fixed wait
    raise SystemExit('FAIL: no frame drawn for a minute')


def out_lines():
    with open(out_file) as f:
        return f.read().splitlines()


def xdo(*args):
    subprocess.run(['xdotool', *map(str, args)], check=True)


def move(x, y):
    """The pointer to x, y, kept on the screen (a word may have turned off it)."""
    xdo('mousemove', min(max(round(x), 0), width - 1), min(max(round(y), 0), height - 1))


def pointer():
    out = subprocess.run(['xdotool', 'getmouselocation', '--shell'], check=True,
                         capture_output=True, text=True).stdout
    values = dict(line.split('=') for line in out.split())
    return int(values['X']), int(values['Y'])


def screen_size():
    out = subprocess.run(['xdotool', 'getdisplaygeometry'], check=True, capture_output=True,
                         text=True).stdout.split()
    return int(out[0]), int(out[1])


def centre(w):
    return (w[1] + w[3] / 2, w[2] + w[4] / 2)


def find(words, text, near):
    """The word of that text nearest to where it was seen last, or None."""
    found = [w for w in words if w[0] == text]
    if not found:
        return None
    return min(found, key=lambda w: (centre(w)[0] - near[0]) ** 2 + (centre(w)[1] - near[1]) ** 2)


def inside(w, x, y):
    return w[1] <= x <= w[1] + w[3] and w[2] <= y <= w[2] + w[4]


width, height = screen_size()
# The parts of the screen the words are picked from in turn: a 3 x 3 grid,
# the corners and edges (the outer rings) first.
cells = [(0, 0), (2, 2), (2, 0), (0, 2), (1, 0), (1, 2), (0, 1), (2, 1), (1, 1)]


def pick(words, earlier, cell, taken, strict):
    texts = [w[0] for w in words]
    def ok(w):
        cx, cy = centre(w)
        # A word a person can read: it moves at most as fast as a ring
        # turns (200 px/s) over the last five frames.
        before = find(earlier, w[0], (cx, cy))
        if before is None or abs(centre(before)[0] - cx) + abs(centre(before)[1] - cy) > 40:
            return False
        # A word seen clearly: no other word's box around its middle.
        # (Where the tree is dense, a larger box around it is let by: a
        # word seen at a slant, its box mostly empty.)
        if any(o is not w and o[1] <= cx <= o[1] + o[3] and o[2] <= cy <= o[2] + o[4] and
               (strict or o[3] * o[4] <= 4 * w[3] * w[4]) for o in words):
            return False
        return (min(w[3], w[4]) >= LEAST_EM and texts.count(w[0]) == 1 and w[0] not in taken and
                40 <= cx < width - 40 and 40 <= cy < height - 40 and
                int(cx * 3 // width) == cell[0] and int(cy * 3 // height) == cell[1])
    fitting = [w for w in words if ok(w)]
    if not fitting:
        return None
    # Of the part's words, the one farthest from the middle (outer rings);
    # a slow visitor, who aims by eye, the largest, as a person picks a word
    # that reads well from afar.
    if mode == 'slow':
        return max(fitting, key=lambda w: min(w[3], w[4]))
    return max(fitting, key=lambda w: abs(centre(w)[0] - width / 2) + abs(centre(w)[1] - height / 2))


def aim(n, target):
    """Brings the pointer onto the word (by hand or by a jump); the frame
    count after it and the word as it is now, or None when it went."""
    text, seen = target[0], centre(target)
    for _ in range(3):
        n, words = next_frame(n)
        w = find(words, text, seen)
        if w is None:
            return n, None
        seen = centre(w)
        x0, y0 = pointer()
        tx, ty = seen
        if mode == 'jump':
            move(tx, ty)
        else:
            steps = 5
            for i in range(1, steps + 1):
                move(x0 + (tx - x0) * i / steps, y0 + (ty - y0) * i / steps)
                n, words = next_frame(n)
        n, words = next_frame(n)
        w = find(words, text, seen)
        if w is None:
            return n, None
        if VERBOSE:
            print(f'  aimed at {text} {tuple(round(c) for c in seen)}: pointer {pointer()}, word now {w[1:]}')
        if inside(w, *pointer()):
            return n, w
    return n, w


LOOK_FRAMES = 75  # a slow visitor's look-aim cycle: 3 s from the look to the move
SLOW_FRAMES_PER_WORD = 3 * (LOOK_FRAMES + 35)  # three cycles, each with its rest


def showing_part(words, w, instead):
    """Where a person aims at the word w: its middle, or, where other words
    lie over that, the part of it (along a word lying level or upright, or
    about the middle of one at a slant) that the fewest others cover, keeping off the words read instead of it (the
    person saw them come up there)."""
    cx, cy = centre(w)
    points = [(cx, cy)]
    for f in (0.3, 0.15, 0.4):
        if w[3] > 2 * w[4]:
            points += [(cx - f * w[3], cy), (cx + f * w[3], cy)]
        elif w[4] > 2 * w[3]:
            points += [(cx, cy - f * w[4]), (cx, cy + f * w[4])]
    if w[3] <= 2 * w[4] and w[4] <= 2 * w[3]:
        points += [(cx + fx * w[3], cy + fy * w[4]) for fx in (-0.25, 0.25) for fy in (-0.25, 0.25)]

    def covered(p):
        return sum(10 if o[0] in instead else 1 for o in words if o is not w and inside(o, *p))
    return min(points, key=covered)


def slow_aim(n, seen):
    """A slow visitor's aim: looks (the word is at `seen` then), takes 3 s
    (counted in frames) to decide and set out, then brings the pointer to
    where the word was seen, in five steps, without looking again. The frame
    count after the move."""
    for _ in range(LOOK_FRAMES):
        n, _ = next_frame(n)
    x0, y0 = pointer()
    tx, ty = seen
    for i in range(1, 6):
        move(x0 + (tx - x0) * i / 5, y0 + (ty - y0) * i / 5)
        n, _ = next_frame(n)
    return n


tries = [0]  # the slow visitor's aims at the last word


def slow_visit(n, target):
    """Aims at the word as a slow visitor does: look, 3 s, move, rest a
    second; when another word or none is read, looks where the word is now
    and aims again, at most twice. Whether it was read, and the frame count."""
    text, seen = target[0], centre(target)
    before = len(out_lines())
    for attempt in range(3):
        tries[0] = attempt + 1
        if attempt:
            # A look: where the word is now, in the frame on the screen (a
            # word turned out of sight is looked for up to 2 s).
            for _ in range(50):
                n, words = next_frame(n)
                w = find(words, text, seen)
                if w is not None:
                    break
            if w is None:
                return False, n
            seen = centre(w)
            instead = [x[len('read: '):] for x in out_lines()[before:] if x.startswith('read: ')]
            point = showing_part(words, w, instead)
        else:
            point = seen
        n = slow_aim(n, point)
        if VERBOSE:
            print(f'  aim {attempt + 1} at {text} {tuple(round(c) for c in point)}')
        read_before = len(out_lines())
        # The rest: until the program reads a word there, a second and a bit.
        for _ in range(35):
            n, words = next_frame(n)
            lines = out_lines()
            if ('read: ' + text) in lines[before:]:
                return True, n
            if len(lines) > read_before and any(x.startswith('read: ') for x in lines[read_before:]):
                break
        if VERBOSE:
            px, py = pointer()
            under = [w[0] for w in words if inside(w, px, py)][:6]
            now = find(words, text, seen)
            print(f'  rested at {(px, py)} on {under}; {text} now at {now and centre(now)}; '
                  f'said {lines[read_before:]}')
    return False, n


n, words = next_frame(0)
taken, times, grown = [], [], 0
read = 0
for i in range(count):
    # A word to read, once the picture holds one (a ring grown a moment ago
    # flies out and settles first).
    target = None
    for _ in range(100):
        earlier = words
        for _ in range(5):
            n, words = next_frame(n)
        for strict in (True, False):
            for k in range(len(cells)):
                target = pick(words, earlier, cells[(i + k) % len(cells)], taken, strict)
                if target:
                    break
            if target:
                break
        if target:
            break
    if target is None:
        big = [w for w in words if min(w[3], w[4]) >= LEAST_EM]
        raise SystemExit(f'FAIL: no word of 8 pixels to pick in 500 frames ({len(words)} words, '
                         f'{len(big)} of 8 pixels)')
    taken.append(target[0])
    before = len(out_lines())
    start_frame, start = n, time.monotonic()
    if mode == 'slow':
        done, n = slow_visit(n, target)
    else:
        done = False
        n, w = aim(n, target)
        rested, read_before = n, len(out_lines())
    while mode != 'slow' and n - start_frame < FRAMES_PER_WORD and not done:
        n, words = next_frame(n)
        lines = out_lines()
        if ('read: ' + target[0]) in lines[before:]:
            done = True
            break
        # Rested a second and nothing read, or another word: a person aims
        # again at the word where it is now.
        now = find(words, target[0], centre(w) if w else centre(target))
        if now is not None and (n - rested > 25 or len(lines) > read_before):
            n, w = aim(n, now)
            rested, read_before = n, len(out_lines())
    ms = (time.monotonic() - start) * 1000
    if not done:
        others = [line for line in out_lines()[before:] if line.startswith('read: ')]
        print(f'word {i + 1} "{target[0]}" at {centre(target)}: not read ({others})')
        continue
    read += 1
    times.append(ms)
    # The double click grows the word just read.
    before = len(out_lines())
    xdo('click', '--repeat', 2, '--delay', 60, 1)
    line = None
    for _ in range(25):
        n, words = next_frame(n)
        lines = [x for x in out_lines()[before:] if 'grown by a double click: ' in x]
        if lines:
            line = lines[0]
            break
    named = line is not None and line.split('grown by a double click: ', 1)[1].split(' (')[0] == target[0]
    grown += named
    aims = f' ({tries[0]} aims)' if mode == 'slow' else ''
    print(f'word {i + 1} "{target[0]}" at {tuple(round(c) for c in centre(target))}: read in '
          f'{ms:.0f} ms{aims}; double click: {line}')
    # The pointer goes off the word before the next is picked: the panel fades.
    n, words = next_frame(n)

median = statistics.median(times) if times else 0
print(f'read {read} of {count}, median {median:.0f} ms, grown {grown} of {read}')
