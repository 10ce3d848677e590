/*
 * Keeps this process's own environment settings from reaching the programs it starts. A variable's
 * earlier value is saved before it is overwritten, and the environment is later rebuilt with the
 * saved values put back. Both steps share one list without a lock.
 */
#include "system/user_environment.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

extern char** environ;

namespace sys {

namespace {

// The user's value of each variable the program set, in the order set.
std::vector<std::pair<std::string, std::optional<std::string>>>& usersOwn() {
  static std::vector<std::pair<std::string, std::optional<std::string>>> values;
  return values;
}

}  // namespace

bool setForThisProgram(const char* name, const char* value) {
  auto& own = usersOwn();
  bool known = false;
  for (const auto& entry : own) known = known || entry.first == name;
  // Only the first call for a name records: on a second, getenv would return the program's value
  // and the user's would be lost.
  if (!known) {
    const char* was = std::getenv(name);
    own.emplace_back(name, was != nullptr ? std::optional<std::string>(was) : std::nullopt);
  }
  return setenv(name, value, 1) == 0;
}

std::vector<std::string> userEnvironment() {
  const auto& own = usersOwn();
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const char* equals = std::strchr(*entry, '=');
    const std::string name(*entry, equals != nullptr ? equals - *entry : std::strlen(*entry));
    bool program = false;
    for (const auto& set : own) program = program || set.first == name;
    // Variables the program set are skipped here and added back below, so the program's value
    // never appears beside the user's.
    if (!program) entries.emplace_back(*entry);
  }
  for (const auto& [name, value] : own) {
    if (value) entries.push_back(name + "=" + *value);
  }
  return entries;
}

}  // namespace sys
