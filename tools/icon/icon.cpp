#include "icon/icon.h"

#include <cstddef>

namespace chronetta {

// Defined in the source that make_icon generates at build time.
extern const unsigned long kWindowIcon[];
extern const std::size_t kWindowIconLength;

std::span<const unsigned long> windowIconProperty() {
  return {kWindowIcon, kWindowIconLength};
}

}  // namespace chronetta
