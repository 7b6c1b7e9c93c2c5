#pragma once

#include <functional>
#include <memory>

class TNCarBrandModel;
class TNCarSeriesModel;
class TNCarModelModel;

// The answer of the brand pickers: the levels chosen, none for a level not chosen.
using TNCarBrandSelectCompleteBlock =
    std::function<void(const std::shared_ptr<TNCarBrandModel> &brand, const std::shared_ptr<TNCarSeriesModel> &series,
                       const std::shared_ptr<TNCarModelModel> &model)>;
