"""The two windows' layouts as the build exports them from the windows'
description tables (tools/layout): every control's name, kind, place,
caption, font, colour, enabled state and tab order, and every timer's
interval. Nothing here repeats a place or an interval; it is all read from
the export."""

import json
import os


class Control:
    """One control as its window's description builds it."""

    def __init__(self, row):
        self.name = row["name"]
        self.kind = row["kind"]  # label, button or bar
        self.left, self.top = row["left"], row["top"]
        self.width, self.height = row["width"], row["height"]
        self.caption = row["caption"]  # None for a bar
        self.face, self.pixels, self.bold = row["face"], row["pixels"], row["bold"]
        # default, black, green, red, blue, silver, window_frame
        self.color = row["color"]
        self.enabled = row["enabled"]
        self.tab_order = row["tab_order"]  # -1: none
        self.clickable = row["clickable"]

    @property
    def rect(self):
        """(left, top, width, height) in the window's client area."""
        return (self.left, self.top, self.width, self.height)

    @property
    def centre(self):
        return (self.left + self.width // 2, self.top + self.height // 2)

    def __repr__(self):
        return f"<{self.kind} {self.name} at {self.rect}>"


class Window:
    """One window: its caption, its client size, its controls in the order
    of its description and its timers' intervals (ms) by name."""

    def __init__(self, entry):
        self.name = entry["name"]
        self.caption = entry["caption"]
        self.width, self.height = entry["width"], entry["height"]
        self.controls = [Control(row) for row in entry["controls"]]
        self.intervals = {timer["name"]: timer["interval"] for timer in entry["timers"]}

    def control(self, name):
        for control in self.controls:
            if control.name == name:
                return control
        raise KeyError(f"{self.name} has no control {name}")

    def of_kind(self, kind):
        return [c for c in self.controls if c.kind == kind]

    def buttons(self, caption=None):
        """The buttons, or those with `caption`, in the description's order."""
        return [c for c in self.of_kind("button") if caption is None or c.caption == caption]

    def button(self, caption):
        """The one button with `caption`."""
        found = self.buttons(caption)
        if len(found) != 1:
            raise KeyError(f"{self.name} has {len(found)} buttons {caption!r}")
        return found[0]

    def bars(self):
        return self.of_kind("bar")


class Layout:
    def __init__(self, data):
        self.windows = [Window(entry) for entry in data["windows"]]
        self.first, self.second = self.windows

    def window(self, name):
        for window in self.windows:
            if window.name == name:
                return window
        raise KeyError(f"no window {name}")


def load(path=None):
    """The export at `path`, or at the path CHRONETTA_LAYOUT names (CMake
    sets it for the tests)."""
    path = path or os.environ.get("CHRONETTA_LAYOUT")
    if not path:
        raise RuntimeError("no layout export: set CHRONETTA_LAYOUT to the build's "
                           "layout/layout.json")
    with open(path, encoding="utf-8") as export:
        return Layout(json.load(export))
