#pragma once

#include "services/VMSprayPartCode.h"

#include <functional>

class QWidget;

// A tap on a car-body part: its code, whether one more service of it is now asked for
// (false drops every service of it), and the control touched: the part's button on a
// body side, the area's count label on the page of other areas.
using SprayServiceSelectedBlock = std::function<void(VMSprayPartCode code, bool chosen, QWidget *sender)>;
