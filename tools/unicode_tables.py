#!/usr/bin/env python3
"""Writes dict/UnicodeTables.inc: the tables of characters beyond ASCII that
the dictionary's lookup folds (lower case, accents) and that a start word may
be made of (letters, marks and digits), from Python's own Unicode database.

    python3 tools/unicode_tables.py > dict/UnicodeTables.inc
"""
import unicodedata as u

# Letters whose base letter is not their decomposition's first part.
SPECIAL = {
    'æ': 'ae', 'Æ': 'AE', 'œ': 'oe', 'Œ': 'OE', 'ß': 'ss', 'ø': 'o', 'Ø': 'O',
    'ł': 'l', 'Ł': 'L', 'đ': 'd', 'Đ': 'D', 'þ': 'th', 'Þ': 'TH', 'ð': 'd',
    'Ð': 'D', 'ı': 'i', 'ħ': 'h', 'Ħ': 'H', 'ŋ': 'ng', 'Ŋ': 'NG', 'ĸ': 'k',
    'ŀ': 'l', 'Ŀ': 'L', 'ſ': 's',
}
LATIN = list(range(0xC0, 0x250)) + list(range(0x1E00, 0x1F00))
CASED = LATIN + list(range(0x370, 0x530))


def main():
    print('// Made by tools/unicode_tables.py from Unicode %s; do not edit.' % u.unidata_version)
    print('// Upper-case letters beyond ASCII and their lower case.')
    print('static const CodePair kLowerCase[] = {')
    for cp in sorted(CASED):
        c = chr(cp)
        lower = c.lower()
        if lower != c and len(lower) == 1:
            print('    {0x%04X, 0x%04X},' % (cp, ord(lower)))
    print('};')
    print('// Latin letters with accents (and ligatures) and the ASCII they fold to.')
    print('static const CodeFold kFolded[] = {')
    for cp in sorted(LATIN):
        c = chr(cp)
        if c in SPECIAL:
            plain = SPECIAL[c]
        else:
            plain = ''.join(ch for ch in u.normalize('NFD', c) if not u.combining(ch))
        if plain != c and plain and all(ord(x) < 128 for x in plain):
            print('    {0x%04X, "%s"},' % (cp, plain))
    print('};')
    print('// Ranges of characters beyond ASCII that are letters, marks or digits')
    print('// (general categories L, M and N).')
    print('static const CodeRange kWordCharacters[] = {')
    ranges = []
    inside = False
    for cp in range(0x80, 0x110000):
        ok = u.category(chr(cp))[0] in 'LMN'
        if ok and not inside:
            ranges.append([cp, cp])
        elif ok:
            ranges[-1][1] = cp
        inside = ok
    for first, last in ranges:
        print('    {0x%04X, 0x%04X},' % (first, last))
    print('};')


main()
