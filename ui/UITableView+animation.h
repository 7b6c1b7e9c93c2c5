#pragma once

#include <functional>

class TableView;

// Unhides the table's visible rows from position `index` on and slides them up from
// below, one after another, then calls `finishBlock` with true, even when the table
// has gone meanwhile. The table takes no touches until then.
void performAnimationFromIndex(TableView *table, unsigned index, std::function<void(bool)> finishBlock);
