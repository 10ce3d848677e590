#!/usr/bin/env python3
"""Both windows as examiners' desktops show them, judged from their pictures.

For each desktop (a screen resolution, its font hinting, a desktop font, a
theme) the program runs twice on a private Xvfb display and is driven
through a whole interview with the keyboard: once as usual, and once with a
font whose glyphs are all empty (blank_font.py). The two pictures of each
moment differ in the text alone, so that from them:

- every pixel of text lies inside its control: a label's designed rectangle
  (a tenth larger: its designed size is its caption's in the design's font),
  a button's inside, at least a pixel clear of the button's frame and of its
  focus line;
- each text in a fixed colour (black, green, red, blue) has at least the
  contrast (WCAG) against the surface right under it that its colour has on
  GTK's own window colour, the light surface it was designed on (pure red
  reaches at most 4.0:1, even on white); each text in the theme's colours at
  least 4.5:1. Not checked: the footer, whose silver is designed to recede,
  and disabled buttons;
- each enabled "Далее" has at least 9 pixels of ink from its highest pixel to
  its lowest, and at 96 dpi in the theme's font as many as under GTK's own
  look;
- a running stage's bar visibly fills from the left.

It also checks that each desktop took effect: the end message box, which GTK
draws in the desktop's font and theme, grows with the resolution and the
font, and is dark under the dark themes, while the windows keep the theme's
look or take GTK's own, as the theme rule says.

The themes are real themes packaged in Debian, one per kind of trouble a
theme can give the windows, shown under a real window manager.

The desktops are set up for the toolkit the program is built on
(CHRONETTA_TOOLKIT: gtk2 or gtk3): GTK+ 2 reads the X resources and a gtkrc,
GTK 3 its settings.ini; the themes are each toolkit's own. On GTK 3 the
group hidpi shows the windows at a window scale of 2 (GDK_SCALE), as a HiDPI
desktop does: 1600x1200 pixels, every control and text in its doubled place,
and the text drawn at that scale, not enlarged.

Usage: appearance_test.py PROGRAM GROUP
  (GROUP: resolutions, themes, design-themes or hidpi)
Exit status 77 (skipped) where the platform marker cannot be set.
"""

import os
import shutil
import sys
import tempfile
import time

import numpy as np
from Xlib import X, Xatom

import blank_font
from controls import FORM1, FORM2, WINDOWS
from xdrive import checks, display, program
from xdrive.checks import fail


TOOLKIT = os.environ.get("CHRONETTA_TOOLKIT", "gtk2")
# The tests' own themes, each a folder: gtk-2.0/gtkrc for GTK+ 2; for GTK 3
# the theme under share/themes/ and its config/gtk-3.0/settings.ini.
OWN_THEMES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support", "themes")


class Desktop:
    """`kept`: whether the windows keep the theme's look (else they take GTK's
    own); `dark`: whether the theme itself is dark (its message box is);
    `own`: the folder in OWN_THEMES of a theme of the tests' own."""

    def __init__(self, name, dpi=96, font=None, theme=None, kept=True, dark=False, hinting=None,
                 scale=1, own=None):
        self.name, self.dpi, self.font, self.theme, self.dark = name, dpi, font, theme, dark
        self.kept, self.hinting, self.scale, self.own = kept, hinting, scale, own

    def resources(self):
        """The X resources of the desktop that GTK+ 2 takes its fonts from."""
        text = f"Xft.dpi:\t{self.dpi}\n"
        if self.hinting:
            text += f"Xft.hinting:\t1\nXft.hintstyle:\t{self.hinting}\n"
        return text

    def gtkrc(self):
        lines = []
        if self.own:
            lines.append(f'include "{os.path.join(OWN_THEMES, self.own, "gtk-2.0", "gtkrc")}"')
        elif self.theme:
            lines.append(f'gtk-theme-name = "{self.theme}"')
        if self.font:
            lines.append(f'gtk-font-name = "{self.font}"')
        return "".join(line + "\n" for line in lines)

    def settings_ini(self):
        """The same for GTK 3, which has no X settings daemon to ask here.
        Without the theme's transitions: a window is judged at rest, and a
        busy machine can draw a slow transition's last steps (Materia's run
        over a second) so far apart that the window looks settled before it
        is. At rest it looks the same either way."""
        text = f"[Settings]\ngtk-xft-dpi = {self.dpi * 1024}\ngtk-enable-animations = false\n"
        if self.hinting:
            text += f"gtk-xft-hinting = 1\ngtk-xft-hintstyle = {self.hinting}\n"
        if self.theme:
            text += f"gtk-theme-name = {self.theme}\n"
        if self.font:
            text += f"gtk-font-name = {self.font}\n"
        return text


# Each toolkit's table of themes.
THEMES = {
    "gtk2": {
        # Themes whose look the windows keep: GTK's own; a light theme that fits
        # as it is; frames and focus lines wider than GTK's (the buttons get GTK's
        # room back); the same with a larger desktop font; white faces with a
        # coloured bar; the tests' own, white with thick frames.
        "themes": [Desktop("no theme", 96), Desktop("Clearlooks", 96, theme="Clearlooks"),
                   Desktop("Materia", 96, theme="Materia"),
                   Desktop("Arc, Sans 11", 96, theme="Arc", font="Sans 11"),
                   Desktop("Numix", 96, theme="Numix"),
                   Desktop("pale, thick frames", 96, theme="ChronettaPale", own="pale")],
        # Themes under which the windows take GTK's own look: dark; mid-grey with
        # the murrine engine; grey with an engine of its own; a coloured grey.
        "design-themes": [
            Desktop("Adwaita-dark", 96, theme="Adwaita-dark", kept=False, dark=True),
            Desktop("Greybird", 96, theme="Greybird", kept=False),
            Desktop("oxygen-gtk", 96, theme="oxygen-gtk", kept=False),
            Desktop("ThinIce", 96, theme="ThinIce", kept=False)],
    },
    # GTK 3, whose own look (Adwaita) is lighter than GTK+ 2's: kept are its
    # own, the packaged themes at least as light (Materia, Arc with a larger
    # font) and the tests' own, white with thick frames (the buttons are drawn
    # as Adwaita's); the windows take Adwaita's under its dark ones (built in)
    # and under the greys of Greybird and Numix.
    "gtk3": {
        "themes": [Desktop("no theme", 96), Desktop("Materia", 96, theme="Materia"),
                   Desktop("Arc, Sans 11", 96, theme="Arc", font="Sans 11"),
                   Desktop("pale, thick frames", 96, theme="ChronettaPale", own="pale")],
        "design-themes": [
            Desktop("Adwaita-dark", 96, theme="Adwaita-dark", kept=False, dark=True),
            Desktop("HighContrastInverse", 96, theme="HighContrastInverse", kept=False,
                    dark=True),
            Desktop("Greybird", 96, theme="Greybird", kept=False),
            Desktop("Numix", 96, theme="Numix", kept=False)],
    },
}

GROUPS = {
    # Desktops hint slightly by default, which makes text a row taller than
    # Xvfb's full hinting.
    "resolutions": [Desktop("96 dpi", 96), Desktop("120 dpi", 120), Desktop("144 dpi", 144),
                    Desktop("192 dpi", 192), Desktop("Sans 14 at 96 dpi", 96, font="Sans 14"),
                    Desktop("96 dpi, slight hinting", 96, hinting="hintslight")],
    "themes": THEMES[TOOLKIT]["themes"],
    "design-themes": THEMES[TOOLKIT]["design-themes"],
    "hidpi": [Desktop("scale 2 at 96 dpi", 96, scale=2),
              Desktop("scale 2, slight hinting", 96, hinting="hintslight", scale=2)],
}
# The screen for a group: at scale 2 the windows take twice as many pixels.
SCREENS = {"hidpi": (3840, 2400)}

# The theme groups run under a real window manager.
WINDOW_MANAGER = {"themes": ["openbox", "--sm-disable"],
                  "design-themes": ["openbox", "--sm-disable"]}


class Scene:
    def __init__(self, name, keys, window, enabled, link_focused=False, box=False):
        self.name, self.keys, self.window, self.enabled = name, keys, window, enabled
        self.link_focused, self.box = link_focused, box


# A whole interview with the keyboard; each scene is pictured after its keys.
# `enabled`: the buttons enabled then (a disabled button's text is exempt
# from the contrast check). The scene with `box` pictures the end message box.
SCENES = [
    Scene("at start-up", [], 1, {"Button1"}),
    Scene("stage 1 preparation", ["space"], 1, {"Button2", "Button3"}),
    Scene("stage 1 reading aloud", ["space"], 1, {"Button2", "Button4"}),
    Scene("stage 2 preparation", ["space"], 1, {"Button2", "Button5"}),
    Scene("stage 2 answer", ["space"], 1, {"Button2", "Button6"}),
    Scene("the footer link focused", ["Tab"], 1, {"Button2", "Button6"}, link_focused=True),
    Scene("after the hand-over", ["Tab", "Tab", "space"], 2, {"Button3"}),
    Scene("stage 3.1 preparation", ["space"], 2, {"Button2", "Button4"}),
    Scene("stage 3.1 answer", ["space"], 2, {"Button2", "Button5"}),
    Scene("stage 3.2", ["space"], 2, {"Button2"}),
    # The conversation's bar has the focus; "Стоп" is one Tab away.
    Scene("stage 3.2, Стоп focused", ["Tab"], 2, {"Button2"}),
    Scene("the end message", ["space"], 2, set(), box=True),
    Scene("ended", ["Return"], 2, {"Button1"}),
]

TITLES = {1: WINDOWS.first.caption, 2: WINDOWS.second.caption}
# The windows' size in logical pixels; SCALE screen pixels to each (set for
# each desktop, as the rest of the test reads it).
LOGICAL_WIDTH, LOGICAL_HEIGHT = WINDOWS.first.width, WINDOWS.first.height
WIDTH, HEIGHT, SCALE = LOGICAL_WIDTH, LOGICAL_HEIGHT, 1
GTK_WINDOW = (0xDC, 0xDA, 0xD5)  # the colour the fixed colours were designed on
# The window colour of each toolkit's own look.
OWN_WINDOW = {"gtk2": GTK_WINDOW, "gtk3": (0xF6, 0xF5, 0xF4)}
FIXED_COLOURS = {"black": (0, 0, 0), "red": (255, 0, 0), "green": (0, 128, 0),
                 "blue": (0, 0, 255)}
NEXT = "Далее"
NEXT_BUTTONS = {1: {b.name for b in WINDOWS.first.buttons(NEXT)},
                2: {b.name for b in WINDOWS.second.buttons(NEXT)}}
# Ink of "Далее" from its highest pixel to its lowest: at least this
# anywhere, and at 96 dpi in the theme's font as much as under GTK's own look.
LEAST_INK, GTK_OWN_INK = 9, 11
# The bar picture: stage 3.1 preparation after this long (it ticks every
# 600 ms); its band must differ from the trough by at least this contrast.
BAR_SCENE, BAR_BAR, BAR_WAIT, BAR_CONTRAST = "stage 3.1 preparation", "ProgressBar1", 2.5, 1.2
# A pixel of a face that differs by more than this from the face in the
# middle of its row belongs to a frame or focus line; a step this large from
# one row to the next, going out from the middle, starts the frame.
FACE_TOLERANCE = 6
FRAME_STEP = 24


def luminance(rgb):
    c = np.asarray(rgb, dtype=float) / 255
    c = np.where(c <= 0.03928, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return c[..., 0] * 0.2126 + c[..., 1] * 0.7152 + c[..., 2] * 0.0722


def contrast(a, b):
    la, lb = luminance(a), luminance(b)
    return (np.maximum(la, lb) + 0.05) / (np.minimum(la, lb) + 0.05)


def wanted_contrast(colour):
    if colour in FIXED_COLOURS:
        return float(contrast(FIXED_COLOURS[colour], GTK_WINDOW)) - 0.01
    return 4.5


def use_scale(scale):
    global WIDTH, HEIGHT, SCALE
    WIDTH, HEIGHT, SCALE = LOGICAL_WIDTH * scale, LOGICAL_HEIGHT * scale, scale


def controls_of(window):
    """A window's controls in screen pixels."""
    controls = FORM1 if window == 1 else FORM2
    return [(name, kind, left * SCALE, top * SCALE, width * SCALE, height * SCALE, colour)
            for name, kind, left, top, width, height, colour in controls]


# --- the program on the display ------------------------------------------------

def set_resources(screen, desktop):
    """What xrdb does: the resources that GTK reads at start-up."""
    screen.root.change_property(screen.atom("RESOURCE_MANAGER"), Xatom.STRING, 8,
                                desktop.resources().encode())
    screen.x.sync()


def picture(window):
    data = window.get_image(0, 0, WIDTH, HEIGHT, X.ZPixmap, 0xFFFFFFFF).data
    return np.frombuffer(data, np.uint8).reshape(HEIGHT, WIDTH, 4)[:, :, 2::-1].copy()


def without_bars(image, controls):
    image = image.copy()
    for _, kind, left, top, width, height, _ in controls:
        if kind == "bar":
            image[top:top + height, left:left + width] = 0
    return image


def settle(screen, scene, before, timeout=15):
    """The picture of the scene's window once the keys took effect (it
    differs from `before`) and it stopped changing; bars are left out."""
    controls = controls_of(scene.window)
    deadline = time.monotonic() + timeout
    last = None
    while time.monotonic() < deadline:
        window = screen.window_titled(TITLES[scene.window])
        if window is not None and screen.manager is not None and \
                screen.x.get_input_focus().focus != window:
            # A window manager gives a new window the focus when it likes,
            # and some themes draw a focused window's buttons otherwise.
            screen.focus(window)
            last = None
        elif window is not None:
            image = without_bars(picture(window), controls)
            changed = before is None or not np.array_equal(image, before)
            if changed and last is not None and np.array_equal(image, last):
                # Where the window stands, with a window manager's frame.
                left, _, top, _ = screen.frame_extents(window)
                x, y, width, height = screen.geometry(window)
                return picture(window), image, (x - left, y - top, width, height)
            last = image if changed else None
        time.sleep(0.1)
    fail(f"{scene.name}: the window did not settle in {timeout} s")


def end_box(running, timeout=15):
    """The end message box, its size and the colour of its background."""
    window = checks.wait_until(lambda: running.windows(kind="dialog"), timeout)
    if not window:
        fail("no end message box")
    window = window[0]
    time.sleep(0.3)
    g = window.get_geometry()
    data = window.get_image(0, 0, g.width, g.height, X.ZPixmap, 0xFFFFFFFF).data
    image = np.frombuffer(data, np.uint8).reshape(g.height, g.width, 4)[:, :, 2::-1]
    return window, (g.width, g.height), tuple(int(c) for c in image[3, 3])


def type_into(screen, window, keys):
    """Keys for `window`: without a window manager nothing gives it the
    keyboard focus, and the pointer stays away from the windows."""
    if window is not None and keys:
        screen.focus(window)
    screen.keys(*keys, delay=0.05)


def bar_filling(screen, scene, timeout=BAR_WAIT):
    """The scene's window once its running bar has been filling for a while."""
    time.sleep(timeout)
    return picture(screen.window_titled(TITLES[scene.window]))


def run(screen, program_path, desktop, scratch, blank_conf=None):
    """Drives one interview; returns {scene name: picture}, the end box and
    the windows' geometries. The picture "bar" shows a bar filling."""
    rc = os.path.join(scratch, "gtkrc")
    with open(rc, "w") as f:
        f.write(desktop.gtkrc())
    config = os.path.join(scratch, "config")
    os.makedirs(os.path.join(config, "gtk-3.0"), exist_ok=True)
    with open(os.path.join(config, "gtk-3.0", "settings.ini"), "w") as f:
        f.write(desktop.settings_ini())
    set_resources(screen, desktop)
    env = {"GTK2_RC_FILES": rc, "XDG_CONFIG_HOME": config, "GDK_SCALE": str(desktop.scale)}
    if desktop.own:
        # A copy, so that GTK writes nothing into the source tree.
        data = os.path.join(scratch, "share")
        shutil.rmtree(data, ignore_errors=True)
        shutil.copytree(os.path.join(OWN_THEMES, desktop.own, "share"), data)
        env["XDG_DATA_HOME"] = data
    if blank_conf:
        env["FONTCONFIG_FILE"] = blank_conf
    screen.move(5, 5)  # no pointer over the windows
    pictures, box, geometries = {}, None, set()
    with program.start(program_path, screen, env=env) as running:
        before, window, box_window = None, 1, None
        for scene in SCENES:
            type_into(screen, box_window or screen.window_titled(TITLES[window]), scene.keys)
            if scene.box:
                box_window, *box = end_box(running)
                continue
            box_window, window = None, scene.window
            pictures[scene.name], before, geometry = settle(screen, scene, before)
            geometries.add(geometry)
            if scene.name == BAR_SCENE:
                pictures["bar"] = bar_filling(screen, scene)
        output = running.output()
    if "Unable to locate theme engine" in output:
        fail(f"{desktop.name}: the theme's engine is missing:\n{output}")
    return pictures, box, geometries


# --- judging the pictures --------------------------------------------------------

def frame_of(blank, left, top, width, height):
    """The pixels of a button that are not its face: its edge, its frame and
    its focus line, found in the picture without text."""
    face = blank[top:top + height, left:left + width].astype(int)
    middle_x, middle_y = width // 2, height // 2
    frame = np.abs(face - face[:, middle_x:middle_x + 1]).max(axis=2) > FACE_TOLERANCE
    column = face[:, middle_x]
    for y in range(middle_y, 0, -1):
        if np.abs(column[y - 1] - column[y]).max() > FRAME_STEP:
            frame[:y] = True
            break
    for y in range(middle_y, height - 1):
        if np.abs(column[y + 1] - column[y]).max() > FRAME_STEP:
            frame[y + 1:] = True
            break
    frame[0, :] = frame[-1, :] = frame[:, 0] = frame[:, -1] = True
    return frame


def grown(mask):
    """The mask and every pixel next to it, diagonals included."""
    out = mask.copy()
    out[1:] |= mask[:-1]
    out[:-1] |= mask[1:]
    wide = out.copy()
    wide[:, 1:] |= out[:, :-1]
    wide[:, :-1] |= out[:, 1:]
    return wide


def areas(scene, blank):
    """Where each control's text may be: {name: (mask, kind, colour)}."""
    controls = controls_of(scene.window)
    found = {}
    for name, kind, left, top, width, height, colour in controls:
        mask = np.zeros((HEIGHT, WIDTH), bool)
        if kind == "button":
            inside = ~grown(frame_of(blank, left, top, width, height))
            mask[top:top + height, left:left + width] = inside
        elif kind == "line":
            mask[top:top + height, left:WIDTH] = True
        elif kind == "footer":
            # Its caption, the site's name, is set when Chronetta is built
            # and may be longer than the designed one. The focus line round
            # the link lies where the text ends, which differs with the font.
            room = 3 * SCALE if scene.link_focused else 0
            mask[top - room:top + height + room, left - room:WIDTH] = True
        elif kind != "bar":
            # A label's designed size is its caption's in the design's font;
            # the desktop's may take a tenth more.
            mask[top:top + height + height // 10, left:left + width + width // 10] = True
        found[name] = (mask, kind, colour)
    return found


def ink_height(text, left, top, width, height):
    rows = np.nonzero(text[top:top + height, left:left + width].any(axis=1))[0]
    return int(rows[-1] - rows[0] + 1) if len(rows) else 0


def judge_bar(desktop, image, failures):
    """The bar of the bar scene fills from the left with a band that can be
    told from its trough."""
    bar = WINDOWS.second.control(BAR_BAR)
    row = image[(bar.top + bar.height // 2) * SCALE,
                (bar.left + 3) * SCALE:(bar.left + bar.width - 3) * SCALE].astype(int)
    band, trough = row[:8], row[-8:]
    ratio = float(contrast(band.mean(axis=0), trough.mean(axis=0)))
    print(f"{desktop.name}: the filling bar's band against its trough {ratio:.2f}:1", flush=True)
    failures.check(ratio >= BAR_CONTRAST and np.abs(band - band[0]).max() <= FACE_TOLERANCE * 4,
                   f"{desktop.name}: the bar does not visibly fill: its band "
                   f"#{bytes(band[0].astype(np.uint8)).hex()} against its trough "
                   f"#{bytes(trough[-1].astype(np.uint8)).hex()}, {ratio:.2f}:1")


def judge(desktop, scene, normal, blank, failures, lowest):
    controls = controls_of(scene.window)
    text = np.any(normal != blank, axis=2)
    for _, kind, left, top, width, height, _ in controls:
        if kind == "bar":
            text[top:top + height, left:left + width] = False
    where = f"{desktop.name}, {scene.name}"
    anywhere = np.zeros_like(text)
    for name, (mask, kind, colour) in areas(scene, blank).items():
        anywhere |= mask
        if kind == "bar":
            continue
        mine = text & mask
        if not failures.check(mine.any(), f"{where}: no text of {name} inside it"):
            continue
        if name in NEXT_BUTTONS[scene.window] and name in scene.enabled:
            ink = ink_height(text, *next(c[2:6] for c in controls if c[0] == name))
            least = (GTK_OWN_INK if desktop.dpi == 96 and desktop.font is None else LEAST_INK) * SCALE
            lowest["Далее ink"] = min(lowest.get("Далее ink", ink), ink)
            failures.check(ink >= least, f"{where}: {name} has {ink} pixels of ink, "
                                         f"wanted {least}")
        if kind == "footer" or (kind == "button" and name not in scene.enabled):
            continue
        ratio = float(contrast(normal[mine], blank[mine]).max())
        key = (name if colour in FIXED_COLOURS and colour != "black" else colour)
        lowest[key] = min(lowest.get(key, ratio), ratio)
        failures.check(ratio >= wanted_contrast(colour),
                       f"{where}: {name} has a contrast of {ratio:.2f}:1, "
                       f"wanted {wanted_contrast(colour):.2f}:1")
    stray = text & ~anywhere
    if stray.any():
        # Each stray pixel is blamed on the control nearest to it.
        ys, xs = np.nonzero(stray)
        named = [c for c in controls if c[1] != "bar"]
        distance = np.stack([np.maximum(np.maximum(left - xs, xs - (left + width - 1)),
                                        np.maximum(top - ys, ys - (top + height - 1)))
                             for _, _, left, top, width, height, _ in named])
        nearest = distance.argmin(axis=0)
        for index in np.unique(nearest):
            mine = nearest == index
            failures.check(False, f"{where}: {mine.sum()} pixels of the text of "
                                  f"{named[index][0]} outside it or too near its frame, in "
                                  f"{xs[mine].min()},{ys[mine].min()}.."
                                  f"{xs[mine].max()},{ys[mine].max()}")


def sharp(normal, blank):
    """Whether text is drawn at the screen's scale: text merely enlarged from
    single pixels comes in uniform blocks of SCALE x SCALE pixels."""
    text = np.any(normal != blank, axis=2)
    h, w = (HEIGHT // SCALE) * SCALE, (WIDTH // SCALE) * SCALE
    blocks = normal[:h, :w].reshape(h // SCALE, SCALE, w // SCALE, SCALE, 3).astype(int)
    with_text = text[:h, :w].reshape(h // SCALE, SCALE, w // SCALE, SCALE).any(axis=(1, 3))
    spread = (blocks.max(axis=(1, 3)) - blocks.min(axis=(1, 3))).max(axis=2)
    uneven = (spread > 8) & with_text
    return uneven.sum() / max(1, with_text.sum())


def main(program_path, group):
    if group == "hidpi" and TOOLKIT != "gtk3":
        print("GTK+ 2 cannot scale its windows: nothing to test", flush=True)
        return 77
    failures = checks.Checks()
    boxes = {}
    with display.Display(*SCREENS.get(group, (display.WIDTH, display.HEIGHT))) as screen, \
            tempfile.TemporaryDirectory(prefix="chronetta-look-") as scratch:
        blank_conf = blank_font.write(os.path.join(scratch, "blank"))
        if group in WINDOW_MANAGER:
            screen.start_window_manager(WINDOW_MANAGER[group])
        centred = screen.centred(WIDTH, HEIGHT) + (WIDTH, HEIGHT)
        for desktop in GROUPS[group]:
            use_scale(desktop.scale)
            centred = screen.centred(WIDTH, HEIGHT) + (WIDTH, HEIGHT)
            normal, box, geometries = run(screen, program_path, desktop, scratch)
            blank, _, _ = run(screen, program_path, desktop, scratch, blank_conf)
            failures.check(geometries <= {centred},
                           f"{desktop.name}: windows at {sorted(geometries)}, "
                           f"expected {WIDTH}x{HEIGHT} centred (its frame, under a window manager)")
            lowest = {}
            for scene in SCENES:
                if scene.name in normal:
                    judge(desktop, scene, normal[scene.name], blank[scene.name], failures, lowest)
            judge_bar(desktop, normal["bar"], failures)
            boxes[desktop.name] = box
            window = normal["at start-up"][5 * SCALE, 790 * SCALE]
            print(f"{desktop.name}: end box {box[0][0]}x{box[0][1]}, its background "
                  f"#{bytes(box[1]).hex()}, the window's #{bytes(window).hex()}; lowest contrasts: "
                  + ", ".join(f"{k} {v:.2f}" for k, v in sorted(lowest.items())), flush=True)
            # The windows keep light surfaces; a dark theme shows in the box.
            failures.check(luminance(window) > 0.5, f"{desktop.name}: a dark window background")
            failures.check((luminance(box[1]) < 0.1) == desktop.dark,
                           f"{desktop.name}: the box's background #{bytes(box[1]).hex()} "
                           f"{'is not dark: the theme did not apply' if desktop.dark else 'is dark'}")
            if desktop.theme is not None:
                failures.check((tuple(window) != OWN_WINDOW[TOOLKIT]) == desktop.kept,
                               f"{desktop.name}: the window's #{bytes(window).hex()}: "
                               + ("GTK's own colour, the theme did not apply" if desktop.kept
                                  else "not GTK's own colour, the theme's look was kept"))
            if SCALE > 1:
                # Text in anti-aliased steps of a screen pixel, not of a logical one.
                uneven = min(sharp(normal[s], blank[s]) for s in normal if s != "bar")
                print(f"{desktop.name}: {uneven:.0%} of the text's {SCALE}x{SCALE} blocks "
                      "have more than one shade", flush=True)
                failures.check(uneven > 0.5, f"{desktop.name}: the text is enlarged, not sharp")
    if group == "resolutions":
        widths = [boxes[name][0][0] for name in ("96 dpi", "120 dpi", "144 dpi", "192 dpi")]
        failures.check(widths == sorted(set(widths)) and
                       boxes["Sans 14 at 96 dpi"][0][0] > widths[0],
                       f"the end box does not grow with the resolution and the font: {boxes}")
    return failures.status()


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[2] not in GROUPS:
        sys.exit(__doc__)
    checks.run(main, *sys.argv[1:])
