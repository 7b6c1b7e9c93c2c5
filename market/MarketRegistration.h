#pragma once

// Wires the car market into the app: the scene "carListVc", the home screen's car
// detail, the reformer of the car list, and the market's entry points as their screens
// exist.
void registerMarket();
