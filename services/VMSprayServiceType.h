#pragma once

// How a body repair is paid: by the customer, or as an insurance claim.
enum VMSprayServiceType : int {
    VMSprayServiceTypeSelfPaid = 0,
    VMSprayServiceTypeInsurance = 1,
};
