/*
 * Forks a child that gives up root, runs the check and writes the resulting string into a pipe,
 * which the parent reads to its end before collecting the child. Failures come back as text in
 * that same string, so a test comparing it with the expected result fails and shows the reason.
 */
#include "unprivileged.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace system_tests {

namespace {

constexpr uid_t kNobody = 65534;

// In the child: root gives up its groups, then its gid, then its uid, and
// with the uid every capability.
std::string dropRoot() {
  if (geteuid() != 0) return "";
  // The uid goes last because changing groups and gid needs root; setting the saved ids too leaves
  // no way back.
  if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
      setresuid(kNobody, kNobody, kNobody) != 0) {
    return "cannot become an unprivileged user";
  }
  return "";
}

}  // namespace

std::string asUnprivilegedUser(const std::function<std::string()>& check) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return "pipe failed";
  const pid_t child = fork();
  if (child < 0) {
    close(pipeFds[0]);
    close(pipeFds[1]);
    return "fork failed";
  }
  if (child == 0) {
    close(pipeFds[0]);
    std::string result = dropRoot();
    if (result.empty()) result = check();
    const char* at = result.data();
    std::size_t left = result.size();
    while (left > 0) {
      const ssize_t written = write(pipeFds[1], at, left);
      if (written <= 0) _exit(1);
      at += written;
      left -= static_cast<std::size_t>(written);
    }
    // No exit handlers: they belong to the test process.
    _exit(0);
  }

  // While the parent held its own write end open, read would never report the end.
  close(pipeFds[1]);
  std::string result;
  char buffer[4096];
  for (;;) {
    const ssize_t size = read(pipeFds[0], buffer, sizeof buffer);
    if (size > 0) {
      result.append(buffer, static_cast<std::size_t>(size));
    } else if (size == 0 || errno != EINTR) {
      break;
    }
  }
  close(pipeFds[0]);
  int status = 0;
  // Waiting only after reading lets a result larger than the pipe's buffer through; waiting first
  // would block both processes.
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result += "\n(the child failed)";
  return result;
}

}  // namespace system_tests
