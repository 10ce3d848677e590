#include "stub_browsers.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace site_testing {

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened reads as an empty string; childrenOf() relies on this for processes
// that vanish during its scan.
std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what);
}

}  // namespace

std::string makeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "chronetta-site-XXXXXX").string();
  // mkdtemp() replaces the X characters in place, so `pattern` holds the real directory name
  // afterwards.
  check(mkdtemp(pattern.data()) != nullptr, "mkdtemp failed");
  return pattern;
}

// Errors are swallowed because destructors call this, and an exception leaving one would end the
// test program.
void removeTree(const std::string& path) {
  std::error_code ignored;
  fs::remove_all(path, ignored);
}

StubBrowsers::StubBrowsers(Mode mode) : dir_(makeTempDir()), binDir_(dir_ + "/bin") {
  fs::create_directory(binDir_);
  fs::create_symlink(BROWSER_STUB_PATH, binDir_ + "/chromium");
  fs::create_symlink(BROWSER_STUB_PATH, binDir_ + "/firefox");

  const std::string started = dir_ + "/started";
  check(mkfifo(started.c_str(), 0600) == 0, "mkfifo failed");
  // The read end has to come first: opening a FIFO for writing with O_NONBLOCK fails while nobody
  // has it open for reading.
  startedFd_ = open(started.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // A writer of our own keeps the FIFO from signalling hang-up between stubs.
  startedKeepOpen_ = open(started.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  check(startedFd_ >= 0 && startedKeepOpen_ >= 0, "cannot open the FIFO");
  if (mode == Mode::Hold) {
    const std::string hold = dir_ + "/hold";
    check(mkfifo(hold.c_str(), 0600) == 0, "mkfifo failed");
    // On Linux, opening a FIFO for both directions returns without waiting for a peer. This
    // descriptor is the write end whose closing the holding stubs wait for.
    holdFd_ = open(hold.c_str(), O_RDWR | O_CLOEXEC);
    check(holdFd_ >= 0, "cannot open the hold FIFO");
  }

  const char* path = std::getenv("PATH");
  hadPath_ = path != nullptr;
  if (hadPath_) savedPath_ = path;
  // With "/usr/bin" as the old PATH the result is "<dir>/bin:/usr/bin". The colon is left out when
  // PATH was unset, as a trailing empty entry would mean the current directory.
  setenv("PATH", (binDir_ + (hadPath_ ? ":" + savedPath_ : "")).c_str(), 1);
  setenv("BROWSER_STUB_DIR", dir_.c_str(), 1);
}

StubBrowsers::~StubBrowsers() {
  release();
  close(startedFd_);
  close(startedKeepOpen_);
  if (hadPath_) {
    setenv("PATH", savedPath_.c_str(), 1);
  } else {
    unsetenv("PATH");
  }
  unsetenv("BROWSER_STUB_DIR");
  removeTree(dir_);
}

// May be called repeatedly, by a test and again by the destructor: the -1 keeps a descriptor
// number that may have been reused from being closed.
void StubBrowsers::release() {
  if (holdFd_ >= 0) close(holdFd_);
  holdFd_ = -1;
}

// Reports are taken from `pending_` first and the FIFO is read when no full line is left. With
// "123\n45" buffered, process 123 is returned and "45" stays until its newline arrives; reports
// beyond `count` likewise wait for the next call.
std::vector<StubStart> StubBrowsers::waitForStarts(int count, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<StubStart> starts;
  while (static_cast<int>(starts.size()) < count) {
    const std::size_t newline = pending_.find('\n');
    if (newline != std::string::npos) {
      StubStart start;
      start.pid = static_cast<pid_t>(std::stol(pending_.substr(0, newline)));
      pending_.erase(0, newline + 1);
      const std::string base = dir_ + "/" + std::to_string(start.pid);
      std::istringstream args(readWhole(base + ".argv"));
      // Splitting at NUL keeps blanks and newlines inside an argument intact.
      for (std::string arg; std::getline(args, arg, '\0');) start.argv.push_back(arg);
      std::istringstream fds(readWhole(base + ".fds"));
      // A line such as "2 /dev/null" yields 2, since stoi() stops at the blank.
      for (std::string line; std::getline(fds, line);) start.descriptors.push_back(std::stoi(line));
      std::istringstream environment(readWhole(base + ".env"));
      for (std::string entry; std::getline(environment, entry, '\0');)
        start.environment.push_back(entry);
      starts.push_back(start);
      continue;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd ready{startedFd_, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline check, so the total wait stays
    // bounded.
    if (poll(&ready, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[256];
    const ssize_t size = read(startedFd_, buffer, sizeof buffer);
    if (size > 0) pending_.append(buffer, static_cast<std::size_t>(size));
  }
  return starts;
}

std::vector<std::pair<pid_t, char>> childrenOf(pid_t pid) {
  // Every process's stat line: "pid (name) state ppid ..."; the name may hold
  // blanks and parentheses, so fields are read after its last ')'.
  std::vector<std::pair<pid_t, char>> children;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const std::string stat = readWhole(entry.path().string() + "/stat");
    // For "12 (a) b) S 7" the last parenthesis leaves " S 7", giving state S and parent 7.
    const std::size_t nameEnd = stat.rfind(')');
    if (nameEnd == std::string::npos) continue;
    std::istringstream fields(stat.substr(nameEnd + 1));
    char state = '?';
    pid_t parent = 0;
    if (fields >> state >> parent && parent == pid) {
      children.emplace_back(static_cast<pid_t>(std::stol(name)), state);
    }
  }
  return children;
}

}  // namespace site_testing
