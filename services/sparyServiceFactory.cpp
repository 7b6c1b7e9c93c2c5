/*
 * Makes each car-body page through one template, so all six are built the same way: created with
 * no parent and given the tap callback before they are returned. They come back unparented, so the
 * caller must place them in a parent.
 */
#include "services/sparyServiceFactory.h"

#include "services/carBackSideView.h"
#include "services/carFrontSideView.h"
#include "services/carLeftSideView.h"
#include "services/carRightSideView.h"
#include "services/carTopSideView.h"
#include "services/otherSparyAreaView.h"

namespace {

template <typename Page>
Page *pageWithBlock(const SprayServiceSelectedBlock &block)
{
    // No parent here; the picker row reparents each page into its scroll content.
    auto *page = new Page;
    page->setServiceSelected(block);
    return page;
}

} // namespace

carLeftSideView *sparyServiceFactory::carLeftSideViewWithBlock(const SprayServiceSelectedBlock &block)
{
    // Each maker below differs only in the page type it instantiates.
    return pageWithBlock<carLeftSideView>(block);
}

carRightSideView *sparyServiceFactory::carRightSideViewWithBlock(const SprayServiceSelectedBlock &block)
{
    return pageWithBlock<carRightSideView>(block);
}

carFrontSideView *sparyServiceFactory::carFrontSideViewWithBlock(const SprayServiceSelectedBlock &block)
{
    return pageWithBlock<carFrontSideView>(block);
}

carBackSideView *sparyServiceFactory::carBackSideViewWithBlock(const SprayServiceSelectedBlock &block)
{
    return pageWithBlock<carBackSideView>(block);
}

carTopSideView *sparyServiceFactory::carTopSideViewWithBlock(const SprayServiceSelectedBlock &block)
{
    return pageWithBlock<carTopSideView>(block);
}

otherSparyAreaView *sparyServiceFactory::otherSparyAreaViewWithBlock(const SprayServiceSelectedBlock &block)
{
    return pageWithBlock<otherSparyAreaView>(block);
}
