"""The README's generated blocks: the lines between <!-- NAME --> and <!-- /NAME -->."""

import os


class BlockError(Exception):
    pass


def markers(name):
    return f"<!-- {name} -->", f"<!-- /{name} -->"


def _span(lines, name, readme):
    begin, end = markers(name)
    try:
        b, e = lines.index(begin), lines.index(end)
    except ValueError:
        raise BlockError(f"{readme}: no lines {begin} and {end} to write between")
    if e < b:
        raise BlockError(f"{readme}: {end} comes before {begin}")
    return b, e


def read(readme, name):
    """The block's lines as they stand."""
    with open(readme, encoding="utf-8") as f:
        lines = f.read().split("\n")
    b, e = _span(lines, name, readme)
    return lines[b + 1:e]


def write(readme, name, rows):
    """Replaces the block's lines, through a temporary file and a rename."""
    with open(readme, encoding="utf-8") as f:
        lines = f.read().split("\n")
    b, e = _span(lines, name, readme)
    lines[b + 1:e] = rows
    with open(readme + ".tmp", "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    os.replace(readme + ".tmp", readme)
