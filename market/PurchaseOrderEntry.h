#pragma once

class Screen;

// The model choice that leads into a purchase-order form: brand, series and model of the
// app's own reference data, then the form the entry makes from them, pushed over the
// pickers, which stay beneath it.
namespace PurchaseOrderEntry {

enum class Form { NewCarIntention, UsedCarIntention, NewCarBrokerage };

void chooseModelThenOpen(Screen *entry, Form form);

} // namespace PurchaseOrderEntry
