/*
 * Finds the address of the accessibility bus in two independent ways: by asking the session bus
 * over D-Bus, or by reading a property of the X root window. Both hand back an empty string when a
 * step fails, and give up the connection they opened before returning. The D-Bus way goes through
 * a table of libdbus functions filled on first use, then sends two calls in order, which share one
 * deadline.
 */
#include "ui/accessibility_bus.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dbus/dbus.h>
#include <dlfcn.h>

#include <chrono>
#include <cstdlib>

namespace ui {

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

// The static's initialiser runs once, so a failed load is remembered as well and not tried again.
// The library handle is not closed, as the table's pointers must stay valid.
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
    // One missing function makes the whole table unusable, so callers need to test only this
    // pointer.
    return all ? &api : nullptr;
  }();
  return loaded;
}

// Sends `call` and waits for its answer until `deadline`: whether one came,
// and its first argument where that is a string.
bool askFor(const Dbus& d, DBusConnection* bus, DBusMessage* call, BusClock::time_point deadline,
            std::string* text = nullptr) {
  // A null call means libdbus had no memory for it. Any other call belongs to this function, which
  // unrefs it on each path.
  if (call == nullptr) return false;
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - BusClock::now());
  // The cast drops fractions, so 0.9 ms left counts as 0 and nothing is sent. A negative limit
  // must not get through: libdbus takes -1 as its own default timeout.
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
  // The string lies in the reply's memory, so it is copied before the reply is released.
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
    // The result can be ignored: `found` stays empty unless a string came back.
    askFor(*d, bus, d->newCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"),
           deadline, &found);
  }
  // libdbus wants a private connection closed before its last reference is dropped.
  d->close(bus);
  d->unrefConnection(bus);
  return found;
}

std::string rootWindowAccessibilityBus() {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return {};
  Display* display = XOpenDisplay(name);
  if (display == nullptr) return {};
  std::string found;
  // True asks for an existing atom only: None comes back where no client has ever named the
  // property.
  const Atom property = XInternAtom(display, "AT_SPI_BUS", True);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* value = nullptr;
  // The length 1024 counts 32-bit units, so up to 4096 bytes are read.
  if (property != None &&
      XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False, XA_STRING,
                         &type, &format, &count, &after, &value) == Success &&
      type == XA_STRING && format == 8 && value != nullptr) {
    found.assign(reinterpret_cast<const char*>(value), count);
  }
  if (value != nullptr) XFree(value);
  XCloseDisplay(display);
  return found;
}

}  // namespace ui
