# Whether a person can use what the program shows with the keyboard alone
# and a screen reader: every control a person can operate has a name, Tab
# reaches it (or an arrow key does, from a control of its group that Tab
# reaches), and the control that has the focus looks different from when it
# has not (a focus ring, a caret, a highlight), read from the screen's
# pixels. While a dialog is open, the screen is that dialog. Used by
# a11y.py's "audit" command.

import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# The roles of controls a person operates.
OPERABLE = {
    "push button", "toggle button", "check box", "radio button", "combo box", "text", "entry",
    "password text", "spin button", "slider", "list item", "menu item", "check menu item",
    "radio menu item", "page tab", "link", "table cell", "tree item", "table row", "switch",
}


# The roles of controls that stand in groups moved within by the arrow keys
# (Tab reaches the group at one of them).
ARROWED = {
    "radio button", "list item", "table cell", "page tab", "tree item", "menu item", "check menu item",
    "radio menu item",
}


def describe(node):
    role, name, x, y, w, h = node
    return f"{role} '{name}' at {x},{y} {w}x{h}"


def path_of(node):
    """The node's place in the tree, the indexes from its window down: the
    same wherever the page that holds it has scrolled to."""
    path = []
    at = node
    while at is not None and at.get_role_name() != "application":
        path.append(at.get_index_in_parent())
        at = at.get_parent()
    return tuple(reversed(path))


def group_of(role, path):
    """The group of a control moved within by the arrows: its role and its
    parent's place; None for the other roles."""
    return (role, path[:-1]) if role in ARROWED else None


def inside(node, box):
    """Whether the node lies in the node of that (role, name, x, y, w, h)."""
    at = node
    # The program's node above its windows has no place on the screen.
    while at is not None and at.get_role_name() != "application":
        if as_box(at) == box:
            return True
        at = at.get_parent()
    return False


def controls(shown_nodes):
    """{place: ((role, name, x, y, w, h), group)} of every shown, enabled
    control of an operable role (path_of, group_of). While a dialog is shown,
    only the controls of the topmost one (the last in the tree) count: the
    rest of the window lies under it, out of reach until it closes."""
    states = {}
    found_nodes = {}
    nodes = shown_nodes(with_states=states, with_nodes=found_nodes)
    dialogs = [n[:6] for n in nodes if n[0] == "dialog"]
    topmost = dialogs[-1] if dialogs else None
    found = {}
    for i, n in enumerate(nodes):
        role, name, x, y, w, h = n[:6]
        s = states[i]
        if role not in OPERABLE or w <= 0 or h <= 0:
            continue
        if not s.contains(Atspi.StateType.SENSITIVE):
            continue
        try:
            if topmost is not None and not inside(found_nodes[i], topmost):
                continue
            path = path_of(found_nodes[i])
        except GLib.Error:
            continue
        found[path] = ((role, name, x, y, w, h), group_of(role, path))
    return found


def unnamed(shown_nodes):
    return [box for box, _ in controls(shown_nodes).values() if not box[1].strip()]


def screenshot():
    """The screen as (width, height, RGB bytes)."""
    size = subprocess.run(["xdpyinfo"], capture_output=True, text=True).stdout
    dims = next(line.split()[1] for line in size.splitlines() if "dimensions:" in line)
    width, height = (int(v) for v in dims.split("x"))
    data = subprocess.run(["import", "-window", "root", "-depth", "8", "rgb:-"], capture_output=True).stdout
    return width, height, data


def crop(shot, box, margin=4):
    """The pixels of the box, grown by margin on every side, clipped to the
    screen."""
    width, height, data = shot
    _, _, x, y, w, h = box
    left, top = max(0, x - margin), max(0, y - margin)
    right, bottom = min(width, x + w + margin), min(height, y + h + margin)
    rows = []
    for row in range(top, bottom):
        start = (row * width + left) * 3
        rows.append(data[start:start + (right - left) * 3])
    return b"".join(rows)


class FocusWatch:
    """The node that gains the focus, from the accessibility events."""

    def __init__(self):
        self.gained = []
        self.listener = Atspi.EventListener.new(self._on_event)
        self.listener.register("object:state-changed:focused")

    def _on_event(self, event):
        if event.detail1 == 1 and event.source is not None:
            self.gained.append(event.source)

    def wait(self, seconds):
        """The last node that gained the focus within that many seconds (the
        events of one press come together), or None."""
        deadline = time.monotonic() + seconds
        context = GLib.MainContext.default()
        while time.monotonic() < deadline:
            while context.pending():
                context.iteration(False)
            if self.gained:
                # Let the rest of this press's events arrive.
                end = time.monotonic() + 0.15
                while time.monotonic() < end:
                    while context.pending():
                        context.iteration(False)
                    time.sleep(0.02)
                node = self.gained[-1]
                self.gained.clear()
                return node
            time.sleep(0.02)
        return None

    def close(self):
        self.listener.deregister("object:state-changed:focused")


def as_box(node):
    ext = node.get_extents(Atspi.CoordType.SCREEN)
    return (node.get_role_name(), node.get_name() or "", ext.x, ext.y, ext.width, ext.height)


def settled_shot(box, seconds=1.0):
    """A screenshot once the box's pixels have stopped changing (a focus
    ring's animation), or the last one after that many seconds (a blinking
    caret never stops)."""
    deadline = time.monotonic() + seconds
    last = screenshot()
    while time.monotonic() < deadline:
        time.sleep(0.1)
        now = screenshot()
        if crop(now, box) == crop(last, box):
            return now
        last = now
    return last


def tab_walk(stops, press, at_stop=lambda: None):
    """Presses Tab until the focus comes back to the first stop, at most
    `stops` times, calling at_stop at each. Returns the stops (boxes) in
    order, their places in the tree and, per stop, whether its pixels
    differed while it had the focus from after it lost it (compared where it
    then lies: the next stop may have scrolled the page)."""
    watch = FocusWatch()
    walked = []
    places = []
    nodes = []
    shots = []
    later = []
    try:
        for _ in range(stops):
            press("Tab")
            node = watch.wait(3)
            if node is None:
                break
            box = as_box(node)
            place = path_of(node)
            if places and place == places[0]:
                break
            walked.append(box)
            places.append(place)
            nodes.append(node)
            shots.append(settled_shot(box))
            at_stop()
            if len(nodes) > 1:
                later.append((shots[-1], as_box(nodes[-2])))
        # The last stop is compared once the focus has left it.
        press("Tab")
        watch.wait(3)
        if walked:
            last = as_box(nodes[-1])
            later.append((settled_shot(last), last))
    finally:
        watch.close()
    rings = []
    for i, box in enumerate(walked):
        shot, now = later[i]
        rings.append(crop(shots[i], box) != crop(shot, now))
    return walked, places, rings


def audit(shown_nodes, stops, press, skipped=()):
    """The problems found on the screen shown, one line each. Controls named
    in skipped are left out (the window's caption buttons: the toolkit's own
    take no focus either)."""
    # The controls shown at the start and at each stop: Tab scrolls a long
    # page, and what it then shows counts as well as what was shown first.
    before = {}

    def look():
        for place, (box, group) in controls(shown_nodes).items():
            if box[1] not in skipped:
                before.setdefault(place, (box, group))

    look()
    walked, places, rings = tab_walk(stops, press, look)
    problems = [f"no name: {describe(box)}" for box, _ in before.values() if not box[1].strip()]
    if os.environ.get("A11Y_AUDIT_VERBOSE"):
        for box, ring in zip(walked, rings):
            print(f"stop: {describe(box)}{'' if ring else ' (no ring)'}", file=sys.stderr)
    if not walked:
        return problems + ["Tab moves the focus nowhere"]
    for box, ring in zip(walked, rings):
        if not box[1].strip():
            problems.append(f"a Tab stop without a name: {describe(box)}")
        if not ring:
            problems.append(f"no visible focus on {describe(box)}")
    groups = {group_of(box[0], place) for box, place in zip(walked, places)} - {None}

    def reached(place):
        # On the control or inside it: a drop-down takes the focus on its
        # button.
        return any(stop[:len(place)] == place for stop in places)

    for place, (control, group) in before.items():
        if reached(place) or (group is not None and group in groups):
            continue
        problems.append(f"Tab never reaches {describe(control)}")
    return problems


def luminance(rgb):
    """WCAG relative luminance of an (r, g, b) of 0 to 255."""
    def channel(v):
        c = v / 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast_ratio(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def text_contrast(shot, box):
    """The contrast of the text drawn in the box against its fill, from the
    pixels: the fill is the box's most frequent colour, the ink the colour of
    most contrast to it among those that cover at least a few pixels (the
    cores of the glyphs' strokes, not their soft edges)."""
    pixels = crop(shot, box, margin=0)
    counts = {}
    for i in range(0, len(pixels) - 2, 3):
        rgb = (pixels[i], pixels[i + 1], pixels[i + 2])
        counts[rgb] = counts.get(rgb, 0) + 1
    if not counts:
        return None
    fill = max(counts, key=counts.get)
    inks = [c for c, n in counts.items() if n >= 3 and c != fill]
    if not inks:
        return None
    return contrast_ratio(fill, max(inks, key=lambda c: contrast_ratio(c, fill)))
