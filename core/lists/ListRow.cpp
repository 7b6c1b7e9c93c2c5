/*
 * Defines the row's virtual destructor here, out of the header.
 */
#include "core/lists/ListRow.h"

ListRow::~ListRow() = default;
