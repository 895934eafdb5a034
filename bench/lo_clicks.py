"""The clicks LibreOffice's own slide show takes on each slide of a deck, read from the
slide's animation tree: one per click group of the main sequence whose first effect waits
for a click (a group that starts with or after the previous one runs by itself), counted
for entrance effects and for all effects.

    /usr/bin/python3 bench/lo_clicks.py DECK...

Prints one JSON line per deck: {"deck": path, "entrance": [n, ...], "all": [n, ...]},
one number per slide (the clicks before the click that leaves the slide), or
{"deck": path, "error": "..."} when the office cannot read it.
"""

import json
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))
from lo_office import Office  # noqa: E402

ON_CLICK = 1
MAIN_SEQUENCE = 4
ENTRANCE = 1


def user_data(node):
    values = {}
    for item in node.UserData:
        values[item.Name] = item.Value
    return values


def children(node):
    if not hasattr(node, "createEnumeration"):
        return []
    result = []
    enum = node.createEnumeration()
    while enum.hasMoreElements():
        result.append(enum.nextElement())
    return result


def effects(group):
    """The effect nodes of a click group, in order: group > sub-groups > effects."""
    for sub in children(group):
        for node in children(sub):
            yield node


def slide_clicks(page):
    root = page.AnimationNode if hasattr(page, "AnimationNode") else None
    if root is None:
        return 0, 0
    main = None
    for child in children(root):
        if user_data(child).get("node-type") == MAIN_SEQUENCE:
            main = child
    if main is None:
        return 0, 0
    entrance = every = 0
    for group in children(main):
        nodes = list(effects(group))
        if not nodes:
            continue
        first = user_data(nodes[0])
        if first.get("node-type") != ON_CLICK:
            continue
        every += 1
        if any(user_data(n).get("preset-class") == ENTRANCE for n in nodes):
            entrance += 1
    return entrance, every


def main():
    office = Office("lvclicks")
    try:
        for path in sys.argv[1:]:
            try:
                doc = office.load(path)
            except Exception as error:  # noqa: BLE001 - reported per deck
                print(json.dumps({"deck": path, "error": str(error)}), flush=True)
                continue
            try:
                pages = doc.DrawPages
                counts = [slide_clicks(pages.getByIndex(i)) for i in range(pages.Count)]
                print(json.dumps({"deck": path, "entrance": [c[0] for c in counts],
                                  "all": [c[1] for c in counts]}), flush=True)
            finally:
                doc.close(True)
    finally:
        office.close()


if __name__ == "__main__":
    main()
