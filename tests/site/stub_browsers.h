#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace site_testing {

// How one stub browser was started.
struct StubStart {
  pid_t pid = 0;
  std::vector<std::string> argv;
  std::vector<int> descriptors;          // open in the stub, other than its own
  std::vector<std::string> environment;  // "NAME=value" each
};

// Stub browsers "chromium" and "firefox" in a private bin directory that is
// put first on PATH while this lives; each start of one is recorded (see
// browser_stub.cpp). The environment's PATH and BROWSER_STUB_DIR are
// restored and the directory removed at the end.
class StubBrowsers {
 public:
  enum class Mode { ExitAtOnce, Hold };
  explicit StubBrowsers(Mode mode = Mode::ExitAtOnce);
  ~StubBrowsers();
  StubBrowsers(const StubBrowsers&) = delete;
  StubBrowsers& operator=(const StubBrowsers&) = delete;

  const std::string& dir() const { return dir_; }
  const std::string& binDir() const { return binDir_; }

  // The next `count` starts, in the order they reported; waits for their
  // reports for at most `timeoutMs`, and returns the ones that came.
  std::vector<StubStart> waitForStarts(int count, int timeoutMs = 10000);
  // Holding stubs end now.
  void release();

 private:
  std::string dir_;
  std::string binDir_;
  int startedFd_ = -1;
  int startedKeepOpen_ = -1;
  int holdFd_ = -1;
  std::string pending_;
  std::string savedPath_;
  bool hadPath_ = false;
};

// Process ids of the children of `pid` that have not been collected,
// each with its state letter from /proc (Z for a defunct one).
std::vector<std::pair<pid_t, char>> childrenOf(pid_t pid);

// A fresh empty directory under the temporary directory.
std::string makeTempDir();
void removeTree(const std::string& path);

}  // namespace site_testing
