#pragma once

// How deep a brand or region choice goes before the picker answers.
enum TNSelectLever : unsigned int {
    TNSelectLeverLast = 0,   // brand down to the model, region down to the district
    TNSelectLeverSecond = 1, // brand to the series, region to the city
    TNSelectLeverFirst = 2,  // the brand alone
};
