#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Lists the controls of the ZEPHIL windows on the accessibility bus.

Run by tools/check-accessibility.sh. Prints every window of ANV_ZEPHIL and
ANV_ZEPHIL_SetO with each control's role and name; exits 1 when a control of
a window has no name or shares its name with another control of that window.
Grids report their column headings.
"""
import sys

import pyatspi

CONTROL_ROLES = {
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT,
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_RADIO_BUTTON,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_TABLE, pyatspi.ROLE_SLIDER,
}
PROGRAMS = ("ANV_ZEPHIL", "ANV_ZEPHIL_SetO")


def controls(node, out, depth=0):
    if depth > 40 or node is None:
        return
    try:
        role = node.getRole()
        states = node.getState()
    except Exception:  # a widget gone while walking
        return
    if not states.contains(pyatspi.STATE_SHOWING):
        return
    if role in CONTROL_ROLES:
        out.append(node)
        if role == pyatspi.ROLE_TABLE:
            return  # its cells are not controls of the window
    for i in range(node.childCount):
        controls(node.getChildAtIndex(i), out, depth + 1)


def headings(table):
    try:
        t = table.queryTable()
    except NotImplementedError:
        return []
    out = []
    for c in range(t.nColumns):
        h = t.getColumnHeader(c)
        out.append(h.name if h is not None else t.getColumnDescription(c))
    return out


def main():
    step = sys.argv[1] if len(sys.argv) > 1 else ""
    desktop = pyatspi.Registry.getDesktop(0)
    failed = False
    seen = 0
    for app in desktop:
        if app is None or app.name not in PROGRAMS:
            continue
        for window in app:
            if window is None or not window.getState().contains(pyatspi.STATE_SHOWING):
                continue
            seen += 1
            found = []
            controls(window, found)
            print(f"[{step}] {app.name}: {window.name} ({len(found)} controls)")
            names = {}
            for c in found:
                role = c.getRoleName()
                name = (c.name or "").strip()
                # A list is named by its entry; its label comes as a relation.
                # Its frame is related too: the label beside it comes first.
                if c.getRole() == pyatspi.ROLE_COMBO_BOX:
                    name = ""
                    for r in c.getRelationSet():
                        if r.getRelationType() != pyatspi.RELATION_LABELLED_BY:
                            continue
                        for t in range(r.getNTargets()):
                            target = r.getTarget(t)
                            if target is not None and target.getRole() == pyatspi.ROLE_LABEL:
                                name = (target.name or "").strip()
                    name = name or (c.description or "").strip()
                extra = ""
                if c.getRole() == pyatspi.ROLE_TABLE:
                    extra = "  columns: " + " | ".join(headings(c))
                print(f"    {role:14} {name!r}{extra}")
                if not name:
                    print(f"    ^ no name", file=sys.stderr)
                    failed = True
                names.setdefault(name, []).append(role)
            for name, roles in names.items():
                if name and len(roles) > 1:
                    print(f"    ! {name!r} names {len(roles)} controls", file=sys.stderr)
                    failed = True
    if seen == 0:
        print("no window of the programs on the accessibility bus", file=sys.stderr)
        return 1
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
