#pragma once

namespace sys {

// Whether a path exists: access(F_OK). Any kind of entry counts; a symlink
// counts when its target exists. The entry's own permissions do not matter
// and it is never opened, but every directory on the way must be searchable.
bool exists(const char* path);

}  // namespace sys
