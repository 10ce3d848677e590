// Reading D-Bus address lists and NO_AT_BRIDGE the way D-Bus and the
// accessibility bridge read them.
#include "ui/bus_check/bus_address.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using Keys = std::map<std::string, std::string>;
using Entries = std::vector<std::pair<std::string, Keys>>;

// Flattens the parsed addresses into pairs that can be compared and listed in the rows. The order
// of entries counts, but that of the keys within one does not, since they are held in a map.
Entries read(const std::string& list) {
  Entries entries;
  for (const ui::bus_check::BusAddress& address : ui::bus_check::parseBusAddresses(list))
    entries.emplace_back(address.transport, address.keys);
  return entries;
}

// The rows cover percent escapes with hex digits in either case (%2c is a comma, %3D an equals
// sign), empty entries between semicolons, which are skipped, and malformed entries. One malformed
// entry empties the result even when a good one precedes it, as in "unix:path=/a;/run/bus".
TEST(BusAddressTest, ReadsEachEntryOfAListInOrder) {
  const struct {
    const char* list;
    Entries entries;
  } rows[] = {
      {"unix:path=/run/user/1000/bus,guid=0123",
       {{"unix", {{"path", "/run/user/1000/bus"}, {"guid", "0123"}}}}},
      {"unix:abstract=/tmp/dbus-a%2cb%3D", {{"unix", {{"abstract", "/tmp/dbus-a,b="}}}}},
      {"tcp:host=127.0.0.1,port=4000;unix:path=/a",
       {{"tcp", {{"host", "127.0.0.1"}, {"port", "4000"}}}, {"unix", {{"path", "/a"}}}}},
      {"autolaunch:", {{"autolaunch", {}}}},
      {";unix:path=/a;;", {{"unix", {{"path", "/a"}}}}},
      // Of a key given twice, libdbus takes the first value.
      {"unix:path=/first,path=/second", {{"unix", {{"path", "/first"}}}}},
      {"tcp:host=a,port=1,host=b;tcp:host=c,host=d",
       {{"tcp", {{"host", "a"}, {"port", "1"}}}, {"tcp", {{"host", "c"}}}}},
      {"", {}},
      // D-Bus reads none of a list with one entry it cannot read.
      {"unix:path=/a;/run/bus", {}},
      {"unix:path", {}},
      {"unix:=x", {}},
      {":path=/a", {}},
      {"unix:path=/a%2", {}},
      {"unix:path=/a%zz", {}},
  };
  for (const auto& row : rows) EXPECT_EQ(read(row.list), row.entries) << row.list;
}

// The text must keep the escape %2c that the parsed keys have decoded: a bare comma there would
// start a new key when the address is read again.
TEST(BusAddressTest, KeepsEachEntryAsWrittenToHandOn) {
  const auto entries =
      ui::bus_check::parseBusAddresses("unix:path=/a%2cb;tcp:host=localhost,port=1");
  ASSERT_EQ(entries.size(), 2U);
  EXPECT_EQ(entries[0].text, "unix:path=/a%2cb");
  EXPECT_EQ(entries[1].text, "tcp:host=localhost,port=1");
}

// The value is read as a leading decimal number, with blanks and zeros before it and anything
// after it ignored: " 1", "01" and "1x" all give 1. "0x1" stops at the x and gives 0, so the
// bridge stays on, as it does when the variable is unset.
TEST(BridgeSwitchTest, OnlyTheNumberOneTurnsTheBridgeOff) {
  const struct {
    const char* value;
    bool off;
  } rows[] = {{nullptr, false}, {"1", true},    {"01", true},    {" 1", true},
              {"1x", true},     {"0", false},   {"2", false},    {"-1", false},
              {"", false},      {"yes", false}, {"true", false}, {"0x1", false}};
  for (const auto& row : rows)
    EXPECT_EQ(ui::bus_check::bridgeSwitchedOff(row.value), row.off)
        << (row.value ? row.value : "(unset)");
}

// An empty DISPLAY gives no name, whereas an empty AT_SPI_DISPLAY is returned as an empty name.
// The screen is cut only from a dot after the display's colon, so "localhost:10.0" becomes
// "localhost:10" but "host.example:3" stays whole.
TEST(BridgeDisplayTest, AtSpiDisplayAsItIsElseDisplayWithoutItsScreen) {
  const struct {
    const char* atSpiDisplay;
    const char* display;
    std::optional<std::string> name;
  } rows[] = {
      {nullptr, ":0", ":0"},
      {nullptr, ":0.1", ":0"},
      {nullptr, "localhost:10.0", "localhost:10"},
      {nullptr, "host.example:3", "host.example:3"},  // dots before the colon stay
      {nullptr, "[::1]:0.2", "[::1]:0"},
      {nullptr, "", std::nullopt},
      {nullptr, nullptr, std::nullopt},
      {":7.1", ":0", ":7.1"},  // not cut
      {"", ":0", ""},          // set, even empty: Xlib then takes DISPLAY
      {":5", nullptr, ":5"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(ui::bus_check::bridgeDisplayName(row.atSpiDisplay, row.display), row.name)
        << (row.atSpiDisplay ? row.atSpiDisplay : "(unset)") << " "
        << (row.display ? row.display : "(unset)");
  }
}

}  // namespace
