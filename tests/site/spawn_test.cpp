// Finding a program through PATH and starting it detached, with stub
// browsers that record how they were started.
#include "system/spawn.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "stub_browsers.h"
#include "system/user_environment.h"

namespace {

namespace fs = std::filesystem;
using site_testing::childrenOf;
using site_testing::StubBrowsers;

// A directory tree of candidates named "tool", and the current directory
// set to the one holding an executable "tool" for relative entries.
class FindInPath : public ::testing::Test {
 protected:
  // Each candidate directory stands for one case of the search: a file without execute permission,
  // a directory called "tool", two executables and a symlink. The current directory gets its own
  // "tool", so a result of "./tool" can be told apart from a hit in a listed directory.
  FindInPath() : root_(site_testing::makeTempDir()), savedCwd_(fs::current_path()) {
    makeFile("noexec/tool", fs::perms::owner_read | fs::perms::owner_write);
    fs::create_directories(root_ + "/dir/tool");
    makeFile("exec/tool", fs::perms::owner_all);
    makeFile("exec2/tool", fs::perms::owner_all | fs::perms::others_exec);
    fs::create_directories(root_ + "/link");
    // A relative link target is resolved from the directory holding the link, so this leads to
    // exec/tool under the root wherever the test runs.
    fs::create_symlink("../exec/tool", root_ + "/link/tool");
    makeFile("cwd/tool", fs::perms::owner_all);
    fs::current_path(root_ + "/cwd");
  }
  ~FindInPath() override {
    // Leaves the tree before deleting it. Otherwise the process would stand in a removed
    // directory, and the next fixture's fs::current_path() would throw.
    fs::current_path(savedCwd_);
    site_testing::removeTree(root_);
  }

  // Permissions are set after writing because the mode a new file gets depends on the umask; this
  // way the execute bits are exactly those asked for.
  void makeFile(const std::string& relative, fs::perms perms) {
    const fs::path path = root_ + "/" + relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n";
    fs::permissions(path, perms);
  }

  std::string root_;
  fs::path savedCwd_;
};

TEST_F(FindInPath, TakesTheFirstExecutableFileAsExecvpDoes) {
  const std::string r = root_;
  struct Row {
    std::string path;
    std::string found;
  };
  // Take "noexec::exec": noexec/tool is passed over for lack of execute permission, the empty
  // entry then means the current directory, where cwd/tool fits, and exec is never reached. The
  // result keeps the relative form "./tool".
  const Row rows[] = {
      {r + "/exec:" + r + "/exec2", r + "/exec/tool"},  // first entry wins
      {r + "/noexec:" + r + "/dir:" + r + "/exec",
       r + "/exec/tool"},                                   // not executable, a directory
      {r + "/exec2/", r + "/exec2/tool"},                   // trailing slash
      {r + "/link", r + "/link/tool"},                      // a symlink to an executable
      {r + "/noexec:" + r + "/dir:" + r + "/missing", ""},  // nothing fits
      {r + "/noexec::" + r + "/exec", "./tool"},            // empty entry: current dir
      {r + "/noexec:", "./tool"},                           // trailing empty entry
      {"", "./tool"},                                       // PATH set but empty
      {".", "./tool"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("PATH=" + row.path);
    EXPECT_EQ(sys::findInPath("tool", row.path), row.found);
  }
}

TEST_F(FindInPath, UsesANameWithASlashAsGivenAndTheDefaultPathWhenPathIsUnset) {
  // A slash in the name switches the search off: the second case comes back unchanged although
  // that file is not executable. An empty name finds nothing, even with a usable directory on the
  // path.
  EXPECT_EQ(sys::findInPath("./tool", root_ + "/exec"), "./tool");
  EXPECT_EQ(sys::findInPath(root_ + "/noexec/tool", ""), root_ + "/noexec/tool");
  EXPECT_EQ(sys::findInPath("", root_ + "/exec"), "");
  // Unset PATH: the system's default path, not the current directory.
  EXPECT_EQ(sys::findInPath("sh", std::nullopt), "/bin/sh");
  // The current directory does hold an executable "tool", so an empty result shows that an unset
  // PATH is not treated like an empty one.
  EXPECT_EQ(sys::findInPath("tool", std::nullopt), "");
}

TEST(StartDetached, HandsAnAddressWithShellCharactersOverAsOneArgumentAndRunsNothingElse) {
  StubBrowsers stubs;
  const std::string d = stubs.dir();
  // Each embedded touch or redirection would create a file with its own name if a shell read the
  // address, so a leftover file tells which character was interpreted. The quotes, blanks, star
  // and newline check that the text also arrives unaltered as one argument.
  const std::string address = "https://x.example/a b'c\"d\\e;touch " + d + "/semicolon&touch " + d +
                              "/ampersand|touch " + d + "/pipe $(touch " + d + "/subst) `touch " +
                              d + "/backtick` >" + d + "/redirect *\n#end";
  ASSERT_TRUE(sys::startDetached("chromium", {address}));
  const auto starts = stubs.waitForStarts(1);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].argv, (std::vector<std::string>{"chromium", address}));
  // Looked at after the stub has reported, so the start has already gone through by the time the
  // files are searched for.
  for (const char* name : {"semicolon", "ampersand", "pipe", "subst", "backtick", "redirect"}) {
    EXPECT_FALSE(fs::exists(d + "/" + name)) << name;
  }
}

TEST(StartDetached, PassesOnlyTheStandardDescriptors) {
  StubBrowsers stubs;
  // Without O_CLOEXEC this descriptor would survive an exec, so it reaches the browser unless the
  // start closes it. It must be 3 or higher, since 0 to 2 are allowed through below.
  const int inheritable = open("/dev/null", O_RDONLY);  // no O_CLOEXEC
  ASSERT_GE(inheritable, 3);
  const bool started = sys::startDetached("firefox", {"https://chronetta.example"});
  // Closed before the result is asserted, so a failed start does not leave it open for later
  // tests.
  close(inheritable);
  ASSERT_TRUE(started);
  const auto starts = stubs.waitForStarts(1);
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].argv, (std::vector<std::string>{"firefox", "https://chronetta.example"}));
  for (const int fd : starts[0].descriptors) EXPECT_LE(fd, 2) << "descriptor " << fd;
}

TEST(StartDetached, HandsTheUsersOwnEnvironmentOnNotWhatTheProgramSetForItself) {
  StubBrowsers stubs;
  setenv("CHRONETTA_TEST_USERS", "kept", 1);
  // Sets up two cases: NO_AT_BRIDGE has a user's value that the program overrides, so the browser
  // must get "0" back; AT_SPI_BUS_ADDRESS is unset for the user, so the browser must not get it at
  // all.
  setenv("NO_AT_BRIDGE", "0", 1);
  unsetenv("AT_SPI_BUS_ADDRESS");
  ASSERT_TRUE(sys::setForThisProgram("NO_AT_BRIDGE", "1"));
  ASSERT_TRUE(sys::setForThisProgram("AT_SPI_BUS_ADDRESS", "unix:path=/nonexistent/bus"));
  // A second call finds the program's own "1" in the environment. Saving that as the user's value
  // would hand "1" to the browser instead of "0".
  ASSERT_TRUE(sys::setForThisProgram("NO_AT_BRIDGE", "1")) << "set twice: the user's is kept";
  const bool started = sys::startDetached("chromium", {"https://chronetta.example"});
  EXPECT_STREQ(std::getenv("NO_AT_BRIDGE"), "1") << "the program's own stays for its libraries";
  // Cleaned up before the assertions that can leave the test early, because the environment is
  // shared by the whole test process.
  for (const char* name : {"CHRONETTA_TEST_USERS", "NO_AT_BRIDGE", "AT_SPI_BUS_ADDRESS"})
    unsetenv(name);
  ASSERT_TRUE(started);
  const auto starts = stubs.waitForStarts(1);
  ASSERT_EQ(starts.size(), 1u);
  const auto& seen = starts[0].environment;
  const auto has = [&](const std::string& entry) {
    return std::find(seen.begin(), seen.end(), entry) != seen.end();
  };
  EXPECT_TRUE(has("CHRONETTA_TEST_USERS=kept"));
  EXPECT_TRUE(has("NO_AT_BRIDGE=0"));
  EXPECT_TRUE(has("PATH=" + std::string(std::getenv("PATH"))));
  for (const std::string& entry : seen) {
    // rfind() with position 0 can match just at the start of the entry, so this is a prefix test:
    // 0 means the variable was passed on, with whatever value.
    EXPECT_NE(entry.rfind("AT_SPI_BUS_ADDRESS=", 0), 0u) << entry;
    EXPECT_NE(entry, "NO_AT_BRIDGE=1");
  }
}

TEST(StartDetached, LeavesNoChildBehindEvenWhenTheProgramEndsAtOnce) {
  StubBrowsers stubs;
  for (int click = 0; click < 5; ++click) {
    ASSERT_TRUE(sys::startDetached("chromium", {"https://chronetta.example"}));
  }
  // The intermediates are collected before each start returns and the
  // programs are never our children: nothing to collect, now or later.
  EXPECT_TRUE(childrenOf(getpid()).empty());
  const auto starts = stubs.waitForStarts(5);
  EXPECT_EQ(starts.size(), 5u);
  // Five reports alone could repeat a process; five distinct ids show that every call started its
  // own.
  std::set<pid_t> pids;
  for (const auto& start : starts) pids.insert(start.pid);
  EXPECT_EQ(pids.size(), 5u);
  EXPECT_TRUE(childrenOf(getpid()).empty());
}

TEST(StartDetached, FailsQuietlyWhenTheProgramIsNotFound) {
  StubBrowsers stubs;
  // Narrows PATH to the stubs' directory, which holds no such name, so nothing installed on the
  // machine can match. The destructor of `stubs` puts the earlier PATH back.
  setenv("PATH", stubs.binDir().c_str(), 1);
  EXPECT_FALSE(sys::startDetached("no-such-browser", {"https://chronetta.example"}));
  EXPECT_TRUE(childrenOf(getpid()).empty());
  EXPECT_TRUE(stubs.waitForStarts(1, 0).empty());
}

}  // namespace
