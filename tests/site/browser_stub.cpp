// Stands in for a browser in the site link tests. Installed under the names
// "chromium" and "firefox", it records how it was started in the directory
// named by BROWSER_STUB_DIR:
//   <pid>.argv  its arguments, each ended by a NUL byte
//   <pid>.fds   its open descriptors, one "fd target" line each
//   <pid>.env   its environment, each "NAME=value" ended by a NUL byte
// then writes "<pid>\n" to the FIFO <dir>/started. When the FIFO <dir>/hold
// exists it stays running until the test closes that FIFO's write end (or
// 10 s have passed), like a browser that is slow to finish.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace {

void writeFile(const std::string& path, const std::string& content) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::exit(2);
  if (write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
    std::exit(2);
  }
  close(fd);
}

std::string openDescriptors() {
  std::string lines;
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return lines;
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || std::stoi(name) == dirfd(dir)) continue;
    char target[4096];
    const ssize_t size = readlink(("/proc/self/fd/" + name).c_str(), target, sizeof target);
    lines += name + " " + std::string(target, size > 0 ? static_cast<std::size_t>(size) : 0) + "\n";
  }
  closedir(dir);
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  const char* dirValue = std::getenv("BROWSER_STUB_DIR");
  if (dirValue == nullptr) return 3;
  const std::string dir = dirValue;
  const std::string pid = std::to_string(getpid());

  std::string args;
  for (int i = 0; i < argc; ++i) args += std::string(argv[i]) + '\0';
  const std::string fds = openDescriptors();
  std::string environment;
  for (char** entry = environ; *entry != nullptr; ++entry)
    environment += std::string(*entry) + '\0';
  writeFile(dir + "/" + pid + ".argv", args);
  writeFile(dir + "/" + pid + ".fds", fds);
  writeFile(dir + "/" + pid + ".env", environment);

  const int started = open((dir + "/started").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (started >= 0) {
    const std::string note = pid + "\n";
    if (write(started, note.data(), note.size()) < 0) return 2;
    close(started);
  }

  const int hold = open((dir + "/hold").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (hold >= 0) {
    pollfd wait{hold, POLLIN, 0};
    char byte;
    // Ends on the writer's close (POLLHUP, read gives 0) or the time limit.
    while (poll(&wait, 1, 10000) > 0 && read(hold, &byte, 1) > 0) {
    }
  }
  return 0;
}
