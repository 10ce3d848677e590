/*
 * Decides at start-up whether the toolkit's accessibility bridge may load, by testing whether the
 * session bus really answers. prepareAccessibilityBridge() checks the environment, has
 * probeSessionBus() connect and exchange a first handshake line under one deadline, and records
 * the verdict in environment variables. Two flags remember which variables were set here, so that
 * releaseAccessibilityBridge() takes back just those. Prepare has to run before the toolkit
 * starts, release after it.
 */
#include "ui/session_bus.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace ui {

std::string sessionBusAddress() {
  if (const char* set = std::getenv("DBUS_SESSION_BUS_ADDRESS"); set != nullptr && *set != '\0')
    return set;
  // Where D-Bus looks without an address, short of starting a bus of its own.
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return {};
  const std::string socket = std::string(runtime) + "/bus";
  struct stat status {};
  if (stat(socket.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)) return {};
  return "unix:path=" + socket;
}

namespace {

// The value of `key` in the first address of a D-Bus address list
// ("unix:path=/run/user/1000/bus,guid=…;…"), if it is a unix one.
bool unixKey(const std::string& address, const char* key, std::string& value) {
  const std::string first = address.substr(0, address.find(';'));
  if (first.rfind("unix:", 0) != 0) return false;
  const std::string wanted = std::string(key) + "=";
  // Position 5 is just past "unix:". Without a further comma find() gives npos, min() turns it
  // into the end of the string, and stepping to end + 1 finishes the loop.
  for (std::size_t at = 5; at < first.size();) {
    const std::size_t end = std::min(first.find(',', at), first.size());
    const std::string pair = first.substr(at, end - at);
    if (pair.rfind(wanted, 0) == 0) {
      value = pair.substr(wanted.size());
      return true;
    }
    at = end + 1;
  }
  return false;
}

long long nowMs() {
  timespec now{};
  // Monotonic, so setting the system clock neither shortens nor stretches a deadline.
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

// Waits for `events` on `fd` until `deadline`.
bool ready(int fd, short events, long long deadline) {
  for (;;) {
    // Recomputed on each pass, so a poll() interrupted by a signal resumes with the remaining time
    // only.
    const long long left = deadline - nowMs();
    if (left <= 0) return false;
    pollfd watched{fd, events, 0};
    const int got = poll(&watched, 1, static_cast<int>(left));
    if (got > 0) return (watched.revents & events) != 0;
    if (got < 0 && errno != EINTR) return false;
  }
}

// D-Bus's handshake begins with a nul byte and an AUTH command; a bus
// answers with OK or REJECTED.
bool answers(int fd, long long deadline) {
  char hello[64];
  // The nul goes in through %c and snprintf() counts it: 1 + 4 + 2 = 7 bytes. strlen() would give
  // 0.
  const int length = std::snprintf(hello, sizeof hello, "%cAUTH\r\n", '\0');
  if (!ready(fd, POLLOUT, deadline)) return false;
  // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end the
  // program.
  if (send(fd, hello, static_cast<std::size_t>(length), MSG_NOSIGNAL) != length) return false;
  std::string reply;
  // A stream may deliver the line in pieces, so they are gathered up to the newline; every wait
  // counts against the same deadline.
  while (reply.find('\n') == std::string::npos) {
    if (!ready(fd, POLLIN, deadline)) return false;
    char buffer[256];
    const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got <= 0) return false;
    reply.append(buffer, static_cast<std::size_t>(got));
  }
  return reply.rfind("OK ", 0) == 0 || reply.rfind("REJECTED", 0) == 0;
}

}  // namespace

SessionBus probeSessionBus(int limitMs) {
  const std::string address = sessionBusAddress();
  // "autolaunch:" would start a bus for the display: there is none yet.
  if (address.empty() || address.rfind("autolaunch:", 0) == 0) return SessionBus::Absent;
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  std::string path;
  socklen_t size = 0;
  if (unixKey(address, "path", path) && path.size() < sizeof where.sun_path) {
    std::memcpy(where.sun_path, path.c_str(), path.size() + 1);
    size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
  } else if (unixKey(address, "abstract", path) && path.size() + 1 < sizeof where.sun_path) {
    // An abstract name follows a leading nul, left by the zeroed struct, and has no terminator:
    // `size` alone gives its length, and one byte more would name a different socket.
    std::memcpy(where.sun_path + 1, path.data(), path.size());
    size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
  } else {
    return SessionBus::Answers;  // another transport: left to D-Bus itself
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return SessionBus::Silent;
  const long long deadline = nowMs() + limitMs;
  bool alive = connect(fd, reinterpret_cast<const sockaddr*>(&where), size) == 0;
  // A non-blocking connect still under way ends when the socket turns writable, and SO_ERROR then
  // tells whether it succeeded. Any other errno leaves `alive` false.
  if (!alive && errno == EINPROGRESS) {
    int failure = 0;
    socklen_t length = sizeof failure;
    alive = ready(fd, POLLOUT, deadline) &&
            getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) == 0 && failure == 0;
  }
  alive = alive && answers(fd, deadline);
  close(fd);
  return alive ? SessionBus::Answers : SessionBus::Silent;
}

namespace {

// How long the session bus may take to answer before it counts as hung.
constexpr int kBusAnswerMs = 2000;

bool heldBridge = false;
bool heldAddress = false;

bool set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool prepareAccessibilityBridge(AccessibilityBusLookup lookup) {
  if (set("NO_AT_BRIDGE")) return false;
  if (set("AT_SPI_BUS_ADDRESS")) return true;
  if (probeSessionBus(kBusAnswerMs) == SessionBus::Answers) {
    if (lookup == nullptr) return true;
    const std::string address = lookup(sessionBusAddress(), kBusAnswerMs);
    // An empty answer falls through to the same end as a silent bus: the bridge is kept from
    // loading.
    if (!address.empty()) {
      heldAddress = setenv("AT_SPI_BUS_ADDRESS", address.c_str(), 1) == 0;
      return true;
    }
  }
  heldBridge = setenv("NO_AT_BRIDGE", "1", 1) == 0;
  return false;
}

void releaseAccessibilityBridge() {
  if (heldBridge) unsetenv("NO_AT_BRIDGE");
  if (heldAddress) unsetenv("AT_SPI_BUS_ADDRESS");
  heldBridge = heldAddress = false;
}

}  // namespace ui
