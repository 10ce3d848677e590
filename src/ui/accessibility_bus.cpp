#include "ui/accessibility_bus.h"

#include <dbus/dbus.h>
#include <dlfcn.h>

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

// Sends `call` and waits for its answer at most `limitMs`: whether one
// came, and its first argument where that is a string.
bool askFor(const Dbus& d, DBusConnection* bus, DBusMessage* call, int limitMs,
            std::string* text = nullptr) {
  if (call == nullptr) return false;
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

std::string lookUpAccessibilityBus(const std::string& address, int limitMs) {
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
             limitMs)) {
    askFor(*d, bus, d->newCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"),
           limitMs, &found);
  }
  d->close(bus);
  d->unrefConnection(bus);
  return found;
}

}  // namespace ui
