#include "ui/bus_check/session_bus.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace ui::bus_check {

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

int msLeft(BusClock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - BusClock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(left);
}

// Waits for `events` on `fd` until `deadline`.
bool ready(int fd, short events, BusClock::time_point deadline) {
  for (;;) {
    const int left = msLeft(deadline);
    if (left <= 0) return false;
    pollfd watched{fd, events, 0};
    const int got = poll(&watched, 1, left);
    if (got > 0) return (watched.revents & events) != 0;
    if (got < 0 && errno != EINTR) return false;
  }
}

// How an attempt to connect ended: a connected socket, or why none.
struct Connection {
  int fd = -1;
  bool outOfTime = false;
};

Connection connectTo(const sockaddr* where, socklen_t size, BusClock::time_point deadline) {
  const int fd = socket(where->sa_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return {};
  if (connect(fd, where, size) == 0) return {fd};
  if (errno == EINPROGRESS) {
    int failure = 0;
    socklen_t length = sizeof failure;
    if (!ready(fd, POLLOUT, deadline)) {
      close(fd);
      return {-1, true};
    }
    if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &failure, &length) == 0 && failure == 0) return {fd};
  }
  close(fd);
  return {};
}

Connection connectUnix(const BusAddress& address, BusClock::time_point deadline) {
  sockaddr_un where{};
  where.sun_family = AF_UNIX;
  socklen_t size = 0;
  if (const auto path = address.keys.find("path"); path != address.keys.end()) {
    if (path->second.size() >= sizeof where.sun_path) return {};
    std::memcpy(where.sun_path, path->second.c_str(), path->second.size() + 1);
    size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path->second.size() + 1);
  } else if (const auto name = address.keys.find("abstract"); name != address.keys.end()) {
    if (name->second.size() + 1 > sizeof where.sun_path) return {};
    std::memcpy(where.sun_path + 1, name->second.data(), name->second.size());
    size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name->second.size());
  } else {
    return {};  // tmpdir, dir, runtime: addresses to listen on, not to connect to
  }
  return connectTo(reinterpret_cast<const sockaddr*>(&where), size, deadline);
}

// A host name resolved on a thread of its own, so that a slow name service
// cannot hold the start past the deadline; whoever finishes last cleans up.
struct Resolution {
  std::mutex lock;
  addrinfo* found = nullptr;
  int pipe[2] = {-1, -1};
  ~Resolution() {
    if (found != nullptr) freeaddrinfo(found);
    for (const int fd : pipe)
      if (fd >= 0) close(fd);
  }
};

std::shared_ptr<Resolution> resolve(const std::string& host, const std::string& port, int family,
                                    BusClock::time_point deadline, bool& outOfTime) {
  addrinfo hints{};
  hints.ai_family = family;
  hints.ai_socktype = SOCK_STREAM;
  auto resolution = std::make_shared<Resolution>();
  hints.ai_flags = AI_NUMERICHOST;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &resolution->found) == 0) return resolution;
  if (pipe2(resolution->pipe, O_CLOEXEC) != 0) return nullptr;
  hints.ai_flags = 0;
  try {
    std::thread([resolution, host, port, hints] {
      addrinfo* found = nullptr;
      if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) found = nullptr;
      const std::lock_guard<std::mutex> hold(resolution->lock);
      resolution->found = found;
      const char done = 1;
      if (write(resolution->pipe[1], &done, 1) < 0) return;
    }).detach();
  } catch (const std::system_error&) {
    return nullptr;  // no thread to be had: no bus either
  }
  if (!ready(resolution->pipe[0], POLLIN, deadline)) {
    outOfTime = true;
    return nullptr;
  }
  return resolution;
}

Connection connectTcp(const BusAddress& address, BusClock::time_point deadline) {
  const auto key = [&](const char* name, const char* otherwise) {
    const auto found = address.keys.find(name);
    return found != address.keys.end() ? found->second : std::string(otherwise);
  };
  const std::string family = key("family", "");
  const int wanted = family == "ipv4" ? AF_INET : family == "ipv6" ? AF_INET6 : AF_UNSPEC;
  bool outOfTime = false;
  const auto resolution =
      resolve(key("host", "localhost"), key("port", "0"), wanted, deadline, outOfTime);
  if (resolution == nullptr) return {-1, outOfTime};
  const std::lock_guard<std::mutex> hold(resolution->lock);
  for (const addrinfo* at = resolution->found; at != nullptr; at = at->ai_next) {
    const Connection made = connectTo(at->ai_addr, at->ai_addrlen, deadline);
    if (made.fd >= 0 || made.outOfTime) return made;
  }
  return {};
}

// nonce-tcp's server takes the 16 bytes of its nonce file before anything.
bool readNonce(const BusAddress& address, std::string& nonce) {
  const auto file = address.keys.find("noncefile");
  if (file == address.keys.end()) return false;
  const int fd = open(file->second.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char bytes[16];
  const bool read16 = read(fd, bytes, sizeof bytes) == static_cast<ssize_t>(sizeof bytes);
  close(fd);
  nonce.assign(bytes, sizeof bytes);
  return read16;
}

// D-Bus's handshake begins with a nul byte and an AUTH command; a bus
// answers with OK or REJECTED.
bool answers(int fd, const std::string& nonce, BusClock::time_point deadline) {
  const std::string hello = nonce + std::string(1, '\0') + "AUTH\r\n";
  if (!ready(fd, POLLOUT, deadline)) return false;
  if (send(fd, hello.data(), hello.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(hello.size()))
    return false;
  std::string reply;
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

std::optional<BusAddress> answeringBus(std::string_view list, BusClock::time_point deadline) {
  for (const BusAddress& address : parseBusAddresses(list)) {
    std::string nonce;
    Connection made;
    if (address.transport == "unix") {
      made = connectUnix(address, deadline);
    } else if (address.transport == "tcp") {
      made = connectTcp(address, deadline);
    } else if (address.transport == "nonce-tcp") {
      if (readNonce(address, nonce)) made = connectTcp(address, deadline);
    } else {
      return std::nullopt;
    }
    if (made.outOfTime) return std::nullopt;
    if (made.fd < 0) continue;  // D-Bus goes on to the next entry too
    const bool answered = answers(made.fd, nonce, deadline);
    close(made.fd);
    if (answered) return address;
    return std::nullopt;
  }
  return std::nullopt;
}

namespace {

// The display whose root window the bridge reads, if it reads one. The
// versions part only where DISPLAY is unset or WAYLAND_DISPLAY set (at all,
// even empty, as the bridge tests them), so only there is the bridge's
// version asked for.
std::optional<std::string> rootWindowDisplay(const BridgeSources& sources) {
  const char* display = std::getenv("DISPLAY");
  std::optional<std::string> name = bridgeDisplayName(std::getenv("AT_SPI_DISPLAY"), display);
  if (name && (display == nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) &&
      sources.rootWindowOnlyOnX11 != nullptr && sources.rootWindowOnlyOnX11())
    return std::nullopt;
  return name;
}

// Where the bridge's bus cannot be reached, the bridge is kept from loading.
bool bridgeReaches(const BridgeSources& sources, bool reaches) {
  if (!reaches) sources.setForThisProgram("NO_AT_BRIDGE", "1");
  return reaches;
}

}  // namespace

bool prepareAccessibilityBridge(const BridgeSources& sources) {
  if (bridgeSwitchedOff(std::getenv("NO_AT_BRIDGE"))) return false;
  const BusClock::time_point deadline = BusClock::now() + sources.limit;
  if (const char* set = std::getenv("AT_SPI_BUS_ADDRESS"); set != nullptr && *set != '\0')
    return bridgeReaches(sources, answeringBus(set, deadline).has_value());
  if (sources.rootWindowBus != nullptr) {
    if (const std::optional<std::string> display = rootWindowDisplay(sources)) {
      const std::string root = sources.rootWindowBus(*display);
      if (!root.empty()) return bridgeReaches(sources, answeringBus(root, deadline).has_value());
    }
  }
  const std::optional<BusAddress> session = answeringBus(sessionBusAddress(), deadline);
  if (!session) return bridgeReaches(sources, false);
  if (sources.lookUp == nullptr) return true;
  const std::string address = sources.lookUp(session->text, deadline);
  return bridgeReaches(sources,
                       !address.empty() && answeringBus(address, deadline).has_value() &&
                           sources.setForThisProgram("AT_SPI_BUS_ADDRESS", address.c_str()));
}

}  // namespace ui::bus_check
