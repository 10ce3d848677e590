// The existence test, and the platform marker check and the browser look-up
// that rest on it. Each check runs as an unprivileged user, also when the
// tests run as root: root may read and search everything, so a check by
// read permission instead of existence would pass as root.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "system/services.h"
#include "unprivileged.h"

namespace {

namespace fs = std::filesystem;
using system_tests::asUnprivilegedUser;

// A fresh directory under the temporary folder that every user may search,
// holding entries that nobody but root may read:
//   locked        an empty file with no permissions at all
//   closed/       a directory with no permissions at all
//   closed/entry  a file in it
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "chronetta-exists.XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    fs::permissions(path_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec |
                               fs::perms::group_read | fs::perms::others_read);
    std::ofstream(path_ / "locked").close();
    fs::permissions(path_ / "locked", fs::perms::none);
    fs::create_directory(path_ / "closed");
    std::ofstream(path_ / "closed" / "entry").close();
    fs::permissions(path_ / "closed", fs::perms::none);
  }
  ~ScratchDir() {
    std::error_code ignored;
    fs::permissions(path_ / "closed", fs::perms::owner_all, ignored);
    fs::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

TEST(ExistenceTest, AnyEntryCountsALinkByItsTargetAndNoPermissionOfItsOwn) {
  const ScratchDir dir;
  const fs::path& d = dir.path();
  { std::ofstream(d / "file") << "content"; }
  fs::create_directory(d / "dir");
  ASSERT_EQ(mkfifo((d / "fifo").c_str(), 0644), 0);
  fs::create_symlink("file", d / "link");
  fs::create_symlink("dir", d / "dirlink");
  fs::create_symlink("locked", d / "lockedlink");
  fs::create_symlink("missing", d / "dangling");
  fs::create_symlink("loop", d / "loop");

  struct Row {
    fs::path path;
    bool exists;
  };
  const Row rows[] = {
      {d, true},  // the scratch directory itself, reachable by everyone
      {d / "file", true},
      {d / "locked", true},  // its own permissions do not matter
      {d / "lockedlink", true},
      {d / "closed", true},
      {d / "dir", true},
      {d / "fifo", true},  // never opened: opening a FIFO would wait for a writer
      {"/dev/null", true},
      {d / "link", true},
      {d / "dirlink", true},
      {d / "dangling", false},
      {d / "loop", false},
      {d / "missing", false},
      {d / "file" / "below", false},
      {d / "closed" / "entry", false},  // a directory that may not be searched hides it
      {"", false},
  };
  std::string expected;
  for (const Row& row : rows) expected += row.path.string() + (row.exists ? " yes\n" : " no\n");
  const std::string seen = asUnprivilegedUser([&rows] {
    std::string result;
    for (const Row& row : rows) {
      result += row.path.string() + (sys::exists(row.path.c_str()) ? " yes\n" : " no\n");
    }
    return result;
  });
  EXPECT_EQ(seen, expected);
}

// The marker and a browser's path count when they exist, whoever may read
// them; under a closed directory they cannot be seen.
TEST(ExistenceTest, TheMarkerAndTheBrowsersCountWhoeverMayReadThem) {
  const ScratchDir dir;
  const fs::path& d = dir.path();
  const fs::path locked = d / "locked";
  const fs::path closed = d / "closed";
  const fs::path hidden = d / "closed" / "entry";
  const fs::path missing = d / "missing";
  struct Row {
    fs::path marker;
    fs::path chromium;
    fs::path firefox;
    const char* expected;  // whether the platform is supported, and what was started
  };
  const std::vector<Row> rows = {
      {locked, locked, locked, "supported, chromium"},
      {closed, missing, locked, "supported, firefox"},
      {closed, closed, missing, "supported, chromium"},
      {hidden, hidden, hidden, "not supported, no browser"},
  };
  std::string expected;
  for (const Row& row : rows) expected += std::string(row.expected) + "\n";
  const std::string seen = asUnprivilegedUser([&rows] {
    std::string result;
    for (const Row& row : rows) {
      sys::Services services;
      services.platform.marker = row.marker.c_str();
      services.browsers.chromium.path = row.chromium.c_str();
      services.browsers.firefox.path = row.firefox.c_str();
      std::string started = "no browser";
      services.browsers.start = [&started](const std::string& program,
                                           const std::vector<std::string>&) {
        started = program;
        return true;
      };
      services.browsers.open("https://chronetta.example");
      result +=
          (services.platform.supported() ? "supported, " : "not supported, ") + started + "\n";
    }
    return result;
  });
  EXPECT_EQ(seen, expected);
}

}  // namespace
