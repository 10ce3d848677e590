#include "ui/bus_check/accessibility_bus.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dbus/dbus.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace ui::bus_check {

namespace {

// libdbus, loaded only when a lookup is made: the toolkit's accessibility
// bridge loads it anyway, and a program started without one has no use for
// it (nor for the libraries it needs).
struct Dbus {
  decltype(&dbus_error_init) errorInit;
  decltype(&dbus_error_free) errorFree;
  decltype(&dbus_connection_open_private) open;
  decltype(&dbus_connection_set_exit_on_disconnect) keepOnDisconnect;
  decltype(&dbus_message_new_method_call) newCall;
  decltype(&dbus_connection_send_with_reply_and_block) ask;
  decltype(&dbus_message_get_args) args;
  decltype(&dbus_message_unref) unrefMessage;
  decltype(&dbus_connection_close) close;
  decltype(&dbus_connection_unref) unrefConnection;
};

template <class F>
bool find(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

const Dbus* dbus() {
  static const Dbus* loaded = []() -> const Dbus* {
    void* library = dlopen("libdbus-1.so.3", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    static Dbus api{};
    const bool all =
        find(library, "dbus_error_init", api.errorInit) &&
        find(library, "dbus_error_free", api.errorFree) &&
        find(library, "dbus_connection_open_private", api.open) &&
        find(library, "dbus_connection_set_exit_on_disconnect", api.keepOnDisconnect) &&
        find(library, "dbus_message_new_method_call", api.newCall) &&
        find(library, "dbus_connection_send_with_reply_and_block", api.ask) &&
        find(library, "dbus_message_get_args", api.args) &&
        find(library, "dbus_message_unref", api.unrefMessage) &&
        find(library, "dbus_connection_close", api.close) &&
        find(library, "dbus_connection_unref", api.unrefConnection);
    return all ? &api : nullptr;
  }();
  return loaded;
}

// Sends `call` and waits for its answer until `deadline`: whether one came,
// and its first argument where that is a string.
bool askFor(const Dbus& d, DBusConnection* bus, DBusMessage* call, BusClock::time_point deadline,
            std::string* text = nullptr) {
  if (call == nullptr) return false;
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - BusClock::now());
  if (left.count() <= 0) {
    d.unrefMessage(call);
    return false;
  }
  const int limitMs = static_cast<int>(left.count());
  DBusError error;
  d.errorInit(&error);
  DBusMessage* reply = d.ask(bus, call, limitMs, &error);
  d.unrefMessage(call);
  const char* first = nullptr;
  const bool answered =
      reply != nullptr &&
      (text == nullptr ||
       (d.args(reply, &error, DBUS_TYPE_STRING, &first, DBUS_TYPE_INVALID) && first != nullptr));
  if (answered && text != nullptr) *text = first;
  if (reply != nullptr) d.unrefMessage(reply);
  d.errorFree(&error);
  return answered;
}

}  // namespace

std::string lookUpAccessibilityBus(const std::string& address, BusClock::time_point deadline) {
  const Dbus* d = dbus();
  if (d == nullptr) return {};
  DBusError error;
  d->errorInit(&error);
  DBusConnection* bus = d->open(address.c_str(), &error);
  d->errorFree(&error);
  if (bus == nullptr) return {};
  d->keepOnDisconnect(bus, FALSE);
  // The bus's own hello first, with the time limit dbus_bus_register lacks.
  std::string found;
  if (askFor(*d, bus,
             d->newCall("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                        "Hello"),
             deadline)) {
    askFor(*d, bus, d->newCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"),
           deadline, &found);
  }
  d->close(bus);
  d->unrefConnection(bus);
  return found;
}

std::string rootWindowAccessibilityBus(const std::string& name) {
  Display* display = XOpenDisplay(name.c_str());
  if (display == nullptr) return {};
  std::string found;
  const Atom property = XInternAtom(display, "AT_SPI_BUS", True);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* value = nullptr;
  if (property != None &&
      XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False, XA_STRING,
                         &type, &format, &count, &after, &value) == Success &&
      type == XA_STRING && format == 8 && value != nullptr) {
    // Up to a nul byte, as the bridge takes it.
    const char* text = reinterpret_cast<const char*>(value);
    found.assign(text, strnlen(text, count));
  }
  if (value != nullptr) XFree(value);
  XCloseDisplay(display);
  return found;
}

namespace {

// Whether the file at `path` holds the C string `text`.
bool fileHolds(const char* path, std::string_view text) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  void* bytes = MAP_FAILED;
  if (fstat(fd, &status) == 0 && status.st_size > 0)
    bytes = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  if (bytes == MAP_FAILED) return false;
  const bool found = memmem(bytes, static_cast<std::size_t>(status.st_size), text.data(),
                            text.size() + 1) != nullptr;
  munmap(bytes, static_cast<std::size_t>(status.st_size));
  return found;
}

}  // namespace

bool rootWindowOnlyOnX11() {
  // The bridge leaves the choice of its bus to libatspi (atspi_get_a11y_bus),
  // which tells its version neither at run time nor by its soname, and the
  // program may meet an older one
  // than it was built with: the package is built with Debian 11's 2.38 and
  // runs on Debian 10's 2.30. So the library the bridge runs with is asked
  // what it does: the rule was the library's first reading of
  // WAYLAND_DISPLAY, and later versions keep it; older ones name no such
  // variable at all. GTK 3 has the library loaded already (GTK links the
  // bridge); for GTK+ 2's module the loader finds it as it will for the
  // module.
  void* library = dlopen("libatspi.so.0", RTLD_LAZY | RTLD_LOCAL | RTLD_NOLOAD);
  if (library == nullptr) library = dlopen("libatspi.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return true;  // no bridge could load either
  link_map* map = nullptr;
  const bool onlyOnX11 = dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr ||
                         map->l_name == nullptr || fileHolds(map->l_name, "WAYLAND_DISPLAY");
  dlclose(library);
  return onlyOnX11;
}

}  // namespace ui::bus_check
