/*
 * Reads D-Bus address lists and the values of the bridge's environment variables, working only on
 * the text passed in. A list is split at semicolons, each entry at commas, and each value is then
 * unescaped; a failure at any of these levels travels up as false and empties the whole result.
 */
#include "ui/bus_check/bus_address.h"

#include <cstdlib>
#include <utility>

namespace ui::bus_check {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool unescape(std::string_view value, std::string& out) {
  out.clear();
  for (std::size_t at = 0; at < value.size(); ++at) {
    if (value[at] != '%') {
      out += value[at];
      continue;
    }
    // Both digits must lie inside the value: "%2f" passes and gives 2 * 16 + 15 = 47, a slash,
    // while "%2" fails.
    if (at + 2 >= value.size()) return false;
    const int high = hexDigit(value[at + 1]);
    const int low = hexDigit(value[at + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    at += 2;
  }
  return true;
}

bool parseEntry(std::string_view entry, BusAddress& address) {
  const std::size_t colon = entry.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  address.text = std::string(entry);
  address.transport = std::string(entry.substr(0, colon));
  for (std::size_t at = colon + 1; at < entry.size();) {
    std::size_t end = entry.find(',', at);
    if (end == std::string_view::npos) end = entry.size();
    const std::string_view pair = entry.substr(at, end - at);
    const std::size_t equals = pair.find('=');
    // An empty pair fails here, so "unix:path=/a,,guid=1" is refused, though a single trailing
    // comma ends the loop first and is accepted.
    if (equals == std::string_view::npos || equals == 0) return false;
    std::string value;
    // Unescaping comes after the splitting, so an escaped comma (%2c) stays part of its value.
    if (!unescape(pair.substr(equals + 1), value)) return false;
    // libdbus keeps a key's first value and passes over the others.
    address.keys.emplace(std::string(pair.substr(0, equals)), std::move(value));
    at = end + 1;
  }
  return true;
}

}  // namespace

std::vector<BusAddress> parseBusAddresses(std::string_view list) {
  std::vector<BusAddress> entries;
  for (std::size_t at = 0; at <= list.size();) {
    std::size_t end = list.find(';', at);
    if (end == std::string_view::npos) end = list.size();
    if (end > at) {
      BusAddress address;
      if (!parseEntry(list.substr(at, end - at), address)) return {};
      entries.push_back(std::move(address));
    }
    at = end + 1;
  }
  return entries;
}

bool bridgeSwitchedOff(const char* value) {
  return value != nullptr && std::strtol(value, nullptr, 10) == 1;
}

std::optional<std::string> bridgeDisplayName(const char* atSpiDisplay, const char* display) {
  // A variable that is set but empty counts too, and gives an empty name rather than none.
  if (atSpiDisplay != nullptr) return atSpiDisplay;
  if (display == nullptr || *display == '\0') return std::nullopt;
  std::string name = display;
  const std::size_t colon = name.rfind(':');
  const std::size_t dot = name.rfind('.');
  // Only a dot after the last colon starts a screen number: "my.host:0.1" becomes "my.host:0",
  // while "my.host:0" stays whole.
  if (colon != std::string::npos && dot != std::string::npos && dot > colon) name.erase(dot);
  return name;
}

}  // namespace ui::bus_check
