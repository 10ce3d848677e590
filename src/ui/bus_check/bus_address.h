#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui::bus_check {

// One entry of a D-Bus address list, such as
// "unix:path=/run/user/1000/bus,guid=…" or "tcp:host=127.0.0.1,port=4000".
struct BusAddress {
  std::string text;                         // the entry as written
  std::string transport;                    // "unix", "tcp", "autolaunch", …
  std::map<std::string, std::string> keys;  // with %-escapes undone; of a key
                                            // given twice, the first value
};

// The entries of a D-Bus address list ("a;b;…"), in order; empty entries
// are skipped. A list D-Bus cannot read (an entry without a transport, a key
// without "=", a bad %-escape) gives none at all, as D-Bus then connects to
// none.
std::vector<BusAddress> parseBusAddresses(std::string_view list);

// Whether a NO_AT_BRIDGE of `value` (nullptr: unset) turns the toolkit's
// accessibility bridge off: as the bridge reads it, for a value that reads
// as the number 1 ("1", "01", "1x"; not "0", "2", "", "yes").
bool bridgeSwitchedOff(const char* value);

// The X display whose root window the bridge reads, given AT_SPI_DISPLAY and
// DISPLAY (nullptr: unset): AT_SPI_DISPLAY as it is, else DISPLAY without its
// screen number (":0.1" is read on ":0"); none without a DISPLAY to go by.
std::optional<std::string> bridgeDisplayName(const char* atSpiDisplay, const char* display);

}  // namespace ui::bus_check
