#pragma once

#include <optional>
#include <string>
#include <vector>

namespace sys {

// Where a program named `name` is found through a search path, the way
// execvp and the shell find it: each entry in turn, an empty entry meaning
// the current directory, the first executable regular file winning. A name
// with a slash is used as given. `searchPath` is PATH's value, or nullopt
// when PATH is unset (the system's default path is searched then).
// Returns "" when nothing is found.
std::string findInPath(const std::string& name, const std::optional<std::string>& searchPath);

// Starts `program` (looked up through PATH) with `args` as its arguments,
// each handed over as one argument, with the user's environment (see
// userEnvironment) and no shell in between; does not wait for it. The program is started from a
// short-lived intermediate process that is reaped before this returns, so it
// never becomes our child and leaves no defunct process behind. Descriptors
// other than 0, 1 and 2 are not passed on.
// Returns whether the program's process was created; whether it then runs
// or fails is not known here.
bool startDetached(const std::string& program, const std::vector<std::string>& args);

}  // namespace sys
