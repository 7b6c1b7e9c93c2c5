#pragma once

// Which id set a reference query reads: the business's own (nor_ tables) or the
// valuation service's (eva_ tables). Every value other than 0 reads the second set.
enum TNSourceType : unsigned int {
    TNSourceTypeNormal = 0,
    TNSourceTypeEvaluation = 1,
};
