/*
 * Returns the fixed storyboard identifier of the virtual-coin scene.
 */
#include "usercentre/UsercentreScenes.h"

using namespace Qt::StringLiterals;

namespace UsercentreScenes {

QString virtualCoin()
{
    return u"virtualCoinVc"_s;
}

} // namespace UsercentreScenes
