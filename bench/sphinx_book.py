#!/usr/bin/env python3
"""Writes a Sphinx project with the pages of a web build, for bench/build.sh.

    sphinx_book.py BUILD_DIR PROJECT_DIR

Each page of BUILD_DIR/html becomes one reStructuredText file with the page's title and the text
of its paragraphs, list items and headings. The pages go into chapters of about the square root
of their number, each chapter a toctree of its pages, as the generated books are laid out.
"""

import html.parser
import math
import pathlib
import sys


class PageText(html.parser.HTMLParser):
    BLOCKS = {"p", "li", "h1", "h2", "h3", "h4", "h5", "h6", "td", "pre"}

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.title = ""
        self.paragraphs = []
        self._in_title = False
        self._depth = 0
        self._text = []

    def handle_starttag(self, tag, attrs):
        if tag == "title":
            self._in_title = True
        elif tag in self.BLOCKS:
            self._depth += 1

    def handle_endtag(self, tag):
        if tag == "title":
            self._in_title = False
        elif tag in self.BLOCKS and self._depth > 0:
            self._depth -= 1
            if self._depth == 0:
                text = " ".join("".join(self._text).split())
                if text:
                    self.paragraphs.append(text)
                self._text = []

    def handle_data(self, data):
        if self._in_title:
            self.title += data
        elif self._depth > 0:
            self._text.append(data)


def escaped(text):
    text = text.replace("\\", "\\\\")
    for mark in "*`_|[]:<>":
        text = text.replace(mark, "\\" + mark)
    return text


def heading(text, underline):
    return text + "\n" + underline * max(len(text), 3) + "\n\n"


def main():
    build, project = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    pages = sorted((build / "html").glob("*.html"), key=lambda p: int(p.stem) if p.stem.isdigit() else 0)
    project.mkdir(parents=True, exist_ok=True)
    (project / "conf.py").write_text('project = "Bench"\nhtml_theme = "alabaster"\n', encoding="utf-8")

    per_chapter = max(1, math.ceil(math.sqrt(len(pages))))
    chapters = []
    for start in range(0, len(pages), per_chapter):
        number = len(chapters) + 1
        names = []
        for page in pages[start:start + per_chapter]:
            parser = PageText()
            parser.feed(page.read_text(encoding="utf-8", errors="replace"))
            title = " ".join(parser.title.split()) or page.stem
            body = "".join(escaped(p) + "\n\n" for p in parser.paragraphs)
            name = "page-" + page.stem
            (project / (name + ".rst")).write_text(heading(escaped(title), "=") + body, encoding="utf-8")
            names.append(name)
        chapter = "chapter-%d" % number
        toctree = ".. toctree::\n   :maxdepth: 1\n\n" + "".join("   %s\n" % n for n in names)
        (project / (chapter + ".rst")).write_text(heading("Chapter %d" % number, "=") + toctree, encoding="utf-8")
        chapters.append(chapter)

    toctree = ".. toctree::\n   :maxdepth: 2\n\n" + "".join("   %s\n" % c for c in chapters)
    (project / "index.rst").write_text(heading("Bench", "=") + toctree, encoding="utf-8")


if __name__ == "__main__":
    main()
