# What the program shows, read from its accessibility tree (AT-SPI) the way
# a screen reader reads it: the role, the name and the place on the screen
# of every widget that is shown. The GUI tests click at those places with
# xdotool and check the texts, without any hook in the program.
#
#   a11y.py dump                          every shown node:
#                                         role|name|x|y|w|h|description
#   a11y.py find ROLE NAME [SECONDS]      "x y" of the centre of the first shown
#                                         node with that role and name, waiting
#                                         for it; exit 1 when none comes
#   a11y.py box ROLE NAME [SECONDS]       "x y width height" of that node, also
#                                         when it is scrolled out of view
#   a11y.py place ROLE NAME [SECONDS]     "x y width height" of the first shown
#                                         node with that role and name, waiting
#                                         for it
#   a11y.py names ROLE [SECONDS]          the names of the shown nodes of that
#                                         role, one a line (waits for one)
#   a11y.py items ROLE [SECONDS]          the shown nodes of that role, one a
#                                         line: name|states, the states being
#                                         those of "selected" and "focused" it
#                                         has, joined by commas (waits for one)
#   a11y.py act ROLE NAME [SECONDS]       does the first action (AT-SPI's Action
#                                         interface) of the first shown node
#                                         with that role and name, waiting for
#                                         it, and prints the action's name;
#                                         exit 1 when there is none
#   a11y.py gone ROLE NAME [SECONDS]      exit 0 once no such node is shown
#   a11y.py nth ROLE INDEX WxH [SECONDS]  "x y" of the centre of the INDEX-th
#                                         (from 0) shown node of that role and
#                                         size ("*" for any width or height),
#                                         for drawn controls without a name
#                                         (a colour swatch)
#   a11y.py boxes ROLE [SECONDS]          every visible node of that role (any
#                                         with "*"), also those scrolled out of
#                                         view, one a line in tree order:
#                                         name|x|y|w|h|states|
#                                         px|py|pw|ph, the states being those of
#                                         "selected", "focused" and "showing" it
#                                         has (joined by commas), p... the box of
#                                         the scroll pane that holds it (empty
#                                         without one); waits for one
#   a11y.py states ROLE NAME [SECONDS]    the states of the first shown node
#                                         with that role and name, one line,
#                                         as AT-SPI names them ("checked
#                                         focusable ..."), waiting for it
#   a11y.py focused                       role|name|description of the node
#                                         that has the keyboard focus (nothing
#                                         when none has)
#   a11y.py press-until KEY ROLE NAME [TIMES]
#                                         presses KEY (xdotool's name) until
#                                         the node that gains the focus has that
#                                         role and name, at most TIMES times
#                                         (default 30), following the focus
#                                         events (also to a drop-down's inner
#                                         button, which the tree does not
#                                         list); prints the role|name of each
#                                         node the focus went to; exit 1 when it
#                                         did not get there
#   a11y.py text ROLE START [SECONDS]     "x y width height" of the first shown
#                                         node of that role whose own text (a
#                                         text view's content) starts with
#                                         START, waiting for it
#   a11y.py content ROLE NAME [SECONDS]  the whole text (AT-SPI's Text interface)
#                                         of the first shown node with that
#                                         role and name, as Python writes a
#                                         string (escapes for controls), on
#                                         one line, waiting for the node
#   a11y.py highlight START END [SECONDS]
#                                         where a passage of a shown text is
#                                         drawn highlighted: from the first
#                                         character of START to the last of END
#                                         (the first END after START). Waits
#                                         until it has a background colour and
#                                         lies still inside the scroll pane
#                                         that shows it, then prints "top
#                                         bottom viewtop viewbottom offset
#                                         maxoffset" (screen rows; the offsets
#                                         of the pane's vertical scroll bar);
#                                         exit 1, with the last state seen,
#                                         when it does not come
#   a11y.py scroll START [SECONDS]       "offset maxoffset viewheight" of the
#                                         scroll pane that shows the first
#                                         shown text starting with START (its
#                                         vertical scroll bar's values), waiting
#                                         for it
#   a11y.py bar ROLE NAME [SECONDS]      "offset maxoffset" of the vertical
#                                         scroll bar of the scroll pane with
#                                         that name, or of the pane that shows
#                                         the node with that role and name
#   a11y.py selected ROLE NAME [SECONDS] the name of the chosen item of the
#                                         first shown node with that role and
#                                         name (a drop-down's value)
#   a11y.py glyph START PHRASE [SECONDS] "x y width height viewx viewy viewwidth
#                                         viewheight": the screen box of the
#                                         first character of PHRASE in the first
#                                         shown text starting with START, and
#                                         the box of the scroll pane showing it
#   a11y.py audit [STOPS] [SKIPPED...]    whether the screen shown can be used
#                                         by keys and a screen reader: every
#                                         control a person can operate named,
#                                         reached by Tab (or by the arrows in
#                                         its group), looking different while it
#                                         has the focus. Presses Tab (at most
#                                         STOPS times, default 80) with the
#                                         pointer parked in the screen's corner;
#                                         controls named SKIPPED are left out;
#                                         with A11Y_AUDIT_WITHIN="ROLE|NAME" in
#                                         the environment, only what lies in
#                                         that node is judged; prints one line
#                                         per problem, exit 1 when there is any
#   a11y.py contrast ROLE NAME [SECONDS]  the contrast ratio (WCAG, two decimals)
#                                         of the text drawn in the first shown
#                                         node with that role and name against
#                                         its fill, measured from the screen's
#                                         pixels
#   a11y.py survey ROLES [SECONDS [ROLE NAME]]
#                                         the shown nodes of those roles (a
#                                         comma-separated list, or "*"), one a
#                                         line, from one whole walk of the tree:
#                                         role|name|x|y|w|h|states|value|text,
#                                         the states as AT-SPI names them
#                                         ("focused selected ..."), the value
#                                         "current maximum" of a node with one
#                                         (a scroll bar), the text the first 200
#                                         characters of a field's own text,
#                                         line breaks as \n; with ROLE and NAME,
#                                         only the nodes inside the first shown
#                                         node with that role and name (waits
#                                         for one such node; exit 1 when none
#                                         comes)
#
# ROLE is the AT-SPI role name ("push button", "label", ...) or "*"; NAME
# matches the accessible name or the description (a button's tooltip). Only the program's own tree is read: the test runs
# it alone on its own session bus.

import os
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402
from keyboard_audit import accessible_name  # noqa: E402


# A method call's answer may take long while the program is busy (loading
# editions, building an index) or the machine is loaded: AT-SPI's default of
# 800 ms would fail a walk that only had to wait.
Atspi.set_timeout(10000, 30000)


class Incomplete(Exception):
    """A walk that could not read the whole tree: a call timed out or a node
    failed while it was read. What it did not see may be there."""


def walk_once(scrolled_away, with_states, with_text, with_nodes, with_panes=None):
    nodes = []
    problems = []

    def walk(node, pane=None):
        if node is None:
            # A child that went away between counting and fetching it.
            return
        try:
            states = node.get_state_set()
            role = node.get_role_name()
            if not scrolled_away and not states.contains(Atspi.StateType.SHOWING):
                # GTK 3 judges a viewport by its place against its own
                # scroll offset: one scrolled further than it is high reads
                # as not shown while what it shows is. Its children, judged
                # against the same offset, tell for themselves.
                if role == "viewport" and states.contains(Atspi.StateType.VISIBLE):
                    for i in range(node.get_child_count()):
                        walk(node.get_child_at_index(i), pane)
                return
            name = accessible_name(node, role)
            description = node.get_description() or ""
            ext = node.get_extents(Atspi.CoordType.SCREEN)
            text = None
            if with_text is not None and "Text" in node.get_interfaces():
                text = Atspi.Text.get_text(node, 0, 200)
            count = node.get_child_count()
        except gi.repository.GLib.Error as error:
            # A node that went away while it was read, or an answer that did
            # not come in time: either way this walk may have missed nodes.
            problems.append(error.message)
            return
        nodes.append((role, name, ext.x, ext.y, ext.width, ext.height, description))
        if with_states is not None:
            with_states[len(nodes) - 1] = states
        if with_nodes is not None:
            with_nodes[len(nodes) - 1] = node
        if with_panes is not None:
            with_panes[len(nodes) - 1] = pane
        inner = len(nodes) - 1 if role == "scroll pane" else pane
        if text is not None:
            with_text[len(nodes) - 1] = text
        for i in range(count):
            try:
                child = node.get_child_at_index(i)
            except gi.repository.GLib.Error as error:
                problems.append(error.message)
                continue
            walk(child, inner)

    programs = 0
    try:
        desktop = Atspi.get_desktop(0)
        apps = [desktop.get_child_at_index(i) for i in range(desktop.get_child_count())]
    except gi.repository.GLib.Error as error:
        raise Incomplete("the desktop could not be read: " + error.message)
    for app in apps:
        if app is None:
            continue
        try:
            # Read the states live: the program does not announce that
            # scrolling showed or hid a widget, so cached states go stale.
            app.clear_cache()
            windows = [app.get_child_at_index(j) for j in range(app.get_child_count())]
        except gi.repository.GLib.Error as error:
            problems.append(error.message)
            continue
        programs += 1
        for window in windows:
            walk(window)
    if problems:
        raise Incomplete("the accessibility tree was not read whole: " + problems[0])
    if programs == 0:
        # The program is not (or not yet, or no longer) on the accessibility
        # bus: no walk can say what it shows.
        raise Incomplete("no program is on the accessibility bus")
    return nodes


def shown_nodes(scrolled_away=False, with_states=None, with_text=None, with_nodes=None, with_panes=None):
    """The shown nodes; with scrolled_away, also those scrolled out of view
    (and any other that is not shown). with_states (a dict) receives the
    state set of each node by its index; with_text (a dict) the first 200
    characters of the text of each node that has one; with_nodes (a dict)
    the AT-SPI node itself; with_panes (a dict) the index of the nearest
    scroll pane that holds each node (None without one). A walk that fails is made again, a few times:
    the tree changes while it is read. Raises Incomplete when none
    succeeds."""
    last = None
    for attempt in range(4):
        for found in (with_states, with_text, with_nodes, with_panes):
            if found is not None:
                found.clear()
        try:
            return walk_once(scrolled_away, with_states, with_text, with_nodes, with_panes)
        except Incomplete as error:
            last = error
            time.sleep(0.1 * (attempt + 1))
    raise last


def named(role, name, node):
    """Whether a walked node has that role ("*" for any) and that name or
    description."""
    return (role == "*" or node[0] == role) and name in (node[1], node[6])


def laid_out(node):
    return node[4] > 0 and node[5] > 0


def matching(role, name, scrolled_away=False):
    return [n for n in shown_nodes(scrolled_away) if named(role, name, n) and laid_out(n)]


def named_nodes(role, name, with_size=False):
    """The AT-SPI nodes shown with that role and name, in tree order; with
    with_size, only those laid out with a size."""
    found = {}
    nodes = shown_nodes(with_nodes=found)
    return [found[i] for i, n in enumerate(nodes) if named(role, name, n) and (not with_size or laid_out(n))]


def waited(seconds, probe):
    """probe's result once it is true, else its last result at the deadline.
    A walk that could not read the tree whole proves nothing either way: it
    is tried again, and when the deadline comes with no whole walk, the
    reason goes to standard error."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            found = probe()
            failure = None
        except Incomplete as error:
            found, failure = None, error
        if found or time.monotonic() >= deadline:
            if failure is not None:
                print(f"a11y: {failure}", file=sys.stderr)
            return found
        time.sleep(0.2)


def whole(probe, seconds=30):
    """probe's result from a walk that read the tree whole, trying for at
    most that many seconds; exits with 3 naming the reason when none did."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            return probe()
        except Incomplete as error:
            if time.monotonic() >= deadline:
                print(f"a11y: {error}", file=sys.stderr)
                sys.exit(3)
        time.sleep(0.2)


def text_nodes():
    """The shown nodes that hold a text (a text view's), in tree order."""
    found = {}
    nodes = shown_nodes(with_nodes=found)
    texts = []
    for i, n in enumerate(nodes):
        try:
            if n[0] == "text" and "Text" in found[i].get_interfaces():
                texts.append(found[i])
        except gi.repository.GLib.Error:
            # Gone since the walk: the next round looks again.
            continue
    return texts


def pane_of(node):
    """The scroll pane that shows the node, or None."""
    pane = node.get_parent()
    while pane is not None and pane.get_role_name() != "scroll pane":
        pane = pane.get_parent()
    return pane


def vertical_bar(pane):
    """(offset, maxoffset) of the pane's shown vertical scroll bar; (0, 0)
    without one."""
    for i in range(pane.get_child_count()):
        bar = pane.get_child_at_index(i)
        if bar is None:
            continue
        if bar.get_role_name() != "scroll bar" or not bar.get_state_set().contains(Atspi.StateType.SHOWING):
            continue
        box = bar.get_extents(Atspi.CoordType.SCREEN)
        if "Value" in bar.get_interfaces() and box.height > box.width:
            return int(Atspi.Value.get_current_value(bar)), int(Atspi.Value.get_maximum_value(bar))
    return 0, 0


def text_starting(start):
    """The first shown text node whose text starts with START, or None."""
    for node in text_nodes():
        try:
            if Atspi.Text.get_text(node, 0, len(start) + 1).startswith(start):
                return node
        except gi.repository.GLib.Error:
            continue
    return None


def passage_state(node, start, end):
    """(lit, top, bottom, viewtop, viewbottom, offset, maxoffset) of the
    passage in that text node, or None when the node does not hold it."""
    whole = Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))
    first = whole.find(start)
    tail = whole.find(end, first)
    if first < 0 or tail < 0:
        return None
    last = tail + len(end) - 1
    a = Atspi.Text.get_character_extents(node, first, Atspi.CoordType.SCREEN)
    b = Atspi.Text.get_character_extents(node, last, Atspi.CoordType.SCREEN)
    # START's last character: past a leading verse number, in the passage's
    # own text.
    attributes = Atspi.Text.get_attribute_run(node, first + len(start) - 1, False)[0]
    lit = "bg-color" in attributes
    pane = pane_of(node)
    if pane is None:
        return None
    view = pane.get_extents(Atspi.CoordType.SCREEN)
    offset, maxoffset = vertical_bar(pane)
    return (lit, min(a.y, b.y), max(a.y + a.height, b.y + b.height), view.y, view.y + view.height, offset,
            maxoffset)


def highlight(start, end, seconds):
    """The highlight command: 0 once the passage stands lit and still inside
    its view, 1 at the deadline."""
    deadline = time.monotonic() + seconds
    last = None
    steady = None
    nodes = []

    def read(nodes):
        try:
            return [passage_state(n, start, end) for n in nodes]
        except gi.repository.GLib.Error:
            # A node that went away while it was read.
            return []

    while True:
        states = read(nodes)
        if not any(states):
            try:
                nodes = text_nodes()
            except Incomplete:
                nodes = []
            states = read(nodes)
        for state in states:
            if state is None:
                continue
            last = state
            lit, top, bottom, viewtop, viewbottom, offset, maxoffset = state
            inside = lit and top >= viewtop and bottom <= viewbottom
            # Twice the same: the view has stopped scrolling.
            if inside and state == steady:
                print(top, bottom, viewtop, viewbottom, offset, maxoffset)
                return 0
            steady = state if inside else None
        if time.monotonic() >= deadline:
            print("last seen: " + ("none" if last is None else
                                   "lit=%d top=%d bottom=%d view=%d-%d offset=%d of %d" % last))
            return 1
        time.sleep(0.1)


def survey(roles, within):
    """The survey command's lines, from one whole walk; none when WITHIN
    is not shown."""
    states, texts, found = {}, {}, {}
    nodes = shown_nodes(with_states=states, with_text=texts, with_nodes=found)
    inside = range(len(nodes))
    if within is not None:
        at = [i for i, n in enumerate(nodes) if n[0] == within[0] and within[1] in (n[1], n[6])]
        if not at:
            return None
        # The walk is depth first: the node's own are those after it up to
        # the first that is not below it.
        container = found[at[0]]
        end = at[0] + 1
        try:
            while end < len(nodes) and below(found[end], container):
                end += 1
        except gi.repository.GLib.Error as error:
            raise Incomplete("a node went away while it was read: " + error.message)
        inside = range(at[0] + 1, end)
    lines = []
    for i in inside:
        role, name, x, y, w, h, _ = nodes[i]
        if "*" not in roles and role not in roles:
            continue
        value = ""
        try:
            if "Value" in found[i].get_interfaces():
                value = "%d %d" % (Atspi.Value.get_current_value(found[i]), Atspi.Value.get_maximum_value(found[i]))
        except gi.repository.GLib.Error as error:
            raise Incomplete("a node went away while it was read: " + error.message)
        nicks = " ".join(sorted(Atspi.StateType(t).value_nick for t in states[i].get_states()))
        text = texts.get(i, "").replace("\\", "\\\\").replace("\n", "\\n")
        lines.append("|".join([role, name, str(x), str(y), str(w), str(h), nicks, value, text]))
    return lines


def below(node, container):
    """Whether the node lies inside the container."""
    parent = node.get_parent()
    while parent is not None:
        if parent == container:
            return True
        parent = parent.get_parent()
    return False


def answer(found, shown=lambda found: found):
    """The command's exit status: 1 when nothing was found, else 0 with what
    shown makes of it printed on one line."""
    if not found:
        return 1
    print(*shown(found))
    return 0


def centre(nodes):
    _, _, x, y, w, h, _ = nodes[0]
    return x + w // 2, y + h // 2


def main(argv):
    command = argv[1]
    if command == "dump":
        for node in whole(shown_nodes):
            print("|".join(str(v) for v in node))
        return 0
    if command == "find":
        role, name = argv[2], argv[3]
        seconds = float(argv[4]) if len(argv) > 4 else 10
        return answer(waited(seconds, lambda: matching(role, name)), centre)
    if command in ("box", "place"):
        role, name = argv[2], argv[3]
        seconds = float(argv[4]) if len(argv) > 4 else 10
        return answer(waited(seconds, lambda: matching(role, name, scrolled_away=command == "box")),
                      lambda found: found[0][2:6])
    if command == "names":
        role = argv[2]
        seconds = float(argv[3]) if len(argv) > 3 else 10
        found = waited(seconds, lambda: [n for n in shown_nodes() if n[0] == role])
        for node in found:
            print(node[1])
        return 0 if found else 1
    if command == "items":
        role = argv[2]
        seconds = float(argv[3]) if len(argv) > 3 else 10

        def probe():
            states = {}
            nodes = shown_nodes(with_states=states)
            return [(n[1], states[i]) for i, n in enumerate(nodes) if n[0] == role]

        marks = (("selected", Atspi.StateType.SELECTED), ("focused", Atspi.StateType.FOCUSED))
        found = waited(seconds, probe)
        for name, states in found:
            print(name + "|" + ",".join(word for word, state in marks if states.contains(state)))
        return 0 if found else 1
    if command == "act":
        role, name = argv[2], argv[3]
        seconds = float(argv[4]) if len(argv) > 4 else 10

        nodes = waited(seconds, lambda: named_nodes(role, name))
        try:
            if not nodes or "Action" not in nodes[0].get_interfaces() or Atspi.Action.get_n_actions(nodes[0]) == 0:
                return 1
            print(Atspi.Action.get_action_name(nodes[0], 0))
            return 0 if Atspi.Action.do_action(nodes[0], 0) else 1
        except gi.repository.GLib.Error as error:
            print(f"a11y: {error.message}", file=sys.stderr)
            return 1
    if command == "gone":
        role, name = argv[2], argv[3]
        seconds = float(argv[4]) if len(argv) > 4 else 10
        return 0 if waited(seconds, lambda: not matching(role, name)) else 1
    if command == "nth":
        role, index, size = argv[2], int(argv[3]), argv[4]
        seconds = float(argv[5]) if len(argv) > 5 else 10
        w, h = size.split("x")

        def fits(node):
            return node[0] == role and w in ("*", str(node[4])) and h in ("*", str(node[5]))

        return answer(waited(seconds, lambda: [n for n in shown_nodes() if fits(n)][index:]), centre)
    if command == "boxes":
        role = argv[2]
        seconds = float(argv[3]) if len(argv) > 3 else 10
        marks = (("selected", Atspi.StateType.SELECTED), ("focused", Atspi.StateType.FOCUSED),
                 ("showing", Atspi.StateType.SHOWING))

        def probe():
            states, panes = {}, {}
            nodes = shown_nodes(scrolled_away=True, with_states=states, with_panes=panes)
            lines = []
            for i, n in enumerate(nodes):
                if role not in ("*", n[0]) or not states[i].contains(Atspi.StateType.VISIBLE):
                    continue
                marked = ",".join(word for word, state in marks if states[i].contains(state))
                box = nodes[panes[i]][2:6] if panes[i] is not None else ["", "", "", ""]
                lines.append("|".join(str(v) for v in [n[1], *n[2:6], marked, *box]))
            return lines

        found = waited(seconds, probe)
        for line in found or []:
            print(line)
        return 0 if found else 1
    if command == "states":
        role, name = argv[2], argv[3]
        seconds = float(argv[4]) if len(argv) > 4 else 10

        def probe():
            states = {}
            nodes = shown_nodes(with_states=states)
            return [states[i] for i, n in enumerate(nodes) if named(role, name, n) and laid_out(n)]

        found = waited(seconds, probe)
        if not found:
            return 1
        print(" ".join(sorted(Atspi.StateType(s).value_nick for s in found[0].get_states())))
        return 0
    if command == "focused":
        states = {}
        nodes = whole(lambda: shown_nodes(with_states=states))
        for i, node in enumerate(nodes):
            if states[i].contains(Atspi.StateType.FOCUSED):
                print(f"{node[0]}|{node[1]}|{node[6]}")
        return 0
    if command == "press-until":
        import subprocess

        import keyboard_audit

        key, role, name = argv[2], argv[3], argv[4]
        times = int(argv[5]) if len(argv) > 5 else 30
        watch = keyboard_audit.FocusWatch()
        try:
            for _ in range(times):
                subprocess.run(["xdotool", "key", "--clearmodifiers", key])
                node = watch.wait(5)
                if node is None:
                    print(f"(no focus change after {key})")
                    return 1
                try:
                    got = (node.get_role_name(), node.get_name() or "")
                except gi.repository.GLib.Error:
                    continue
                print("|".join(got))
                if got == (role, name):
                    return 0
            return 1
        finally:
            watch.close()
    if command == "text":
        role, start = argv[2], argv[3]
        seconds = float(argv[4]) if len(argv) > 4 else 10

        def probe():
            texts = {}
            nodes = shown_nodes(with_text=texts)
            return [n for i, n in enumerate(nodes)
                    if n[0] == role and texts.get(i, "").startswith(start) and laid_out(n)]

        return answer(waited(seconds, probe), lambda found: found[0][2:6])
    if command == "content":
        role, name = argv[2], argv[3]
        seconds = float(argv[4]) if len(argv) > 4 else 10

        nodes = waited(seconds, lambda: named_nodes(role, name))
        if not nodes or "Text" not in nodes[0].get_interfaces():
            return 1
        print(repr(Atspi.Text.get_text(nodes[0], 0, -1)))
        return 0
    if command == "scroll":
        start = argv[2]
        seconds = float(argv[3]) if len(argv) > 3 else 10

        def probe():
            node = text_starting(start)
            pane = pane_of(node) if node is not None else None
            if pane is None:
                return None
            offset, maxoffset = vertical_bar(pane)
            return offset, maxoffset, pane.get_extents(Atspi.CoordType.SCREEN).height

        return answer(waited(seconds, probe))
    if command == "bar":
        # "offset maxoffset" of the scroll pane with that name (or of the
        # pane that shows the node with that role and name).
        role, name = argv[2], argv[3]
        seconds = float(argv[4]) if len(argv) > 4 else 10

        def probe():
            for node in named_nodes(role, name)[:1]:
                pane = node if role == "scroll pane" else pane_of(node)
                return vertical_bar(pane) if pane is not None else None
            return None

        return answer(waited(seconds, probe))
    if command == "selected":
        role, name = argv[2], argv[3]
        seconds = float(argv[4]) if len(argv) > 4 else 10

        def probe():
            for node in named_nodes(role, name, with_size=True)[:1]:
                try:
                    if Atspi.Selection.get_n_selected_children(node) < 1:
                        return None
                    return (Atspi.Selection.get_selected_child(node, 0).get_name(),)
                except gi.repository.GLib.Error:
                    # Gone since the walk: the next round looks again.
                    return None
            return None

        return answer(waited(seconds, probe))
    if command == "glyph":
        start, phrase = argv[2], argv[3]
        seconds = float(argv[4]) if len(argv) > 4 else 10

        def probe():
            node = text_starting(start)
            pane = pane_of(node) if node is not None else None
            if pane is None:
                return None
            whole = Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))
            at = whole.find(phrase)
            if at < 0:
                return None
            glyph = Atspi.Text.get_character_extents(node, at, Atspi.CoordType.SCREEN)
            view = pane.get_extents(Atspi.CoordType.SCREEN)
            return glyph.x, glyph.y, glyph.width, glyph.height, view.x, view.y, view.width, view.height

        return answer(waited(seconds, probe))
    if command == "audit":
        import subprocess

        import keyboard_audit

        stops = int(argv[2]) if len(argv) > 2 else 80
        corner = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True).stdout.split()
        subprocess.run(["xdotool", "mousemove", str(int(corner[0]) - 1), str(int(corner[1]) - 1)])

        def press(key):
            subprocess.run(["xdotool", "key", "--clearmodifiers", key])

        skipped = set(argv[3:])
        screen = os.environ.get("A11Y_AUDIT_WITHIN")
        screen = tuple(screen.split("|", 1)) if screen else None
        problems = whole(lambda: keyboard_audit.audit(shown_nodes, stops, press, skipped, screen), 60)
        for problem in problems:
            print(problem)
        return 1 if problems else 0
    if command == "contrast":
        import keyboard_audit

        role, name = argv[2], argv[3]
        seconds = float(argv[4]) if len(argv) > 4 else 10
        found = waited(seconds, lambda: matching(role, name))
        if not found:
            return 1
        ratio = keyboard_audit.text_contrast(keyboard_audit.screenshot(), found[0][:6])
        if ratio is None:
            return 1
        print(f"{ratio:.2f}")
        return 0
    if command == "highlight":
        return highlight(argv[2], argv[3], float(argv[4]) if len(argv) > 4 else 10)
    if command == "survey":
        roles = set(argv[2].split(","))
        seconds = float(argv[3]) if len(argv) > 3 else 10
        within = (argv[4], argv[5]) if len(argv) > 5 else None
        lines = waited(seconds, lambda: survey(roles, within))
        for line in lines or []:
            print(line)
        return 0 if lines else 1
    print(f"unknown command {command}", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
