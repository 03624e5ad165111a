#!/usr/bin/python3
"""Finds tavorin's controls as a screen reader does, through AT-SPI, by their accessible names.

    atspi.py extents NAME [ROLE]  the control's x y width height on the screen
    atspi.py value NAME           the number the spin box of that name shows
    atspi.py names            every accessible name in the window, one a line
    atspi.py shown TEXT       exits 0 when a shown label reads TEXT
    atspi.py focus NAME [ROLE]    gives the control the keyboard focus
    atspi.py describe NAME        the control's accessible description
    atspi.py text NAME            the text a field of that name holds
    atspi.py tabwalk          presses Tab round the whole window, printing each control that takes
                              the focus; exits 1 at a stop that is unnamed, hidden or off the window

ROLE is button, spin, tab or text, where a red button and a workbench control edit the same value and so
share a name. Waits up to ten seconds for the program and the control to appear.
"""
import subprocess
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


ROLES = {"button": pyatspi.ROLE_PUSH_BUTTON, "spin": pyatspi.ROLE_SPIN_BUTTON,
         "tab": pyatspi.ROLE_PAGE_TAB, "text": pyatspi.ROLE_TEXT}


def find(name, role=None):
    for node in controls():
        if node.name == name and (role is None or node.getRole() == ROLES[role]):
            return node
    return None


def focused(node):
    """The control that has the keyboard focus, looked for among what is shown: the outermost
    that says so, as a widget that hands its focus on to a part of it is focused too."""
    states = node.getState()
    if states.contains(pyatspi.STATE_FOCUSED):
        return node
    if node.getRole() != pyatspi.ROLE_APPLICATION and not states.contains(pyatspi.STATE_SHOWING):
        return None
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            found = focused(child)
            if found is not None:
                return found
    return None


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def inside(inner, outer):
    x, y, w, h = inner
    ox, oy, ow, oh = outer
    return x >= ox and y >= oy and x + w <= ox + ow and y + h <= oy + oh


def tabwalk():
    app = application()
    frame = next(n for n in walk(app) if n.getRole() == pyatspi.ROLE_FRAME)
    window = extents(frame)
    first = None
    for step in range(400):
        node = waiting(lambda: focused(app))
        if node is None:
            print("step %d: no shown control has the focus" % step, file=sys.stderr)
            return 1
        here = (node.name, node.getRoleName(), extents(node))
        print("%s / %s / %s" % here)
        if not node.name:
            print("step %d: the %s that has the focus has no name" % (step, here[1]),
                  file=sys.stderr)
            return 1
        if not inside(here[2], window):
            print("step %d: %s is not within the window %s" % (step, node.name, window),
                  file=sys.stderr)
            return 1
        if here == first:
            return 0
        if first is None:
            first = here
        subprocess.run(["xdotool", "key", "Tab"], check=True)
        time.sleep(0.15)
    print("Tab never came round to %s again" % first[0], file=sys.stderr)
    return 1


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
    if command == "tabwalk":
        return tabwalk()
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
    elif command == "focus":
        node.queryComponent().grabFocus()
    elif command == "describe":
        print(node.description)
    elif command == "text":
        print(node.queryText().getText(0, -1))
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
