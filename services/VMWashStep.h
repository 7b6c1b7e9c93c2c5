#pragma once

// The steps of the car-wash order; the screen shows one section more than its step.
enum VMWashStep : unsigned int {
    VMWashStepServices = 0, // chooses services
    VMWashStepStores = 1,   // chooses a store
    VMWashStepPayment = 2,  // chooses a channel, and coins
    VMWashStepReady = 3,    // pays
};

constexpr int washSectionCount(VMWashStep step)
{
    return int(step) + 1;
}
