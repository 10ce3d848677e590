/*
 * Tests paths with access(); any error, not only absence, gives false.
 */
#include "system/existence.h"

#include <unistd.h>

namespace sys {

bool exists(const char* path) {
  return access(path, F_OK) == 0;
}

}  // namespace sys
