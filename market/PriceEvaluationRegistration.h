#pragma once

// The quick price evaluation: the storyboard scene "judgePrice", which the home
// screen's evaluation advertisement opens.
void registerPriceEvaluation();
