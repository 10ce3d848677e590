#pragma once

#include <functional>
#include <string>

namespace system_tests {

// Runs `check` in a child process as an unprivileged user (uid and gid
// 65534, no supplementary groups) when this process is root, and as this
// user otherwise, so that permissions count as they do for an examiner.
// Returns what `check` returned, or what kept the child from running it.
std::string asUnprivilegedUser(const std::function<std::string()>& check);

}  // namespace system_tests
