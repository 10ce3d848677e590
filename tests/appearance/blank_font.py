"""A font whose every glyph is empty: with it as the only font, the program
draws its windows exactly as usual, frames, faces and focus lines included,
but without a single pixel of text. The text of a picture is then what
differs from the same picture drawn in this font."""

import os

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

FAMILY = "Chronetta Blank"
UNITS = 1000
# Everything the windows show: Latin, Latin-1 (©), Cyrillic, dashes and quotes.
RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x400, 0x4FF), (0x2010, 0x2027)]


def write(folder):
    """Writes the font into `folder` with a fontconfig file that makes it the
    only one; returns that file's path (for FONTCONFIG_FILE)."""
    os.makedirs(os.path.join(folder, "faces"), exist_ok=True)
    empty = TTGlyphPen(None).glyph()
    builder = FontBuilder(UNITS, isTTF=True)
    builder.setupGlyphOrder([".notdef", "blank"])
    builder.setupCharacterMap({code: "blank" for first, last in RANGES
                               for code in range(first, last + 1)})
    builder.setupGlyf({".notdef": empty, "blank": TTGlyphPen(None).glyph()})
    builder.setupHorizontalMetrics({".notdef": (600, 0), "blank": (600, 0)})
    builder.setupHorizontalHeader(ascent=900, descent=-250)
    builder.setupNameTable({"familyName": FAMILY, "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=900, sTypoDescender=-250, usWinAscent=900, usWinDescent=250)
    builder.setupPost()
    builder.save(os.path.join(folder, "faces", "blank.ttf"))
    conf = os.path.join(folder, "fonts.conf")
    with open(conf, "w") as f:
        f.write('<?xml version="1.0"?>\n<fontconfig>\n'
                f'  <dir>{folder}/faces</dir>\n  <cachedir>{folder}/cache</cachedir>\n'
                '</fontconfig>\n')
    return conf
