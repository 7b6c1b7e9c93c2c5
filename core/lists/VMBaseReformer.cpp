#include "core/lists/VMBaseReformer.h"

// The virtual destructor lets a base pointer delete any derived reformer.
VMBaseReformer::~VMBaseReformer() = default;
