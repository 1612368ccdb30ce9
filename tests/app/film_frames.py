#!/usr/bin/env python3
"""Figures of rendered films, decoded by ffmpeg, for app_film_e2e.sh.

  film_frames.py count FILM                 frames in the film
  film_frames.py repeats FILM W H           consecutive frames that are identical
  film_frames.py match FAST SLOW W H TOL    the least share of pixels (all three
      components within TOL/255) over the frames of FAST (60 a second) at the
      moments of SLOW's (25 a second) frames of every fifth step
  film_frames.py same A B                   1 when the two films decode alike
  film_frames.py halved BIG SMALL W H TOL   the share of pixels (all three components
      within TOL/255) where the last frame of BIG, halved by averaging, matches
      the last frame of SMALL (W x H), over the middle 400 x 400 pixels
  film_frames.py between FAST SLOW W H      the largest ratio, over the two frames
      of FAST that follow the moment of every fifth step of SLOW, of the frame's
      distance to either step's picture to the distance between the two
      (mean absolute difference, with a quarter of a level's slack)
"""
import subprocess
import sys


def decoded(path, filters=None):
    return subprocess.run(['ffmpeg', '-v', 'error', '-i', path] +
                          (['-vf', filters] if filters else []) +
                          ['-f', 'rawvideo', '-pix_fmt', 'rgb24', '-'],
                          capture_output=True, check=True).stdout


def frames(path, width, height):
    raw = decoded(path)
    size = width * height * 3
    return [raw[i:i + size] for i in range(0, len(raw), size)]


def share_within(a, b, tolerance):
    pixels = len(a) // 3
    close = 0
    for p in range(0, len(a), 3):
        if all(abs(a[p + c] - b[p + c]) <= tolerance for c in range(3)):
            close += 1
    return close / pixels


def distance(a, b):
    """The mean absolute difference of every seventh sample."""
    return sum(abs(x - y) for x, y in zip(a[::7], b[::7])) / len(a[::7])


def main(argv):
    what = argv[1]
    if what == 'count':
        print(int(subprocess.run(
            ['ffprobe', '-v', 'error', '-count_frames', '-select_streams', 'v:0',
             '-show_entries', 'stream=nb_read_frames', '-of', 'csv=p=0', argv[2]],
            capture_output=True, check=True, text=True).stdout.strip()))
    elif what == 'repeats':
        shown = frames(argv[2], int(argv[3]), int(argv[4]))
        print(sum(1 for a, b in zip(shown, shown[1:]) if a == b))
    elif what == 'match':
        fast = frames(argv[2], int(argv[4]), int(argv[5]))
        slow = frames(argv[3], int(argv[4]), int(argv[5]))
        tolerance = int(argv[6])
        # Step k's moment, k * 40 ms, is frame k of 25 a second and frame
        # 2.4 k of 60 a second: a whole frame at every fifth step.
        least = min(share_within(fast[k * 12 // 5], slow[k], tolerance)
                    for k in range(0, len(slow), 5) if k * 12 // 5 < len(fast))
        print(f'{least:.4f}')
    elif what == 'halved':
        width, height, tolerance = int(argv[4]), int(argv[5]), int(argv[6])
        crop = f'crop=400:400:{width // 2 - 200}:{height // 2 - 200}'
        size = 400 * 400 * 3
        big = decoded(argv[2], f'scale={width}:{height}:flags=area,{crop}')[-size:]
        small = decoded(argv[3], crop)[-size:]
        print(f'{share_within(big, small, tolerance):.4f}')
    elif what == 'between':
        fast = frames(argv[2], int(argv[4]), int(argv[5]))
        slow = frames(argv[3], int(argv[4]), int(argv[5]))
        worst = 0
        for k in range(0, len(slow) - 1, 5):
            apart = distance(slow[k], slow[k + 1]) + 0.25
            for frame in fast[k * 12 // 5 + 1:k * 12 // 5 + 3]:
                nearest_far = max(distance(frame, slow[k]), distance(frame, slow[k + 1]))
                worst = max(worst, nearest_far / apart)
        print(f'{worst:.3f}')
    elif what == 'same':
        print(1 if decoded(argv[2]) == decoded(argv[3]) else 0)
    else:
        sys.exit(f'unknown question {what}')


if __name__ == '__main__':
    main(sys.argv)
