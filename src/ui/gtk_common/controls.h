#pragma once

#include <memory>

#include "ui/backend.h"

namespace ui::gtk_common {

// The peers of labels, buttons and progress bars, on the port's forms.
std::unique_ptr<LabelPeer> makeLabelPeer(Label& label);
std::unique_ptr<ButtonPeer> makeButtonPeer(Button& button);
std::unique_ptr<ProgressBarPeer> makeProgressBarPeer(ProgressBar& bar);

}  // namespace ui::gtk_common
