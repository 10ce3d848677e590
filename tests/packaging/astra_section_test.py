#!/usr/bin/env python3
"""The README's "On Astra Linux" and the manual page's УСТАНОВКА В ASTRA LINUX
give the administrator the same commands, paths and key folders: every
command or path the README's section shows in code is in the manual page's
section, and every one the manual page sets in bold, italics or as an
example is in the README's.

Usage: astra_section_test.py README MANUAL_PAGE_SOURCE
"""

import re
import sys


def section(text, begins, ends):
    start = text.index(begins)
    end = text.find(ends, start + len(begins))
    return text[start:end if end >= 0 else len(text)]


def readme_items(readme):
    """The code spans of the README's section that are commands or paths."""
    text = section(readme, "\n## On Astra Linux", "\n## ")
    spans = re.findall(r"`([^`]+)`", text)
    return {s for s in spans if re.match(r"(/|bsign|update-initramfs|astra-digsig-control|apt )", s)}


def roff_plain(line):
    """A line of roff as the reader sees it: no escapes, no quotes around
    an argument."""
    line = line.replace("\\-", "-").replace("\\(dq", '"').replace("\\(em", "—")
    return line.replace("@PROJECT_VERSION@", "<version>")


def manual_items(manual):
    """What the manual page's section sets apart: .B and .I arguments (the
    first of .IR), and the lines of its examples."""
    text = section(manual, ".SH УСТАНОВКА В ASTRA LINUX", "\n.SH ")
    items, example = set(), False
    for line in text.splitlines():
        if line.startswith(".EX"):
            example = True
        elif line.startswith(".EE"):
            example = False
        elif example:
            items.add(roff_plain(line))
        elif line.startswith((".B ", ".I ")):
            items.add(roff_plain(line[3:]).strip('"'))
        elif line.startswith(".IR "):
            items.add(roff_plain(line[4:].split()[0]))
    return items, roff_plain(text)


def main(readme_path, manual_path):
    with open(readme_path, encoding="utf-8") as f:
        readme = f.read()
    with open(manual_path, encoding="utf-8") as f:
        manual = f.read()
    in_readme = readme_items(readme)
    in_manual, manual_text = manual_items(manual)
    failures = [f"the manual page lacks the README's `{item}`"
                for item in sorted(in_readme) if item not in manual_text]
    readme_text = section(readme, "\n## On Astra Linux", "\n## ")
    failures += [f"the README lacks the manual page's `{item}`"
                 for item in sorted(in_manual) if f"`{item}`" not in readme_text]
    # The steps this section exists for, on both sides.
    for needed in ("/etc/digsig/keys", "/etc/digsig/xattr_keys", "update-initramfs -u -k all",
                   "bsign -w /usr/bin/chronetta", "astra-digsig-control is-enabled",
                   "/sys/digsig/elf_mode"):
        if needed not in in_readme:
            failures.append(f"the README's section does not give `{needed}`")
    for failure in failures:
        print("FAIL:", failure, file=sys.stderr)
    if not failures:
        print(f"astra_section: {len(in_readme)} commands and paths alike in both")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
