#!/usr/bin/env python3
"""Checks the links of the documentation: README.md and every page of docs/.

    links_test.py ROOT

Every link to a file of the repository must name a file or folder that
exists, inside ROOT; every #anchor must be one that a heading of the page it
points into makes, by GitHub's rules (the heading's text in lower case,
punctuation dropped, each space a '-', and -1, -2, ... after repeated
headings), or that the page sets itself (<a name="..."> or id="..."). Links
to other sites are left alone, and links inside code are not links. Prints
each broken link with its file and line and fails when there is any.
"""
import os
import re
import sys
import unicodedata
import urllib.parse

FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
ATX_HEADING = re.compile(r"^ {0,3}(#{1,6})(?:[ \t]+(.*?))?(?:[ \t]+#+)?[ \t]*$")
SETEXT_UNDERLINE = re.compile(r"^ {0,3}(=+|-+)[ \t]*$")
CODE_SPAN = re.compile(r"(`+)(.+?)\1", re.S)
# [text](target) and ![alt](target); the text may hold one level of brackets.
INLINE_LINK = re.compile(r"!?\[((?:[^\[\]]|\[[^\[\]]*\])*)\]\(\s*(<[^>]*>|[^\s()]*(?:\([^\s()]*\)[^\s()]*)*)(?:\s+[\"'(][^)]*)?\s*\)")
REFERENCE_LINK = re.compile(r"!?\[((?:[^\[\]]|\[[^\[\]]*\])*)\]\[([^\]]*)\]")
REFERENCE_DEFINITION = re.compile(r"^ {0,3}\[([^\]]+)\]:\s*(<[^>]*>|\S+)")
HTML_ANCHOR = re.compile(r"<a\s[^>]*\bname=[\"']([^\"']+)[\"']|\bid=[\"']([^\"']+)[\"']", re.I)
HTML_TARGET = re.compile(r"<(?:img|a|source)\s[^>]*\b(?:src|href)=[\"']([^\"']+)[\"']", re.I)
EXTERNAL = re.compile(r"^[a-zA-Z][a-zA-Z0-9+.-]*:")  # http:, https:, mailto:, ...
LINE_ANCHOR = re.compile(r"^L\d+(-L\d+)?$")  # GitHub's anchors of lines in a file's view


def without_code_spans(text):
    """The text with each code span blanked out (its length kept, so that
    positions stay), for finding links."""
    return CODE_SPAN.sub(lambda m: " " * len(m.group(0)), text)


def rendered_heading(text):
    """The text that a heading shows: the markup of emphasis, links, images
    and HTML gone, the words kept (an image shows no text), and the text of
    code spans as it stands."""
    parts = []
    last = 0
    for m in CODE_SPAN.finditer(text):
        parts.append(_without_markup(text[last:m.start()]))
        parts.append(m.group(2).strip() or m.group(2))
        last = m.end()
    parts.append(_without_markup(text[last:]))
    return "".join(parts).strip()


def _without_markup(text):
    text = re.sub(r"!\[[^\]]*\]\([^)]*\)", "", text)
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)
    text = re.sub(r"<[^>]+>", "", text)
    text = text.replace("*", "")
    # Underscores around words are emphasis; within a word (snake_case) they stay.
    return re.sub(r"(?<![^\W_])_+|_+(?![^\W_])", "", text)


def github_anchor(heading_text):
    """The anchor GitHub gives a heading of this text, before numbering
    repeats: lower case, every character that is not a letter, a digit, a
    mark, '-', '_' or a space dropped, and each space a '-'."""
    kept = []
    for ch in rendered_heading(heading_text).lower():
        category = unicodedata.category(ch)
        if ch in " -_" or category[0] in "LNM":
            kept.append(ch)
    return "".join(kept).replace(" ", "-")


class Page:
    """One Markdown file: its headings' anchors and its links, with lines."""

    def __init__(self, path):
        self.path = path
        with open(path, encoding="utf-8") as f:
            self.lines = f.read().split("\n")
        self.anchors = set()
        self.links = []  # (line number, target)
        self._read()

    def _read(self):
        counts = {}
        definitions = {}
        references = []
        fence = None
        previous = ""  # the line before, outside code, for setext headings
        for number, line in enumerate(self.lines, 1):
            opening = FENCE.match(line)
            if fence is not None:
                if opening and opening.group(1)[0] == fence[0] and len(opening.group(1)) >= len(fence):
                    fence = None
                continue
            if opening:
                fence = opening.group(1)
                previous = ""
                continue
            heading = None
            atx = ATX_HEADING.match(line)
            if atx:
                heading = atx.group(2) or ""
            elif previous.strip() and SETEXT_UNDERLINE.match(line) and not previous.lstrip().startswith(("|", "-", "*", ">")):
                heading = previous.strip()
            if heading is not None:
                anchor = github_anchor(heading)
                n = counts.get(anchor, 0)
                counts[anchor] = n + 1
                self.anchors.add(anchor if n == 0 else "%s-%d" % (anchor, n))
            for m in HTML_ANCHOR.finditer(without_code_spans(line)):
                self.anchors.add(m.group(1) or m.group(2))
            definition = REFERENCE_DEFINITION.match(line)
            if definition:
                definitions[definition.group(1).strip().lower()] = definition.group(2).strip("<>")
                previous = ""
                continue
            text = without_code_spans(line)
            for m in INLINE_LINK.finditer(text):
                self.links.append((number, m.group(2).strip("<>")))
            for m in HTML_TARGET.finditer(text):
                self.links.append((number, m.group(1)))
            for m in REFERENCE_LINK.finditer(text):
                references.append((number, (m.group(2) or m.group(1)).strip().lower()))
            previous = "" if heading is not None else line
        for number, name in references:
            if name in definitions:
                self.links.append((number, definitions[name]))
            else:
                self.links.append((number, "[missing reference: %s]" % name))


def pages_of(root):
    """README.md and the Markdown pages under docs/, as paths."""
    found = []
    readme = os.path.join(root, "README.md")
    if os.path.isfile(readme):
        found.append(readme)
    for folder, _, names in os.walk(os.path.join(root, "docs")):
        found.extend(os.path.join(folder, n) for n in sorted(names) if n.endswith(".md"))
    return found


def broken_links(root, paths):
    """Each broken link of the pages at paths as 'FILE:LINE: message'."""
    root = os.path.realpath(root)
    cache = {}

    def page(path):
        if path not in cache:
            cache[path] = Page(path)
        return cache[path]

    problems = []
    for path in paths:
        source = page(os.path.realpath(path))
        where = os.path.relpath(source.path, root)
        for number, target in source.links:
            problem = check(root, source, target, page)
            if problem:
                problems.append("%s:%d: %s: %s" % (where, number, target, problem))
    return problems


def check(root, source, target, page):
    """Why the link to target from source is broken, or None."""
    if target.startswith("[missing reference"):
        return "no definition of the reference"
    if EXTERNAL.match(target) or target.startswith("//"):
        return None
    path_part, _, anchor = target.partition("#")
    path_part = urllib.parse.unquote(path_part)
    anchor = urllib.parse.unquote(anchor)
    if not path_part:
        destination = source.path
    elif path_part.startswith("/"):
        destination = os.path.realpath(os.path.join(root, path_part.lstrip("/")))
    else:
        destination = os.path.realpath(os.path.join(os.path.dirname(source.path), path_part))
    if destination != root and not destination.startswith(root + os.sep):
        return "lies outside the repository"
    if not os.path.exists(destination):
        return "no such file"
    if not anchor and "#" not in target:
        return None
    if os.path.isdir(destination):
        return "a folder has no anchors"
    if not destination.endswith(".md"):
        return None if LINE_ANCHOR.match(anchor) else "only a Markdown page has heading anchors"
    if anchor not in page(destination).anchors:
        return "no heading of %s makes the anchor '%s'" % (os.path.relpath(destination, root), anchor)
    return None


def main(argv):
    if len(argv) != 2:
        print("usage: links_test.py ROOT", file=sys.stderr)
        return 2
    root = argv[1]
    paths = pages_of(root)
    if not paths:
        print("no README.md or docs/*.md under %s" % root, file=sys.stderr)
        return 1
    problems = broken_links(root, paths)
    for problem in problems:
        print(problem)
    links = sum(len(Page(p).links) for p in paths)
    print("%d pages, %d links, %d broken" % (len(paths), links, len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
