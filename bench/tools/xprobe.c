// Starts a program on the X display and watches it from outside:
//   - the time from its exec to the first mapping of an 800x600 top-level
//     window (MapNotify on the root window, no polling);
//   - the time until that window has been painted (the last damage before
//     the window goes quiet);
//   - on request, every rectangle the program repaints (X DAMAGE).
//
// Usage: xprobe [--quiet MS] -- COMMAND [ARG...]
//   --quiet MS  how long the window must go without a repaint to count as
//               painted (default 250; more for a program run under valgrind)
//
// Output, one line per event (MS: milliseconds since the exec):
//   pid PID
//   mapped MS WINDOW X Y     (X, Y: the window's place on the screen)
//   painted MS
// then it reads commands from standard input, one a line:
//   damage SECONDS   prints "rect T X Y W H" for each area of the window
//                    repainted from now on during SECONDS, then "end"; T is
//                    CLOCK_MONOTONIC in milliseconds
//   shot FILE        writes what the window shows as a binary PPM to FILE,
//                    then prints "shot FILE"
//   quit             ends the program (SIGTERM), reaps it, prints
//                    "exit STATUS CPU_MS" (CPU_MS: the CPU time of all its threads)
// On a failure it prints "error TEXT", ends the program and exits with 1.
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

enum { kWidth = 800, kHeight = 600, kMapTimeoutMs = 120000 };

static int quietMs = 250;
static int paintTimeoutMs = 5000;

static Display* display;
static pid_t child = -1;
static int64_t execNs;
static int damageEvent, damageError;

static int64_t nowNs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (int64_t)ts.tv_sec * 1000000000 + ts.tv_nsec;
}

static double sinceExecMs(void) {
  return (double)(nowNs() - execNs) / 1e6;
}

static void endChild(void) {
  if (child <= 0) return;
  kill(child, SIGTERM);
  int status = 0;
  struct rusage usage;
  memset(&usage, 0, sizeof usage);
  while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  child = -1;
  const double cpuMs = (double)(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                       (double)(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  printf("exit %d %.3f\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), cpuMs);
  fflush(stdout);
}

static void fail(const char* text) {
  printf("error %s\n", text);
  fflush(stdout);
  endChild();
  exit(1);
}

// Waits up to `ms` for an X event; returns 1 when one is queued.
static int waitEvent(int ms) {
  if (XPending(display) > 0) return 1;
  struct pollfd fd = {ConnectionNumber(display), POLLIN, 0};
  const int64_t until = nowNs() + (int64_t)ms * 1000000;
  for (;;) {
    const int64_t left = until - nowNs();
    if (left <= 0) return 0;
    const int ready = poll(&fd, 1, (int)(left / 1000000) + 1);
    if (ready < 0 && errno != EINTR) fail("poll on the X connection failed");
    if (XPending(display) > 0) return 1;
  }
}

static void checkChildAlive(void) {
  int status = 0;
  if (waitpid(child, &status, WNOHANG) == child) {
    child = -1;
    fail("the program ended before its window was shown");
  }
}

static void launch(char** argv) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) fail("pipe");
  child = fork();
  if (child < 0) fail("fork");
  if (child == 0) {
    // The clock starts right before the exec, in the child itself.
    const int64_t t = nowNs();
    if (write(pipeFds[1], &t, sizeof t) != (ssize_t)sizeof t) _exit(127);
    execvp(argv[0], argv);
    _exit(127);
  }
  close(pipeFds[1]);
  if (read(pipeFds[0], &execNs, sizeof execNs) != (ssize_t)sizeof execNs) fail("exec clock");
  close(pipeFds[0]);
  printf("pid %d\n", (int)child);
  fflush(stdout);
}

static Window waitForMap(void) {
  const int64_t deadline = nowNs() + (int64_t)kMapTimeoutMs * 1000000;
  while (nowNs() < deadline) {
    if (!waitEvent(100)) {
      checkChildAlive();
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != MapNotify || event.xmap.override_redirect) continue;
    const double ms = sinceExecMs();
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, event.xmap.window, &attributes)) continue;
    if (attributes.width != kWidth || attributes.height != kHeight) continue;
    printf("mapped %.3f 0x%lx %d %d\n", ms, (unsigned long)event.xmap.window, attributes.x,
           attributes.y);
    fflush(stdout);
    return event.xmap.window;
  }
  fail("no 800x600 window was mapped in time");
  return None;
}

// Reads one damage event for `window`; returns 1 and fills the area.
static int nextDamage(Window window, int ms, XRectangle* area, double* at) {
  while (waitEvent(ms)) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != damageEvent + XDamageNotify) continue;
    const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
    if (damage->drawable != window) continue;
    *area = damage->area;
    *at = sinceExecMs();
    return 1;
  }
  return 0;
}

static void waitForPaint(Window window) {
  double last = sinceExecMs();
  XRectangle area;
  double at;
  const double limit = last + paintTimeoutMs;
  while (nextDamage(window, quietMs, &area, &at)) {
    last = at;
    if (at > limit) break;
  }
  printf("painted %.3f\n", last);
  fflush(stdout);
}

static void reportDamage(Window window, double seconds) {
  // Repaints from before the command are not asked for.
  XSync(display, False);
  while (XPending(display) > 0) {
    XEvent stale;
    XNextEvent(display, &stale);
  }
  const double until = sinceExecMs() + seconds * 1000.0;
  XRectangle area;
  double at;
  for (double left = seconds * 1000.0; left > 0; left = until - sinceExecMs()) {
    if (!nextDamage(window, (int)left + 1, &area, &at)) continue;
    if (at > until) break;
    printf("rect %.3f %d %d %u %u\n", at + (double)execNs / 1e6, area.x, area.y, area.width,
           area.height);
    fflush(stdout);
  }
  printf("end\n");
  fflush(stdout);
}

// The window's pixels as the X server has them, as a binary PPM.
static void writeShot(Window window, const char* path) {
  XImage* image = XGetImage(display, window, 0, 0, kWidth, kHeight, AllPlanes, ZPixmap);
  if (image == NULL) fail("cannot read the window's pixels");
  FILE* out = fopen(path, "wb");
  if (out == NULL) fail("cannot write the screenshot");
  fprintf(out, "P6\n%d %d\n255\n", kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      const unsigned char rgb[3] = {(unsigned char)((pixel & image->red_mask) >> 16),
                                    (unsigned char)((pixel & image->green_mask) >> 8),
                                    (unsigned char)(pixel & image->blue_mask)};
      fwrite(rgb, 1, sizeof rgb, out);
    }
  }
  if (fclose(out) != 0) fail("cannot write the screenshot");
  XDestroyImage(image);
  printf("shot %s\n", path);
  fflush(stdout);
}

int main(int argc, char** argv) {
  if (argc > 2 && strcmp(argv[1], "--quiet") == 0) {
    quietMs = atoi(argv[2]);
    paintTimeoutMs = 20 * quietMs;
    argv += 2;
    argc -= 2;
  }
  if (argc < 3 || strcmp(argv[1], "--") != 0 || quietMs <= 0) {
    fprintf(stderr, "usage: xprobe [--quiet MS] -- COMMAND [ARG...]\n");
    return 2;
  }
  display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "xprobe: cannot open the display\n");
    return 2;
  }
  if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
    fprintf(stderr, "xprobe: the X server has no DAMAGE extension\n");
    return 2;
  }
  Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  launch(argv + 2);
  Window window = waitForMap();
  // Damage on the window covers its inferiors too; raw rectangles give each
  // repaint as it happens.
  XDamageCreate(display, window, XDamageReportRawRectangles);
  XSync(display, False);
  waitForPaint(window);

  char line[160];
  while (fgets(line, sizeof line, stdin) != NULL) {
    double seconds = 0;
    char path[96];
    if (sscanf(line, "damage %lf", &seconds) == 1) {
      reportDamage(window, seconds);
    } else if (sscanf(line, "shot %95s", path) == 1) {
      writeShot(window, path);
    } else if (strncmp(line, "quit", 4) == 0) {
      break;
    } else {
      printf("error unknown command\n");
      fflush(stdout);
    }
  }
  endChild();
  XCloseDisplay(display);
  return 0;
}
