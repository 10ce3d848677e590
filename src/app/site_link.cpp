#include "app/site_link.h"

namespace app {

void openSite() {}

}  // namespace app
