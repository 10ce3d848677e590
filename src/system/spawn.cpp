#include "system/spawn.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>

#include "system/user_environment.h"

namespace sys {

namespace {

std::string defaultSearchPath() {
  const std::size_t size = confstr(_CS_PATH, nullptr, 0);
  if (size == 0) return "/bin:/usr/bin";
  std::string path(size, '\0');
  confstr(_CS_PATH, path.data(), size);
  path.resize(size - 1);  // the terminating NUL
  return path;
}

bool isExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::optional<std::string> pathVariable() {
  const char* value = std::getenv("PATH");
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

// The program is built against glibc 2.31 (Debian 11), which has neither
// close_range nor _Fork: both are made as system calls.
constexpr unsigned closeRangeCloexec = 1U << 2;  // CLOSE_RANGE_CLOEXEC, Linux 5.11

// Async-signal-safe: runs between fork and exec. Marks every descriptor
// above 2 close-on-exec, whoever opened it (toolkit, libraries, whatever we
// inherited). The loop is for kernels older than 5.11.
void keepOnlyStandardDescriptors(long openMax) {
#ifdef __NR_close_range
  if (syscall(__NR_close_range, 3U, ~0U, closeRangeCloexec) == 0) return;
#endif
  for (long fd = 3; fd < openMax; ++fd) {
    const int flags = fcntl(static_cast<int>(fd), F_GETFD);
    if (flags >= 0 && (flags & FD_CLOEXEC) == 0) {
      fcntl(static_cast<int>(fd), F_SETFD, flags | FD_CLOEXEC);
    }
  }
}

// A fork without the fork handlers, as the child of a fork may call only
// async-signal-safe functions (glibc's _Fork, from 2.34 on).
pid_t bareFork() {
  return static_cast<pid_t>(syscall(SYS_clone, long{SIGCHLD}, 0L, 0L, 0L, 0L));
}

}  // namespace

std::string findInPath(const std::string& name, const std::optional<std::string>& searchPath) {
  if (name.empty()) return {};
  if (name.find('/') != std::string::npos) return name;
  const std::string path = searchPath ? *searchPath : defaultSearchPath();
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = path.find(':', start);
    const std::string dir = path.substr(start, end == std::string::npos ? end : end - start);
    const std::string candidate = dir.empty()         ? "./" + name
                                  : dir.back() == '/' ? dir + name
                                                      : dir + "/" + name;
    if (isExecutableFile(candidate)) return candidate;
    if (end == std::string::npos) return {};
    start = end + 1;
  }
}

bool startDetached(const std::string& program, const std::vector<std::string>& args) {
  // Everything the child needs is made here: after fork only
  // async-signal-safe calls are allowed.
  const std::string file = findInPath(program, pathVariable());
  if (file.empty()) return false;
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // The user's environment, not what this program set for its libraries.
  std::vector<std::string> environment = userEnvironment();
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const long openMax = sysconf(_SC_OPEN_MAX);

  const pid_t intermediate = fork();
  if (intermediate < 0) return false;
  if (intermediate == 0) {
    // The program becomes the child of this short-lived process, which ends
    // at once: the program is then adopted by init (or the nearest
    // subreaper), which collects it when it ends.
    const pid_t started = bareFork();
    if (started == 0) {
      keepOnlyStandardDescriptors(openMax);
      execve(file.c_str(), argv.data(), envp.data());
      _exit(127);
    }
    _exit(started < 0 ? 1 : 0);
  }

  int status = 0;
  while (waitpid(intermediate, &status, 0) < 0) {
    // ECHILD: SIGCHLD is ignored and the system collected it already.
    if (errno != EINTR) return true;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace sys
