#pragma once

// Which colour list the colour picker shows; every value other than 1 means body colours.
enum TNColorSelectType : unsigned int {
    TNColorSelectTypeBody = 0,
    TNColorSelectTypeInterior = 1,
};
