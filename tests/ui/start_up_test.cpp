// Start-up with and without the platform marker, the existence test behind
// it, and closing the windows.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/program.h"
#include "support/interview_fixture.h"
#include "ui/error.h"

namespace {

namespace fs = std::filesystem;
using testing_support::InterviewFixture;
using Box = ui::headless::HeadlessBackend::Box;

constexpr const char* kUnsupported = "Ваша ОС не поддерживается!\nНеобходима ОС Astra Linux!";

// A fresh directory under the test's temporary folder.
class ScratchDir {
 public:
  ScratchDir() {
    std::string pattern = (fs::temp_directory_path() / "chronetta-exists.XXXXXX").string();
    path_ = mkdtemp(pattern.data());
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

TEST(ExistenceTest, AnyEntryCountsAndALinkCountsByItsTarget) {
  const ScratchDir dir;
  const fs::path& d = dir.path();
  { std::ofstream(d / "file") << "content"; }
  { std::ofstream(d / "empty"); }
  { std::ofstream(d / "locked"); }
  fs::permissions(d / "locked", fs::perms::none);
  fs::create_directory(d / "dir");
  ASSERT_EQ(mkfifo((d / "fifo").c_str(), 0600), 0);
  fs::create_symlink("file", d / "link");
  fs::create_symlink("dir", d / "dirlink");
  fs::create_symlink("missing", d / "dangling");
  fs::create_symlink("loop", d / "loop");

  struct Row {
    fs::path path;
    bool exists;
  };
  const Row rows[] = {
      {d / "file", true},
      {d / "empty", true},
      {d / "locked", true},  // its own permissions do not matter
      {d / "dir", true},
      {d / "fifo", true},  // never opened: opening a FIFO would wait for a writer
      {"/dev/null", true},
      {d / "link", true},
      {d / "dirlink", true},
      {d / "dangling", false},
      {d / "loop", false},
      {d / "missing", false},
      {d / "file" / "below", false},
      {"", false},
  };
  for (const Row& row : rows) EXPECT_EQ(sys::exists(row.path.c_str()), row.exists) << row.path;
}

// A directory on the path that may not be searched hides what is below it;
// root may search everything, so this holds for other users only.
TEST(ExistenceTest, UnsearchableDirectoryOnThePathHidesTheEntry) {
  if (geteuid() == 0) GTEST_SKIP() << "root may search every directory";
  const ScratchDir dir;
  fs::create_directory(dir.path() / "closed");
  { std::ofstream(dir.path() / "closed" / "marker"); }
  fs::permissions(dir.path() / "closed", fs::perms::owner_read);
  EXPECT_FALSE(sys::exists((dir.path() / "closed" / "marker").c_str()));
}

class StartUpTest : public InterviewFixture {};

TEST_F(StartUpTest, WithTheMarkerTheFirstWindowIsShownCentredAndTheSecondBuiltHidden) {
  ASSERT_TRUE(startUp());
  EXPECT_EQ(application->mainForm(), form1);
  EXPECT_TRUE(form1->visible());
  const auto* placed = backend.placementOf(*form1);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->left, 560);
  EXPECT_EQ(placed->top, 240);
  ASSERT_NE(form2, nullptr);
  EXPECT_FALSE(form2->visible());
  EXPECT_EQ(backend.placementOf(*form2), nullptr) << "never shown";
  EXPECT_TRUE(backend.boxes().empty());
  EXPECT_EQ(form1->clientWidth(), 800);
  EXPECT_EQ(form1->clientHeight(), 600);
  EXPECT_EQ(form2->clientWidth(), 800);
  EXPECT_EQ(form2->clientHeight(), 600);
}

TEST_F(StartUpTest, WithoutTheMarkerTheBoxSaysSoAndNoWindowIsShown) {
  services.platform.marker = "/nonexistent/astra_version";
  EXPECT_FALSE(startUp());
  ASSERT_EQ(backend.boxes().size(), 1U);
  EXPECT_EQ(backend.boxes()[0].kind, ui::BoxKind::Information);
  EXPECT_EQ(backend.boxes()[0].title, "");
  EXPECT_EQ(backend.boxes()[0].text, kUnsupported);
  EXPECT_FALSE(form1->visible());
  EXPECT_EQ(backend.placementOf(*form1), nullptr);
  EXPECT_EQ(form2, nullptr) << "start-up stops before the second window";
  EXPECT_EQ(application->mainForm(), nullptr);
}

TEST_F(StartUpTest, EachShowCentresTheWindowAgain) {
  ASSERT_TRUE(startUp());
  backend.screen = {1366, 768};
  form1->hide();
  form1->show();
  const auto* placed = backend.placementOf(*form1);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->times, 2);
  EXPECT_EQ(placed->left, 283);
  EXPECT_EQ(placed->top, 84);
}

// Closing a window as the window manager does ends the program at once: no
// handler runs, nothing is shown.
class ClosingTest : public InterviewFixture {
 protected:
  void expectClosingEndsTheProgram(ui::Form& form) {
    ASSERT_TRUE(form.visible());
    try {
      form.closeByUser();
      ADD_FAILURE() << "the program went on";
    } catch (const ui::ProgramEnded& ended) {
      EXPECT_EQ(ended.status, 0);
    }
    EXPECT_TRUE(backend.boxes().empty());
  }
};

TEST_F(ClosingTest, FirstWindowWhileAStageCounts) {
  ASSERT_TRUE(startUp());
  form1->Button1->click();
  advance(5000);
  ASSERT_GT(form1->ProgressBar1->position(), 0);
  expectClosingEndsTheProgram(*form1);
}

TEST_F(ClosingTest, SecondWindow) {
  ASSERT_TRUE(startUp());
  handOver();
  expectClosingEndsTheProgram(*form2);
}

// The whole of start-up as the executable runs it, on the headless backend
// (whose loop returns at once).
TEST(RunProgramTest, EndsWithStatusZeroWithOrWithoutTheMarker) {
  struct Row {
    const char* marker;
    std::size_t boxes;
  };
  for (const Row row : {Row{"/", 0}, Row{"/nonexistent/astra_version", 1}}) {
    ui::headless::HeadlessBackend backend;
    sys::Services services;
    services.platform.marker = row.marker;
    EXPECT_EQ(app::runProgram(backend, services, "/usr/bin/chronetta"), 0) << row.marker;
    EXPECT_EQ(backend.boxes().size(), row.boxes) << row.marker;
  }
}

}  // namespace
