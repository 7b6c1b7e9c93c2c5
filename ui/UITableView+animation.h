#pragma once

#include <functional>

class TableView;

// Slides the table's visible rows from position `index` on up from below, one
// after another, then calls `finishBlock` with true. The table takes no touches
// meanwhile. Nothing runs once the table is gone.
void performAnimationFromIndex(TableView *table, unsigned index, std::function<void(bool)> finishBlock);
