#pragma once

#include <functional>
#include <memory>

class TNProvinceModel;
class TNCityModel;
class TNDistrictModel;

// The answer of the region pickers: the levels chosen, none for a level not chosen.
using TNCitySelectCompleteBlock =
    std::function<void(const std::shared_ptr<TNProvinceModel> &province, const std::shared_ptr<TNCityModel> &city,
                       const std::shared_ptr<TNDistrictModel> &district)>;
