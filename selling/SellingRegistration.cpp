#include "selling/SellingRegistration.h"

#include "core/app/HomeEntries.h"
#include "platform/widgets/Storyboard.h"
#include "selling/VMSaleCarViewController.h"
#include "selling/publishUsedCarOrderViewController.h"

using namespace Qt::StringLiterals;

void registerSelling()
{
    HomeEntries::sellCar().set([](const NoArguments &) { return new VMSaleCarViewController; });

    Storyboard::registerScene(u"Main"_s, VMSaleCarViewController::publishUsedCarOrderScene, [] {
        auto *form = new publishUsedCarOrderViewController;
        form->setTitle(u"发布二手车信息"_s);
        return form;
    });
}
