#include "icon/icon.h"

#include <cstddef>
#include <cstdint>

namespace chronetta {

// Defined in the source that make_icon generates at build time.
extern const std::uint32_t kWindowIcon[];
extern const std::size_t kWindowIconLength;

std::span<const std::uint32_t> windowIconProperty() {
  return {kWindowIcon, kWindowIconLength};
}

}  // namespace chronetta
