#pragma once

// The kind of a car; in car-list requests and filter rules VMCarTypeAll asks for both.
enum VMCarType : int {
    VMCarTypeNew = 0,
    VMCarTypeUsed = 1,
    VMCarTypeAll = 2,
};
