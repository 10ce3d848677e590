"""The controls of both windows that the appearance tests look at, as the
layout export places them: (name, kind, left, top, width, height, colour).
Kinds: label, line (a result line, which grows to the right with its time),
footer (the clickable label), button, bar. Colours: the fixed ones by name,
"theme" for the theme's, None for a bar."""

from xdrive import layout

RESULT_LINES = ("Label20", "Label21", "Label23")
THEME_COLOURS = ("default", "window_frame")


def kind_of(control):
    if control.kind != "label":
        return control.kind
    if control.clickable:
        return "footer"
    return "line" if control.name in RESULT_LINES else "label"


def controls(window):
    return [(c.name, kind_of(c), c.left, c.top, c.width, c.height,
             None if c.kind == "bar" else "theme" if c.color in THEME_COLOURS else c.color)
            for c in window.controls]


WINDOWS = layout.load()
FORM1, FORM2 = controls(WINDOWS.first), controls(WINDOWS.second)
