#!/usr/bin/env python3
"""The link check of links_test.py on small pages made for each kind of
broken link (it must find each, at its line) and for links that only look
unusual (it must pass them), and its anchors against the ones GitHub gives."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import links_test  # noqa: E402

# The heading's text, and the anchor GitHub makes of it.
ANCHORS = [
    ("Running it all day", "running-it-all-day"),
    ("From a clone: `make run`", "from-a-clone-make-run"),
    ("The dictionaries of `--dict`", "the-dictionaries-of---dict"),
    ("What's new?", "whats-new"),
    ("C++17 & friends", "c17--friends"),
    ("1.12 times the plain look", "112-times-the-plain-look"),
    ("snake_case and _emphasis_", "snake_case-and-emphasis"),
    ("**Bold** and *slanted*", "bold-and-slanted"),
    ("[A link](elsewhere.md) inside", "a-link-inside"),
    ("Straße, Ünïcode", "straße-ünïcode"),
    ("`WORDSNAKE_DATA_DIR`", "wordsnake_data_dir"),
]

# Pages of a small repository: its README.md and docs/, plus a file to link.
PAGES = {
    "README.md": "\n".join([
        "# Title",                                       # 1
        "[guide](docs/guide.md) [its part](docs/guide.md#a-part-of-it)",
        "![picture](docs/pic.png) [folder](docs/)",      # 3
        "[here](#title) [web](https://example.com/x#y) [mail](mailto:a@b)",
        "`[in code](nowhere.md)`",                       # 5
        "```",
        "[in a fence](nowhere.md)",                      # 7
        "```",
        "[source](src/main.cpp) [a line](src/main.cpp#L3)",   # 9
        "[by reference][ref] and [root](/docs/guide.md#second-1)",
        "",                                              # 11
        "[ref]: docs/guide.md#twice",
        "<img src=\"docs/pic.png\" alt=\"the picture\">",  # 13
    ]),
    "docs/guide.md": "\n".join([
        "# A part of it",
        "## Twice",
        "## Twice",
        "Second",
        "------",
        "## Second",
        '<a name="kept-by-hand"></a>',
        "[back](../README.md#title) [by hand](#kept-by-hand) [repeat](#twice-1)",
        "[space](pic%20two.png)",
    ]),
    "docs/pic.png": "",
    "docs/pic two.png": "",
    "src/main.cpp": "int main() {}\n",
}

# A line added to docs/guide.md (line 10), and what the check must say of it.
BROKEN = [
    ("[gone](missing.md)", "no such file"),
    ("[gone](#no-such-heading)", "makes the anchor 'no-such-heading'"),
    ("[gone](../README.md#nowhere)", "no heading of README.md makes the anchor 'nowhere'"),
    ("[case](#A-part-of-it)", "makes the anchor 'A-part-of-it'"),
    ("[third](#twice-2)", "makes the anchor 'twice-2'"),
    ("[up](../../outside.md)", "lies outside the repository"),
    ("[folder](../docs/#part)", "a folder has no anchors"),
    ("[source](../src/main.cpp#main)", "only a Markdown page has heading anchors"),
    ("[unknown][nothing]", "no definition of the reference"),
    ("![picture](pic3.png)", "no such file"),
    ('<img src="nowhere.png">', "no such file"),
    ("[space](<pic three.png>)", "no such file"),
]


def make_repository(directory, extra_line=None):
    for name, text in PAGES.items():
        path = os.path.join(directory, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if name == "docs/guide.md" and extra_line is not None:
            text += "\n" + extra_line
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def check(directory):
    return links_test.broken_links(directory, links_test.pages_of(directory))


class LinkCheck(unittest.TestCase):
    def test_anchors_are_githubs(self):
        for heading, anchor in ANCHORS:
            with self.subTest(heading=heading):
                self.assertEqual(links_test.github_anchor(heading), anchor)

    def test_good_links_pass(self):
        with tempfile.TemporaryDirectory() as directory:
            make_repository(directory)
            self.assertEqual(check(directory), [])
            # Every link of the pages was read: the ones in code are not links.
            readme = links_test.Page(os.path.join(directory, "README.md"))
            targets = [target for _, target in readme.links]
            self.assertNotIn("nowhere.md", targets)
            self.assertEqual(len(targets), 12)

    def test_each_broken_link_is_found_at_its_line(self):
        for line, message in BROKEN:
            with self.subTest(line=line), tempfile.TemporaryDirectory() as directory:
                make_repository(directory, line)
                problems = check(directory)
                self.assertEqual(len(problems), 1, problems)
                self.assertTrue(problems[0].startswith("docs/guide.md:10: "), problems[0])
                self.assertIn(message, problems[0])

    def test_the_command_fails_on_a_broken_link_and_passes_without(self):
        with tempfile.TemporaryDirectory() as directory:
            make_repository(directory)
            self.assertEqual(links_test.main(["links_test.py", directory]), 0)
        with tempfile.TemporaryDirectory() as directory:
            make_repository(directory, BROKEN[0][0])
            self.assertEqual(links_test.main(["links_test.py", directory]), 1)

    def test_a_heading_inside_a_fence_makes_no_anchor(self):
        with tempfile.TemporaryDirectory() as directory:
            make_repository(directory, "```\n# Fenced\n```\n[to it](#fenced)")
            problems = check(directory)
            self.assertEqual(len(problems), 1, problems)
            self.assertIn("'fenced'", problems[0])


if __name__ == "__main__":
    unittest.main()
