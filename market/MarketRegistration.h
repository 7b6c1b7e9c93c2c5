#pragma once

// Wires the car market into the app: the scene "carListVc", the home screen's car
// detail and the order lists' car detail, the reformers and cells of the car, order and
// quote rows, and the market's entry points as their screens exist.
void registerMarket();
