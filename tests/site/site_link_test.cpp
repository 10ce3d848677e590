// The footer link of both windows on the headless backend: which browser a
// click starts, the box when there is none, and that nothing else changes.
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "stub_browsers.h"
#include "support/interview_fixture.h"
#include "windows/messages.h"
#include "windows/site_config.h"

namespace {

namespace fs = std::filesystem;
using site_testing::StubBrowsers;
using Start = testing_support::BrowserStart;

// What a path holds when the click looks at it.
enum class Entry { Absent, File, Directory, SymlinkToFile, DanglingSymlink };

// Flattens one window into text so that two moments compare with a plain string equality and a
// mismatch prints readably. A control that is neither label, button nor progress bar adds just its
// name, so changes in such a control go unnoticed here.
std::string snapshot(const ui::Form& form) {
  std::ostringstream out;
  out << form.name() << (form.visible() ? " shown\n" : " hidden\n");
  for (const auto& control : form.controls()) {
    out << control->name();
    if (const auto* label = dynamic_cast<const ui::Label*>(control.get())) {
      out << " '" << label->caption() << "'";
    } else if (const auto* button = dynamic_cast<const ui::Button*>(control.get())) {
      out << " '" << button->caption() << "' enabled=" << button->enabled();
    } else if (const auto* bar = dynamic_cast<const ui::ProgressBar*>(control.get())) {
      out << " position=" << bar->position();
    }
    out << "\n";
  }
  for (const auto& timer : form.timers()) {
    out << timer->name() << " enabled=" << timer->enabled() << "\n";
  }
  return out.str();
}

class SiteLink : public testing_support::InterviewFixture {
 protected:
  // Neither browser path exists after construction, so a test that never calls place() runs in the
  // "no browser" case and its clicks lead to the box.
  SiteLink()
      : dir_(site_testing::makeTempDir()),
        chromium_(dir_ + "/chromium"),
        firefox_(dir_ + "/firefox") {
    services.browsers.chromium.path = chromium_.c_str();
    services.browsers.firefox.path = firefox_.c_str();
  }
  ~SiteLink() override { site_testing::removeTree(dir_); }

  const std::string& chromium() const { return chromium_; }
  const std::string& firefox() const { return firefox_; }

  // Puts `path` into the wanted condition whatever it held before, so table rows can follow one
  // another on the same two paths. remove_all() deletes a symlink itself rather than what it
  // points to, which leaves the shared target file alone.
  void place(const std::string& path, Entry entry) {
    fs::remove_all(path);
    const std::string target = dir_ + "/target";
    std::ofstream(target).close();
    switch (entry) {
      case Entry::Absent:
        break;
      case Entry::File:
        std::ofstream(path).close();
        break;
      case Entry::Directory:
        fs::create_directory(path);
        break;
      case Entry::SymlinkToFile:
        fs::create_symlink(target, path);
        break;
      case Entry::DanglingSymlink:
        // Nothing in this fixture creates "missing", so the link itself is there while following
        // it fails.
        fs::create_symlink(dir_ + "/missing", path);
        break;
    }
  }

  // Everything a click could change: both windows, the schedule, the times.
  std::string state() const {
    // The due time of the next tick is included because a click that restarted a running timer
    // would leave its enabled flag unchanged and show up just here.
    return snapshot(*form1) + snapshot(*form2) + "next tick " + std::to_string(backend.nextDue()) +
           " times " + TimeStart1 + "|" + TimeStop1 + "|" + TimeStart2 + "|" + TimeStop2;
  }

 private:
  // Must stay declared before the two paths: members are initialised in declaration order, and
  // both paths are built from this one.
  std::string dir_;
  std::string chromium_;
  std::string firefox_;
};

// The record expected for one start: the bare program name, not the path that was checked for
// existence, with the site address as its single argument.
Start browser(const std::string& program) {
  return {program, {windows::kSiteAddress}};
}

TEST_F(SiteLink, StartsTheFirstBrowserWhosePathExistsOrShowsTheBox) {
  ASSERT_TRUE(startUp());
  struct Row {
    const char* what;
    Entry chromium;
    Entry firefox;
    const char* started;  // nullptr: the box
  };
  // The rows fix that existence is what counts, not file type: a directory at chromium's path
  // still selects chromium, while a dangling symlink counts as absent and lets firefox have its
  // turn.
  const Row rows[] = {
      {"both installed", Entry::File, Entry::File, "chromium"},
      {"only firefox", Entry::Absent, Entry::File, "firefox"},
      {"chromium a directory", Entry::Directory, Entry::Absent, "chromium"},
      {"chromium a symlink to a file", Entry::SymlinkToFile, Entry::File, "chromium"},
      {"chromium a dangling symlink", Entry::DanglingSymlink, Entry::File, "firefox"},
      {"firefox a directory", Entry::Absent, Entry::Directory, "firefox"},
      {"neither", Entry::Absent, Entry::Absent, nullptr},
      {"only a dangling chromium", Entry::DanglingSymlink, Entry::Absent, nullptr},
  };
  for (const Row& row : rows) {
    place(chromium(), row.chromium);
    place(firefox(), row.firefox);
    for (ui::Label* link : {form1->Label22, form2->Label22}) {
      SCOPED_TRACE(std::string(row.what) + ", " + link->owner().name());
      // Starts and boxes accumulate in the fixture, so both are emptied before the click; the
      // exact comparisons below then speak of this one click.
      browserStarts.clear();
      backend.clearBoxes();
      link->click();
      if (row.started != nullptr) {
        EXPECT_EQ(browserStarts, std::vector<Start>{browser(row.started)});
        EXPECT_TRUE(boxTexts().empty());
      } else {
        EXPECT_TRUE(browserStarts.empty());
        EXPECT_EQ(boxTexts(), std::vector<std::string>{windows::kNoBrowser});
      }
    }
  }
}

TEST_F(SiteLink, TheBoxLeavesBothWindowsAsTheyWere) {
  ASSERT_TRUE(startUp());
  // At start-up, and with the second window's stage counting.
  for (int moment = 0; moment < 2; ++moment) {
    if (moment == 1) {
      // Goes through the first window's stages so that the second window's own stage can be
      // started and is counting when the links are clicked.
      handOver();
      form2->Button3->click();
      advance(1500);
    }
    for (ui::Label* link : {form1->Label22, form2->Label22}) {
      SCOPED_TRACE("moment " + std::to_string(moment) + ", " + link->owner().name());
      backend.clearBoxes();
      // Virtual time does not advance between this picture and the one after the click, so a
      // difference can come just from the click or its box.
      const std::string before = state();
      link->click();
      EXPECT_EQ(boxTexts(), std::vector<std::string>{windows::kNoBrowser});
      EXPECT_EQ(state(), before);
    }
  }
  EXPECT_TRUE(browserStarts.empty());
  EXPECT_TRUE(reports.str().empty());
}

TEST_F(SiteLink, TheStageGoesOnCountingBehindTheBox) {
  ASSERT_TRUE(startUp());
  form1->Button1->click();
  const unsigned interval = form1->Timer1->interval();
  // The handler runs while the box is open. Moving virtual time inside it plays an examiner who
  // leaves the box standing for three intervals, so position 3 afterwards means the ticks arrived
  // behind the box, and the fourth interval shows that the schedule survived its closing.
  backend.onBox = [&](const auto&) {
    advance(3 * interval);
    return ui::BoxAnswer::Ok;
  };
  form1->Label22->click();
  EXPECT_EQ(form1->ProgressBar1->position(), 3);
  advance(interval);
  EXPECT_EQ(form1->ProgressBar1->position(), 4);
}

// Five clicks with the installed browsers changing in between: none gives a box, firefox alone
// starts firefox, both start chromium twice, none again gives a box. That makes three starts and
// two boxes, so a choice remembered from an earlier click would break the lists.
TEST_F(SiteLink, EveryClickDecidesAnew) {
  ASSERT_TRUE(startUp());
  form1->Label22->click();
  place(firefox(), Entry::File);
  form1->Label22->click();
  place(chromium(), Entry::File);
  form2->Label22->click();
  form2->Label22->click();  // a second click starts a second browser
  place(chromium(), Entry::Absent);
  place(firefox(), Entry::Absent);
  form2->Label22->click();
  EXPECT_EQ(browserStarts,
            (std::vector<Start>{browser("firefox"), browser("chromium"), browser("chromium")}));
  EXPECT_EQ(boxTexts(), (std::vector<std::string>{windows::kNoBrowser, windows::kNoBrowser}));
}

TEST_F(SiteLink, ABrowserThatCannotStartChangesNothingAndTheOtherIsNotTried) {
  ASSERT_TRUE(startUp());
  form1->Button1->click();
  place(chromium(), Entry::File);
  place(firefox(), Entry::File);
  // The fixture's recorder still notes the attempt but reports failure. With both browsers
  // present, a lone "chromium" entry therefore shows that firefox was not used as a fallback.
  browserStartsSucceed = false;
  const std::string before = state();
  form1->Label22->click();
  EXPECT_EQ(browserStarts, std::vector<Start>{browser("chromium")});
  EXPECT_TRUE(boxTexts().empty());
  EXPECT_TRUE(reports.str().empty());
  EXPECT_EQ(state(), before);
}

// The real start: the click returns while the browser is still running, and
// the stage's ticks come as before.
TEST_F(SiteLink, AClickDuringAStageReturnsWithoutWaitingForTheBrowser) {
  // Replaces the fixture's recorder with the real start, and does so before startUp() hands the
  // services to the windows.
  services.browsers.start = sys::startDetached;
  StubBrowsers stubs(StubBrowsers::Mode::Hold);
  // This empty file just satisfies the check for an installed browser. The process that runs is
  // the stub named "chromium", found through the PATH that `stubs` has set.
  place(chromium(), Entry::File);
  ASSERT_TRUE(startUp());
  form1->Button1->click();
  const unsigned interval = form1->Timer1->interval();
  advance(interval);
  const auto due = backend.nextDue();

  form1->Label22->click();
  // The backend's clock moves when the test advances it, so an unchanged due time means the click
  // neither restarted nor delayed the stage's timer.
  EXPECT_EQ(backend.nextDue(), due);
  const auto started = stubs.waitForStarts(1);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].argv, (std::vector<std::string>{"chromium", windows::kSiteAddress}));
  // Signal 0 delivers nothing and just tests that the process exists. The stub is still held at
  // this point, so it must be there.
  EXPECT_EQ(kill(started[0].pid, 0), 0) << "the browser has ended already";
  EXPECT_TRUE(site_testing::childrenOf(getpid()).empty());
  advance(interval);
  EXPECT_EQ(form1->ProgressBar1->position(), 2);
  stubs.release();
}

}  // namespace
