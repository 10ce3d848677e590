#include "icon/icon.h"

#include <cstddef>

namespace chronetta {

// Defined in the source that make_icon generates at build time.
extern const unsigned char kIconIco[];
extern const std::size_t kIconIcoSize;

std::span<const unsigned char> windowIconIco() {
  return {kIconIco, kIconIcoSize};
}

}  // namespace chronetta
