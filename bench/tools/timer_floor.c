// The machine's own floor for tick punctuality: no toolkit, no main loop,
// one CLOCK_MONOTONIC timerfd re-armed one interval after each delivery.
// Whatever lateness this shows comes from the kernel and the scheduler.
//
// Usage: timer_floor INTERVAL_MS TICKS
// Prints "start MS", then "tick N MS" at each delivery (CLOCK_MONOTONIC).
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

static double nowMs(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec * 1e3 + (double)ts.tv_nsec / 1e6;
}

int main(int argc, char** argv) {
  const long interval = argc > 2 ? atol(argv[1]) : 0;
  const int ticks = argc > 2 ? atoi(argv[2]) : 0;
  if (interval <= 0 || ticks <= 0) {
    fprintf(stderr, "usage: timer_floor INTERVAL_MS TICKS\n");
    return 2;
  }
  const int fd = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
  if (fd < 0) {
    perror("timer_floor: timerfd_create");
    return 1;
  }
  struct itimerspec due = {{0, 0}, {interval / 1000, (interval % 1000) * 1000000L}};
  printf("start %.3f\n", nowMs());
  fflush(stdout);
  for (int n = 0; n <= ticks; ++n) {
    // Re-armed first, stamped and reported after: the report's own time
    // does not delay the next tick.
    if (n > 0) {
      uint64_t expirations = 0;
      if (read(fd, &expirations, sizeof expirations) != (ssize_t)sizeof expirations) {
        perror("timer_floor: read");
        return 1;
      }
    }
    const double delivered = nowMs();
    if (n < ticks && timerfd_settime(fd, 0, &due, NULL) != 0) {
      perror("timer_floor: timerfd_settime");
      return 1;
    }
    if (n > 0) {
      printf("tick %d %.3f\n", n, delivered);
      fflush(stdout);
    }
  }
  return 0;
}
