#pragma once

#include <QString>

// The user centre's scenes of the storyboard "Main".
namespace UsercentreScenes {

// The virtual-coin page, opened from the profile's bar.
QString virtualCoin();

} // namespace UsercentreScenes
