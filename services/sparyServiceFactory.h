/*
 * Declares a static-only maker of the six part-picker pages; the page classes are only
 * forward-declared because callers get plain pointers back.
 */
#pragma once

#include "services/SprayServiceSelectedBlock.h"

class carBackSideView;
class carFrontSideView;
class carLeftSideView;
class carRightSideView;
class carTopSideView;
class otherSparyAreaView;

// Makes the six pages of the car-body part picker, each with its tap callback set.
class sparyServiceFactory
{
public:
    // Deleted so the class serves only as a home for the static makers.
    sparyServiceFactory() = delete;

    // Each maker returns a new, unparented page already holding the given block.
    static carLeftSideView *carLeftSideViewWithBlock(const SprayServiceSelectedBlock &block);
    static carRightSideView *carRightSideViewWithBlock(const SprayServiceSelectedBlock &block);
    static carFrontSideView *carFrontSideViewWithBlock(const SprayServiceSelectedBlock &block);
    static carBackSideView *carBackSideViewWithBlock(const SprayServiceSelectedBlock &block);
    static carTopSideView *carTopSideViewWithBlock(const SprayServiceSelectedBlock &block);
    static otherSparyAreaView *otherSparyAreaViewWithBlock(const SprayServiceSelectedBlock &block);
};
