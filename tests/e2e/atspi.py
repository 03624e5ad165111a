#!/usr/bin/python3
"""Finds tavorin's controls as a screen reader does, through AT-SPI, by their accessible names.

    atspi.py extents NAME [ROLE]  the control's x y width height on the screen
    atspi.py value NAME           the number the spin box of that name shows
    atspi.py names            every accessible name in the window, one a line
    atspi.py shown TEXT       exits 0 when a shown label reads TEXT

ROLE is button or spin, where a red button and a workbench control edit the same value and so
share a name. Waits up to ten seconds for the program and the control to appear.
"""
import sys
import time

import pyatspi


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name.lower() == "tavorin":
            return app
    return None


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def controls():
    app = application()
    return [] if app is None else list(walk(app))


ROLES = {"button": pyatspi.ROLE_PUSH_BUTTON, "spin": pyatspi.ROLE_SPIN_BUTTON}


def find(name, role=None):
    for node in controls():
        if node.name == name and (role is None or node.getRole() == ROLES[role]):
            return node
    return None


def waiting(look):
    deadline = time.time() + 10
    while time.time() < deadline:
        found = look()
        if found:
            return found
        time.sleep(0.2)
    return None


def main(command, argument=None, role=None):
    if command == "names":
        for node in controls():
            if node.name:
                print(node.name, "/", node.getRoleName())
        return 0
    if command == "shown":
        found = waiting(lambda: any(
            n.name == argument and n.getState().contains(pyatspi.STATE_SHOWING)
            for n in controls()))
        return 0 if found else 1
    if command == "value":
        role = "spin"
    node = waiting(lambda: find(argument, role))
    if node is None:
        print("no control named " + argument, file=sys.stderr)
        return 1
    if command == "extents":
        box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(box.x, box.y, box.width, box.height)
    elif command == "value":
        print("%g" % node.queryValue().currentValue)
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
