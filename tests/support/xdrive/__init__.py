"""Drives the real chronetta on an X display from outside, for the tests,
the screenshots and the benchmark:

- layout   the windows' layouts, as the build exports them from the
           windows' description tables (CHRONETTA_LAYOUT names the file)
- display  a private Xvfb display: windows, clicks, keys, pictures
- program  the program started with the platform marker present (or in
           another state), its output and its processes
- atspi    the program read and driven through AT-SPI, as a screen reader
- checks   failing, skipping, collecting failed checks, bounded waits

The system's Python runs it: python3-xlib, and python3-pyatspi for atspi.
"""
