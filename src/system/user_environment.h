#pragma once

#include <string>
#include <vector>

namespace sys {

// Sets the environment variable `name` to `value` for this process and the
// libraries in it, remembering what the user had (a value, or none): the
// programs started from here get the user's own back (userEnvironment).
// To be called before any thread that reads the environment runs. Returns
// whether it was set.
bool setForThisProgram(const char* name, const char* value);

// This process's environment, "NAME=value" each, where every variable set
// through setForThisProgram has the user's own value again, or is absent if
// the user had none.
std::vector<std::string> userEnvironment();

}  // namespace sys
