/*
 * Turns a brand, series and model picked from the reference data into a purchase-order screen,
 * pushed from the entry screen. The form kind picks the screen. The used-car form also gets an
 * intention cell naming the choice. The new-car forms get the names as well as the codes.
 */
#include "market/PurchaseOrderEntry.h"

#include "core/refdata/Pickers.h"
#include "core/refdata/TNCarBrandModel.h"
#include "core/refdata/TNCarModelModel.h"
#include "core/refdata/TNCarSeriesModel.h"
#include "market/VMCarListCell.h"
#include "market/createNewCarOrderViewController.h"
#include "market/createUsedCarOrderViewController.h"

#include <memory>

namespace PurchaseOrderEntry {

namespace {

Screen *makeForm(Form form, const Pickers::BrandChoice &choice)
{
    if (form == Form::UsedCarIntention) {
        // The intention cell is owned here and destroyed when makeForm returns.
        const std::unique_ptr<VMCarListCell> intention(
            VMCarListCell::cellWithBrandName(choice.brand->name, choice.series->name, choice.model->name));
        auto *used = new createUsedCarOrderViewController;
        used->setIntentCarCell(intention.get());
        used->setNorBrandId(choice.brand->code);
        used->setNorSeriesId(choice.series->code);
        used->setNorModelId(choice.model->code);
        used->setIsPersonalOrder(true);
        return used;
    }
    auto *newCar = new createNewCarOrderViewController;
    // Of the new-car forms, only the intention form is a personal order; the brokerage form is
    // not. The used-car form is always personal.
    newCar->setIsPersonalOrder(form == Form::NewCarIntention);
    newCar->setNorBrandId(choice.brand->code);
    newCar->setNorSeriesId(choice.series->code);
    newCar->setNorModelId(choice.model->code);
    newCar->setNorBrandName(choice.brand->name);
    newCar->setNorSeriesName(choice.series->name);
    newCar->setNorModelName(choice.model->name);
    return newCar;
}

} // namespace

void chooseModelThenOpen(Screen *entry, Form form)
{
    Pickers::BrandOptions options;
    options.popBack = false;
    Pickers::pickBrand(entry, options, [entry, form](const Pickers::BrandChoice &choice) {
        // A choice that lacks any of the three levels opens no form.
        if (!choice.brand || !choice.series || !choice.model)
            return;
        entry->pushOrDiscard(makeForm(form, choice));
    });
}

} // namespace PurchaseOrderEntry
