#pragma once

// The car list's sort orders, sent as `condition`.
enum VMCarListSortCondition : int {
    VMCarListSortConditionDefault = -1,
    VMCarListSortConditionLowestPrice = 0,
    VMCarListSortConditionHighestPrice = 1,
    VMCarListSortConditionYoungestCar = 2,
    VMCarListSortConditionLowestMileage = 3,
};
