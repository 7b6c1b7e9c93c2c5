/*
 * Registers the "judgePrice" scene of the "Main" storyboard; each request builds a new
 * judegePriceViewController.
 */
#include "market/PriceEvaluationRegistration.h"

#include "market/judegePriceViewController.h"
#include "platform/widgets/Storyboard.h"

void registerPriceEvaluation()
{
    Storyboard::registerScene(QStringLiteral("Main"), QStringLiteral("judgePrice"),
                              [] { return new judegePriceViewController; });
}
