// Whether the accessibility bridge may load, for the environments and buses
// a program meets at start, and how long deciding that takes.
#include "ui/bus_check/session_bus.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A bus on a loopback socket: Silent takes connections and never says a
// word (a hung bus); Answers rejects every AUTH, as a real bus answers the
// probe's.
class FakeBus {
 public:
  enum class Kind { Silent, Answers };

  // The socket file appears at the path when the constructor binds. Closing the listener does not
  // delete the file, so the path belongs in the fixture's folder, which TearDown removes.
  static std::unique_ptr<FakeBus> unixPath(const std::string& path, Kind kind) {
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    // The struct starts zeroed and the last byte is left out of the copy, so the path stays
    // null-terminated.
    std::strncpy(where.sun_path, path.c_str(), sizeof where.sun_path - 1);
    return std::unique_ptr<FakeBus>(new FakeBus(AF_UNIX, reinterpret_cast<sockaddr*>(&where),
                                                sizeof where, kind, "unix:path=" + path));
  }

  // An abstract name lives in the kernel, not in the file system: it starts with a null byte and
  // disappears with its last socket.
  static std::unique_ptr<FakeBus> abstract(const std::string& name, Kind kind) {
    sockaddr_un where{};
    where.sun_family = AF_UNIX;
    // The name goes in after the leading null byte, which the zeroed struct already holds. It must
    // fit in the rest of sun_path, as nothing here cuts it.
    std::memcpy(where.sun_path + 1, name.data(), name.size());
    // The length covers just the null byte and the name. With sizeof where, the trailing zeros
    // would count as part of the abstract name, and a client using the plain name would not find
    // it.
    return std::unique_ptr<FakeBus>(
        new FakeBus(AF_UNIX, reinterpret_cast<sockaddr*>(&where),
                    static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size()), kind,
                    "unix:abstract=" + name));
  }

  // Port 0 lets the kernel choose a free port, so parallel runs do not clash. The address is only
  // begun here; the constructor completes it once the port is known.
  static std::unique_ptr<FakeBus> tcp(Kind kind) {
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return std::unique_ptr<FakeBus>(
        new FakeBus(AF_INET, reinterpret_cast<sockaddr*>(&where), sizeof where, kind, "tcp:"));
  }

  // The order matters: the flag ends the loop, the join waits for it, and only then is the
  // descriptor closed. Closed earlier, its number could be reused while serve() still polls it.
  ~FakeBus() {
    stop_ = true;
    // A Silent bus has no thread, so there is nothing to join.
    if (server_.joinable()) server_.join();
    close(listener_);
  }

  const std::string& address() const { return address_; }

 private:
  // Binds and listens before returning, so a client can connect as soon as the object exists. For
  // a Silent bus the kernel completes connections into the backlog although nobody accepts them,
  // which is what makes it look like a hung bus.
  FakeBus(int family, sockaddr* where, socklen_t size, Kind kind, std::string address)
      : address_(std::move(address)) {
    listener_ = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // ADD_FAILURE, because GoogleTest's fatal assertions return from the function and cannot be
    // used in a constructor.
    if (bind(listener_, where, size) != 0 || listen(listener_, 16) != 0) ADD_FAILURE() << "bind";
    if (family == AF_INET) {
      sockaddr_in bound{};
      socklen_t length = sizeof bound;
      getsockname(listener_, reinterpret_cast<sockaddr*>(&bound), &length);
      address_ += "host=127.0.0.1,port=" + std::to_string(ntohs(bound.sin_port)) + ",family=ipv4";
    }
    // Started last, when the socket is listening and the members that serve() reads are ready.
    if (kind == Kind::Answers) server_ = std::thread([this] { serve(); });
  }

  // Handles one client at a time: wait for a line, send the rejection, hang up. Later clients wait
  // in the backlog meanwhile.
  void serve() {
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      // The 20 ms timeout brings the loop back to stop_ when no client comes, so an idle bus is
      // destroyed quickly.
      if (poll(&waiting, 1, 20) <= 0) continue;
      const int client = accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      std::string line;
      char buffer[64];
      pollfd reading{client, POLLIN, 0};
      // A line may arrive in pieces, so reading goes on until a line feed, a second of silence or
      // the end of the stream. The reply is sent in each of these cases.
      while (line.find('\n') == std::string::npos && poll(&reading, 1, 1000) > 0) {
        const ssize_t got = read(client, buffer, sizeof buffer);
        if (got <= 0) break;
        line.append(buffer, static_cast<std::size_t>(got));
      }
      const std::string reply = "REJECTED EXTERNAL\r\n";
      // With MSG_NOSIGNAL a client that has already hung up gives an error, reported as a test
      // failure, instead of a SIGPIPE that would end the whole test program.
      if (send(client, reply.data(), reply.size(), MSG_NOSIGNAL) < 0) ADD_FAILURE() << "send";
      close(client);
    }
  }

  int listener_ = -1;
  std::string address_;
  // Atomic because the destructor writes it on the test's thread while serve() reads it on its
  // own.
  std::atomic<bool> stop_{false};
  std::thread server_;
};

using Kind = FakeBus::Kind;

// What the bridge's sources give in one row: the X root window's property,
// whether the bridge reads it only on X11, and the session bus's answer to
// GetAddress; and the display whose root window was read, if one was.
std::string rootBus;
// These globals outlive a single test, so a test that changes this one has to put it back to true.
bool onlyOnX11 = true;
std::string accessibilityBus;
// Makes fakeLookUp use up the time it is given before it answers.
bool lookUpTakesAllTime = false;
// Empty means that no root window was read, which differs from a read with an empty display name.
std::optional<std::string> displayRead;

// Notes the display before answering, so a test can tell that the root window was asked even when
// rootBus is empty.
std::string fakeRootWindow(const std::string& display) {
  displayRead = display;
  return rootBus;
}

bool fakeBridgeRule() {
  return onlyOnX11;
}

// The names the check set, in order, through the setter it was handed.
std::vector<std::string> namesSet;

// The name is recorded before the attempt, so namesSet lists calls, not successes. An existing
// value is overwritten.
bool recordingSetter(const char* name, const char* value) {
  namesSet.emplace_back(name);
  return setenv(name, value, 1) == 0;
}

// Ignores the session bus address: a row decides the answer through accessibilityBus alone.
std::string fakeLookUp(const std::string&, ui::bus_check::BusClock::time_point deadline) {
  if (lookUpTakesAllTime) std::this_thread::sleep_until(deadline);
  return accessibilityBus;
}

// SetUp saves these and TearDown restores them by index. A variable that a test or the check
// changes has to be listed here, or its new value leaks into later tests.
constexpr const char* kVariables[] = {
    "NO_AT_BRIDGE",    "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS",
    "XDG_RUNTIME_DIR", "WAYLAND_DISPLAY",    "AT_SPI_DISPLAY",
    "DISPLAY"};

class BridgeDecisionTest : public testing::Test {
 protected:
  // Saves the whole list before changing anything, so TearDown has an entry for each name even if
  // making the folder fails.
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      // Copied into a string, since a later setenv may invalidate the pointer from getenv. An
      // unset variable is kept apart from one set to an empty value.
      saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    // An X11 session, unless a row says otherwise.
    setenv("DISPLAY", ":9", 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("AT_SPI_DISPLAY");
    displayRead.reset();
    // A writable array, as mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/chronetta-bus.XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }

  void TearDown() override {
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i])
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kVariables[i]);
    }
    // Also removes the socket files that the fake buses left behind.
    std::filesystem::remove_all(dir_);
  }

  // No value unsets the variable, while an empty string sets it to empty. Rows depend on that
  // difference.
  static void put(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }

  std::string dir_;
  std::vector<std::optional<std::string>> saved_;
};

const auto kNone = std::nullopt;

// The buses are made once and serve all the rows; each row sets the variables and the fakes'
// answers anew.
TEST_F(BridgeDecisionTest, FollowsTheBridgesOrderAndKeepsToTheLimitForEveryKindOfAddress) {
  const auto silentUnix = FakeBus::unixPath(dir_ + "/silent", Kind::Silent);
  const auto answeringUnix = FakeBus::unixPath(dir_ + "/answers", Kind::Answers);
  // Abstract names are shared by the processes of a network namespace, so the process id keeps two
  // simultaneous runs apart.
  const std::string tag = std::to_string(getpid());
  const auto silentAbstract = FakeBus::abstract("chronetta-silent-" + tag, Kind::Silent);
  const auto answeringAbstract = FakeBus::abstract("chronetta-answers-" + tag, Kind::Answers);
  const auto silentTcp = FakeBus::tcp(Kind::Silent);
  const auto answeringTcp = FakeBus::tcp(Kind::Answers);
  const auto accessibility = FakeBus::unixPath(dir_ + "/a11y", Kind::Answers);
  // Nothing is ever bound to this path, so connecting to it fails at once, unlike a silent bus,
  // which accepts.
  const std::string gone = "unix:path=" + dir_ + "/gone";
  const std::string a11y = accessibility->address();
  std::string byName = answeringTcp->address();
  byName.replace(byName.find("127.0.0.1"), 9, "localhost");

  // The first three values are the environment, root and lookedUp are the fakes' answers, and the
  // rest is the expected outcome: the return value and both variables afterwards.
  struct Row {
    const char* what;
    std::optional<std::string> noAtBridge, atSpiBusAddress, session;
    std::string root, lookedUp;
    bool reaches;
    std::optional<std::string> noAtBridgeAfter, atSpiBusAddressAfter;
  };
  // Three outcomes recur. A failed check returns false and leaves NO_AT_BRIDGE at 1. A bus found
  // through the session bus returns true and puts its address in AT_SPI_BUS_ADDRESS. An answering
  // address from the root window or already in the variable returns true and changes neither.
  const Row rows[] = {
      {"the user turned the bridge off", "1", kNone, answeringUnix->address(), "", a11y, false, "1",
       kNone},
      {"NO_AT_BRIDGE=0 leaves the bridge on", "0", kNone, answeringUnix->address(), "", a11y, true,
       "0", a11y},
      {"an answering AT_SPI_BUS_ADDRESS is taken as it is", kNone, answeringTcp->address(), kNone,
       "", "", true, kNone, answeringTcp->address()},
      {"a silent AT_SPI_BUS_ADDRESS", kNone, silentUnix->address(), answeringUnix->address(), "",
       a11y, false, "1", silentUnix->address()},
      {"no session bus, the root window's bus answers", kNone, kNone, kNone,
       answeringAbstract->address(), "", true, kNone, kNone},
      {"the root window's bus is silent: the bridge would not ask the session bus", kNone, kNone,
       answeringUnix->address(), silentTcp->address(), a11y, false, "1", kNone},
      {"no bus anywhere", kNone, kNone, kNone, "", "", false, "1", kNone},
      {"a silent unix socket", kNone, kNone, silentUnix->address(), "", a11y, false, "1", kNone},
      {"a silent abstract socket", kNone, kNone, silentAbstract->address(), "", a11y, false, "1",
       kNone},
      {"a silent tcp listener", kNone, kNone, silentTcp->address(), "", a11y, false, "1", kNone},
      {"a session bus that has gone", kNone, kNone, gone, "", a11y, false, "1", kNone},
      {"autolaunch would start a bus", kNone, kNone, "autolaunch:", "", a11y, false, "1", kNone},
      {"an address D-Bus cannot read", kNone, kNone, "unix:path", "", a11y, false, "1", kNone},
      {"a list: a gone entry is passed over", kNone, kNone, gone + ";" + answeringTcp->address(),
       "", a11y, true, kNone, a11y},
      {"a list: the first entry that connects is the one, silent or not", kNone, kNone,
       silentTcp->address() + ";" + answeringUnix->address(), "", a11y, false, "1", kNone},
      {"a tcp bus by host name", kNone, kNone, byName, "", a11y, true, kNone, a11y},
      {"an answering abstract socket", kNone, kNone, answeringAbstract->address(), "", a11y, true,
       kNone, a11y},
      {"no accessibility bus on the session bus", kNone, kNone, answeringTcp->address(), "", "",
       false, "1", kNone},
      {"the accessibility bus named is silent", kNone, kNone, answeringUnix->address(), "",
       silentAbstract->address(), false, "1", kNone},
  };
  // The check gets 300 ms; the assertion below allows 200 ms more for scheduling on a busy
  // machine.
  constexpr auto kLimit = 300ms;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    put("NO_AT_BRIDGE", row.noAtBridge);
    put("AT_SPI_BUS_ADDRESS", row.atSpiBusAddress);
    put("DBUS_SESSION_BUS_ADDRESS", row.session);
    // Otherwise a row without a session address could find the real bus in the user's runtime
    // folder.
    unsetenv("XDG_RUNTIME_DIR");
    rootBus = row.root;
    accessibilityBus = row.lookedUp;
    // The setter only appends, so names from the row before would otherwise be counted again.
    namesSet.clear();
    const auto began = ui::bus_check::BusClock::now();
    EXPECT_EQ(ui::bus_check::prepareAccessibilityBridge(
                  {fakeRootWindow, fakeBridgeRule, fakeLookUp, kLimit, recordingSetter}),
              row.reaches);
    EXPECT_LT(ui::bus_check::BusClock::now() - began, kLimit + 200ms);
    const char* noAtBridge = std::getenv("NO_AT_BRIDGE");
    const char* atSpi = std::getenv("AT_SPI_BUS_ADDRESS");
    EXPECT_EQ(noAtBridge != nullptr ? std::optional<std::string>(noAtBridge) : kNone,
              row.noAtBridgeAfter);
    EXPECT_EQ(atSpi != nullptr ? std::optional<std::string>(atSpi) : kNone,
              row.atSpiBusAddressAfter);
    // Whatever changed was set through the setter, which keeps the user's
    // own values for the programs started later.
    std::vector<std::string> changed;
    // Expected names come from comparing before and after. A row that changes nothing expects no
    // call at all, so even writing the same value again would fail.
    if (row.noAtBridgeAfter != row.noAtBridge) changed.emplace_back("NO_AT_BRIDGE");
    if (row.atSpiBusAddressAfter != row.atSpiBusAddress) changed.emplace_back("AT_SPI_BUS_ADDRESS");
    EXPECT_EQ(namesSet, changed);
  }
}

// The bridge reads the root window of AT_SPI_DISPLAY, else of DISPLAY
// without its screen number; from at-spi2-core 2.34 only where DISPLAY is
// set and WAYLAND_DISPLAY is not, before that wherever it has a name.
TEST_F(BridgeDecisionTest, ReadsTheRootWindowOnlyWhereTheBridgeWould) {
  // The buses are paired so that the result tells which one was used: with a live root bus and a
  // silent session bus only the root window leads to true, with a stale root bus and a working
  // session bus only the session bus does.
  const auto session = FakeBus::unixPath(dir_ + "/session", Kind::Answers);
  const auto silentSession = FakeBus::unixPath(dir_ + "/silent", Kind::Silent);
  const auto live = FakeBus::unixPath(dir_ + "/live", Kind::Answers);
  const auto stale = FakeBus::tcp(Kind::Silent);
  const auto a11y = FakeBus::unixPath(dir_ + "/a11y", Kind::Answers);
  const std::string working = session->address();
  const std::string silent = silentSession->address();
  struct Row {
    const char* what;
    std::optional<std::string> display, atSpiDisplay, wayland;
    bool rootOnlyOnX11;
    std::string root, session;
    std::optional<std::string> read;  // the display whose root window is read
    bool reaches;
    std::optional<std::string> atSpiBusAddressAfter;
  };
  const Row rows[] = {
      {"X11: the screen number is dropped", ":0.1", kNone, kNone, true, live->address(), silent,
       ":0", true, kNone},
      {"a host's display keeps its dots before the colon", "host.example:3.2", kNone, kNone, true,
       live->address(), silent, "host.example:3", true, kNone},
      {"AT_SPI_DISPLAY before DISPLAY, as it is", ":0", ":7.1", kNone, true, live->address(),
       silent, ":7.1", true, kNone},
      {"an empty DISPLAY names no display", "", kNone, kNone, true, live->address(), working, kNone,
       true, a11y->address()},
      {"Wayland: a live root bus and a silent session bus", ":0", kNone, "wayland-0", true,
       live->address(), silent, kNone, false, kNone},
      {"Wayland: a stale root bus and a working session bus", ":0", kNone, "wayland-0", true,
       stale->address(), working, kNone, true, a11y->address()},
      {"a WAYLAND_DISPLAY set empty is set", ":0", kNone, "", true, live->address(), silent, kNone,
       false, kNone},
      {"only AT_SPI_DISPLAY, no DISPLAY", kNone, ":0", kNone, true, live->address(), working, kNone,
       true, a11y->address()},
      {"an older bridge under Wayland: a live root bus and a silent session bus", ":0", kNone,
       "wayland-0", false, live->address(), silent, ":0", true, kNone},
      {"an older bridge under Wayland: a stale root bus and a working session bus", ":0", kNone,
       "wayland-0", false, stale->address(), working, ":0", false, kNone},
      {"an older bridge with only AT_SPI_DISPLAY", kNone, ":5", kNone, false, live->address(),
       silent, ":5", true, kNone},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // Clears what the check itself set in the row before, too: a leftover AT_SPI_BUS_ADDRESS or
    // NO_AT_BRIDGE would decide the next row.
    for (const char* name : kVariables) unsetenv(name);
    put("DISPLAY", row.display);
    put("AT_SPI_DISPLAY", row.atSpiDisplay);
    put("WAYLAND_DISPLAY", row.wayland);
    put("DBUS_SESSION_BUS_ADDRESS", row.session);
    onlyOnX11 = row.rootOnlyOnX11;
    rootBus = row.root;
    accessibilityBus = a11y->address();
    displayRead.reset();
    const auto began = ui::bus_check::BusClock::now();
    EXPECT_EQ(ui::bus_check::prepareAccessibilityBridge(
                  {fakeRootWindow, fakeBridgeRule, fakeLookUp, 300ms, recordingSetter}),
              row.reaches);
    EXPECT_LT(ui::bus_check::BusClock::now() - began, 500ms);
    // Checks both directions: the right display name where a read is due, and no read at all where
    // the row gives kNone.
    EXPECT_EQ(displayRead, row.read);
    const char* atSpi = std::getenv("AT_SPI_BUS_ADDRESS");
    EXPECT_EQ(atSpi != nullptr ? std::optional<std::string>(atSpi) : kNone,
              row.atSpiBusAddressAfter);
  }
  // Later tests in this process expect the default.
  onlyOnX11 = true;
}

// The session bus answers, the look-up sleeps until the deadline, and the bus it names is silent.
// With 300 ms for each step the check would take about 600 ms; with one shared deadline it ends
// near 300, below the 450 allowed.
TEST_F(BridgeDecisionTest, TheLimitIsForTheWholeCheckNotForEachStep) {
  const auto session = FakeBus::unixPath(dir_ + "/session", Kind::Answers);
  const auto silent = FakeBus::tcp(Kind::Silent);
  for (const char* name : kVariables) unsetenv(name);
  setenv("DBUS_SESSION_BUS_ADDRESS", session->address().c_str(), 1);
  rootBus.clear();
  accessibilityBus = silent->address();
  lookUpTakesAllTime = true;
  const auto began = ui::bus_check::BusClock::now();
  EXPECT_FALSE(ui::bus_check::prepareAccessibilityBridge(
      {fakeRootWindow, fakeBridgeRule, fakeLookUp, 300ms, recordingSetter}));
  // Reset before the next assertion, as the flag is global and would slow down later tests.
  lookUpTakesAllTime = false;
  EXPECT_LT(ui::bus_check::BusClock::now() - began, 450ms);
}

// The first call finds the folder without a socket and gives an empty address; once a bus listens
// at "bus" inside it, the same call gives that path as a unix address.
TEST_F(BridgeDecisionTest, WithoutAnAddressTheRuntimeFoldersBusIsTheSessionBus) {
  for (const char* name : kVariables) unsetenv(name);
  setenv("XDG_RUNTIME_DIR", dir_.c_str(), 1);
  EXPECT_EQ(ui::bus_check::sessionBusAddress(), "") << "no socket there yet";
  const auto bus = FakeBus::unixPath(dir_ + "/bus", Kind::Answers);
  EXPECT_EQ(ui::bus_check::sessionBusAddress(), bus->address());
  // With no address from the root window, the result rests on the session bus alone.
  rootBus.clear();
  accessibilityBus.clear();
  EXPECT_TRUE(ui::bus_check::prepareAccessibilityBridge(
      {fakeRootWindow, fakeBridgeRule, nullptr, 300ms, recordingSetter}))
      << "without a lookup of its own, the bridge asks the answering bus itself";
  EXPECT_EQ(std::getenv("NO_AT_BRIDGE"), nullptr);
}

}  // namespace
