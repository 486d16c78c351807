# Whether a person can use what the program shows with the keyboard alone
# and a screen reader: every control a person can operate has a name, Tab
# reaches it (or an arrow key does, from a control of its group that Tab
# reaches; or, for the rows of a list chosen from a field and for the
# workspace's tabs, keys move the selection while the focus stays where it
# is), and the control
# that has the focus looks different from when it has not (a focus ring, a
# caret, a highlight), read from the screen's pixels. Used by a11y.py's
# "audit" command.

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


# The roles of fields a person types in.
TEXT_ROLES = {"text", "entry", "password text"}


# The roles of controls that stand in groups moved within by the arrow keys
# (Tab reaches the group at one of them).
ARROWED = {
    "radio button", "list item", "table cell", "page tab", "tree item", "menu item", "check menu item",
    "radio menu item",
}


def accessible_name(node, role=None):
    """The node's name; for a control without one, the names of the labels
    linked to it, as a screen reader reads them."""
    name = node.get_name() or ""
    if name or (role or node.get_role_name()) == "label":
        return name
    names = []
    for relation in node.get_relation_set() or []:
        if relation.get_relation_type() != Atspi.RelationType.LABELLED_BY:
            continue
        for i in range(relation.get_n_targets()):
            target = relation.get_target(i)
            if target is not None and target.get_name():
                names.append(target.get_name())
    return " ".join(names)


def describe(node):
    role, name, x, y, w, h = node
    return f"{role} '{name}' at {x},{y} {w}x{h}"


def parent_key(node):
    """The parent's role, name and box, but for its top: a pane that scrolls
    while the focus moves through it moves its children up and down."""
    parent = node.get_parent()
    if parent is None:
        return None
    ext = parent.get_extents(Atspi.CoordType.SCREEN)
    return (parent.get_role_name(), parent.get_name() or "", ext.x, ext.width, ext.height)


def group_of(node):
    """(role, parent_key) for a control of a role moved within by arrows,
    else None."""
    role = node.get_role_name()
    return (role, parent_key(node)) if role in ARROWED else None


def steady(box):
    """A control's role, name, left edge and width: its top changes as the
    pane scrolls, and a field's height as its focused border widens."""
    role, name, x, _, w, _ = box
    return (role, name, x, w)


def within(node, screen):
    """Whether the node lies in the screen: the subtree of the node with the
    role and name of `screen`, or anywhere when screen is None."""
    if screen is None:
        return True
    while node is not None:
        if node.get_role_name() == screen[0] and (node.get_name() or "") == screen[1]:
            return True
        node = node.get_parent()
    return False


def same_box(a, b):
    ea, eb = a.get_extents(Atspi.CoordType.SCREEN), b.get_extents(Atspi.CoordType.SCREEN)
    return (ea.x, ea.y, ea.width, ea.height) == (eb.x, eb.y, eb.width, eb.height)


class Cover:
    """Whether a node lies under a layer that covers it: a later child of one
    of its ancestors' parents that fills that parent (a dialog, a menu, the
    palette over the workspace). What is under it a person cannot reach."""

    def __init__(self):
        self.memo = {}

    def covered(self, node):
        parent = node.get_parent()
        if parent is None:
            return False
        if node in self.memo:
            return self.memo[node]
        result = False
        index = node.get_index_in_parent()
        for i in range(index + 1, parent.get_child_count()):
            later = parent.get_child_at_index(i)
            if later is None or not later.get_state_set().contains(Atspi.StateType.SHOWING):
                continue
            if same_box(later, parent):
                result = True
                break
        result = result or self.covered(parent)
        self.memo[node] = result
        return result


def controls(shown_nodes, screen=None):
    """{(role, name, x, y, w, h): group} of every shown, enabled control of
    an operable role in the screen that no layer covers; group is
    group_of's."""
    return {c: g for c, (g, _) in controls_with_states(shown_nodes, screen).items()}


def controls_with_states(shown_nodes, screen=None):
    """As controls(), with each control's state set beside its group."""
    states = {}
    found_nodes = {}
    nodes = shown_nodes(with_states=states, with_nodes=found_nodes)
    cover = Cover()
    found = {}
    for i, n in enumerate(nodes):
        role, name, x, y, w, h = n[:6]
        s = states[i]
        if role not in OPERABLE or w <= 0 or h <= 0:
            continue
        if not s.contains(Atspi.StateType.SENSITIVE):
            continue
        group = None
        try:
            if not within(found_nodes[i], screen) or cover.covered(found_nodes[i]):
                continue
            group = group_of(found_nodes[i])
        except GLib.Error:
            pass
        found[(role, name, x, y, w, h)] = (group, s)
    return found


def chosen_from_a_field(controls):
    """The groups of items that never take the focus but are chosen, one
    selected at a time, by keys while the focus stays elsewhere: a palette's
    rows by the arrows typed in its field, the workspace's tabs by
    Control+Tab. A person reaches them through those keys."""
    selected = set()
    for (group, s) in controls.values():
        if group is None or s.contains(Atspi.StateType.FOCUSABLE):
            continue
        if s.contains(Atspi.StateType.SELECTABLE) and s.contains(Atspi.StateType.SELECTED):
            selected.add(group)
    return selected



def unnamed(shown_nodes):
    return [c for c in controls(shown_nodes) if not c[1].strip()]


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
    return (node.get_role_name(), accessible_name(node), ext.x, ext.y, ext.width, ext.height)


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


def blinks(box, seconds=1.5):
    """Whether the box's pixels change within that many seconds: a field's
    caret blinking, where the focus has nowhere else to go."""
    first = crop(screenshot(), box)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        time.sleep(0.1)
        if crop(screenshot(), box) != first:
            return True
    return False


def ancestors(node):
    """The node's ancestors below the program's own node (which has no place
    on the screen), nearest first."""
    found = []
    at = node.get_parent()
    while at is not None and at.get_role_name() != "application":
        found.append(at)
        at = at.get_parent()
    return found


def path_of(node):
    """The node's place in the tree, the indexes from its window down: the
    same wherever the page that holds it has scrolled to."""
    path = []
    at = node
    while at is not None and at.get_role_name() != "application":
        path.append(at.get_index_in_parent())
        at = at.get_parent()
    return tuple(reversed(path))


def tab_walk(stops, press, screen=None, scrolled=lambda: None):
    """Presses Tab until the focus comes back to the first stop, at most
    `stops` times. Returns the stops (boxes) in order, per stop whether its
    pixels differed while it had the focus from after it lost it (compared
    where it then lies: the next stop may have scrolled the page), the
    groups (group_of) of the stops in the screen, and the steady boxes of
    the controls the stops lie in (a drop-down takes the focus on a button
    inside it). A field that is the only stop shows its focus by its
    blinking caret. scrolled is called at a stop that moved the one before
    it."""
    watch = FocusWatch()
    walked = []
    first = None
    nodes = []
    shots = []
    # Per stop, the shot taken once the focus had left it and where the stop
    # then lay.
    later = []
    inside = []
    groups = set()
    holders = set()
    round_done = False

    def now(i):
        try:
            return as_box(nodes[i])
        except GLib.Error:
            return walked[i]

    try:
        for _ in range(stops):
            press("Tab")
            node = watch.wait(3)
            if node is None:
                break
            box = as_box(node)
            try:
                place = path_of(node)
            except GLib.Error:
                place = None
            # Back on the first stop, also where the page has scrolled it to.
            if walked and (box == walked[0] or (place is not None and place == first)):
                round_done = True
                break
            if not walked:
                first = place
            walked.append(box)
            nodes.append(node)
            try:
                inside.append(within(node, screen))
                if inside[-1] and group_of(node) is not None:
                    groups.add(group_of(node))
                if inside[-1]:
                    holders.update(steady(as_box(a)) for a in ancestors(node))
            except GLib.Error:
                inside.append(True)
            shots.append(settled_shot(box))
            if len(nodes) > 1:
                moved = now(-2)
                later.append((shots[-1], moved))
                if moved[2:4] != walked[-2][2:4]:
                    scrolled()
        # The last stop is compared once the focus has left it: back on the
        # first stop after a whole round, else one Tab further.
        if not round_done:
            press("Tab")
            watch.wait(3)
        if walked:
            last = now(-1)
            later.append((settled_shot(last), last))
    finally:
        watch.close()
    if len(walked) == 1 and walked[0][0] in TEXT_ROLES:
        return walked, [blinks(walked[0])], groups, holders
    rings = []
    for i, box in enumerate(walked):
        shot, there = later[i]
        rings.append(crop(shots[i], box) != crop(shot, there))
    return [b for b, i in zip(walked, inside) if i], [r for r, i in zip(rings, inside) if i], groups, holders


def audit(shown_nodes, stops, press, skipped=(), screen=None):
    """The problems found on the screen shown, one line each. Controls named
    in skipped are left out (the window's caption buttons: the toolkit's own
    take no focus either). With screen, a (role, name), only the controls and
    Tab stops inside that node are judged (a dialog over the workspace, a tab's
    body under the window's own bar); Tab still goes round the window. What
    a page shows once Tab has scrolled it is judged as well as what it
    showed first."""
    found = {}

    def look():
        for c, v in controls_with_states(shown_nodes, screen).items():
            if c[1] not in skipped:
                found.setdefault(steady(c), (c, v))

    look()
    walked, rings, groups, holders = tab_walk(stops, press, screen, look)
    before = {c: g for c, (g, _) in found.values()}
    problems = [f"no name: {describe(c)}" for c in before if not c[1].strip()]
    groups |= chosen_from_a_field(dict(found.values()))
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
    reached = {steady(b) for b in walked} | holders
    for control, group in before.items():
        if steady(control) in reached or (group is not None and group in groups):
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
