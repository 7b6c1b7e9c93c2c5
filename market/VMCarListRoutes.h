#pragma once

#include <QString>

#include <functional>
#include <memory>

class Screen;
class VMCarListCell;

// The screens the car list opens that other parts of the market provide: the car
// detail, the intention-order entry and the used-car order form. Each screen's code
// registers its factory when the app starts; an entry whose screen is not registered
// opens nothing.
namespace VMCarListRoutes {

// The car detail of `carId`. In purpose mode it also gets a copy of the row, which it
// takes over, and the display type 1 (offer the car for a used-car order).
using CarDetailFactory =
    std::function<Screen *(const QString &carId, std::unique_ptr<VMCarListCell> carListCell, int displayDetailType)>;
// The entry of the user's own intention order (the dreamed-model button outside purpose mode).
using WantedCarTypeFactory = std::function<Screen *()>;
// The used-car order form for an intention row, which it takes over, with the business's
// brand, series and model ids.
using UsedCarOrderFactory =
    std::function<Screen *(std::unique_ptr<VMCarListCell> intentCarCell, const QString &norBrandId,
                           const QString &norSeriesId, const QString &norModelId, bool isPersonalOrder)>;

void setCarDetailFactory(CarDetailFactory factory);
CarDetailFactory carDetailFactory();
void setWantedCarTypeFactory(WantedCarTypeFactory factory);
WantedCarTypeFactory wantedCarTypeFactory();
void setUsedCarOrderFactory(UsedCarOrderFactory factory);
UsedCarOrderFactory usedCarOrderFactory();

} // namespace VMCarListRoutes
