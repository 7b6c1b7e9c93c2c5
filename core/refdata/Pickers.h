#pragma once

#include "core/refdata/TNColorSelectType.h"
#include "core/refdata/TNSelectLever.h"
#include "core/refdata/TNSourceType.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

class Screen;
class TNCarBrandModel;
class TNCarColorModel;
class TNCarModelModel;
class TNCarSeriesModel;
class TNCityModel;
class TNDistrictModel;
class TNProvinceModel;

// The reference pickers as calls: each pushes its picker over `caller`, and on the
// user's answer cuts the stack back to `caller` and hands it the answer. An answer that
// comes after `caller` has gone runs nothing. Without a stack nothing opens.
//
//     Pickers::pickBrand(this, {}, [this](const Pickers::BrandChoice &choice) { ... });
namespace Pickers {

// Pays ahead, off the screen, for what a picker's first open costs beyond its later ones, so
// that the first tap on 品牌 or 城市 opens its picker within a frame. Several frames at once.
void prepareAhead();
// The same as idle work, in pieces of about a frame.
void prepareAheadWhenIdle();

struct BrandOptions
{
    TNSourceType sourceType = TNSourceTypeNormal;
    TNSelectLever selectLever = TNSelectLeverLast;
    bool allowUnlimited = false;
    // False leaves the pickers on the stack, for an answer that pushes the next screen over them.
    bool popBack = true;
};

// The levels chosen; none for a level not chosen (or for "不限").
struct BrandChoice
{
    std::shared_ptr<TNCarBrandModel> brand;
    std::shared_ptr<TNCarSeriesModel> series;
    std::shared_ptr<TNCarModelModel> model;
};

struct RegionOptions
{
    TNSourceType sourceType = TNSourceTypeNormal;
    TNSelectLever selectLever = TNSelectLeverLast;
    bool allowUnlimited = false;
};

struct RegionChoice
{
    std::shared_ptr<TNProvinceModel> province;
    std::shared_ptr<TNCityModel> city;
    std::shared_ptr<TNDistrictModel> district;
};

struct ColourOptions
{
    TNColorSelectType selectType = TNColorSelectTypeBody;
    bool allowUnlimited = false;
    // The colours to offer (a model's, from the server) in place of the colour database's.
    std::optional<QList<std::shared_ptr<TNCarColorModel>>> colours;
};

void pickBrand(Screen *caller, const BrandOptions &options, std::function<void(const BrandChoice &choice)> answer);
void pickRegion(Screen *caller, const RegionOptions &options, std::function<void(const RegionChoice &choice)> answer);
// The colour answered is none for "不限" or a colour without id.
void pickColour(Screen *caller, const ColourOptions &options,
                std::function<void(const std::shared_ptr<TNCarColorModel> &colour)> answer);

} // namespace Pickers
