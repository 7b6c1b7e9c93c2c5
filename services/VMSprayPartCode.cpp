/*
 * Maps part codes to and from the text their pages report, both through sprayPartTable.
 */
#include "services/VMSprayPartCode.h"

#include "services/sprayPartTable.h"

QString sprayPartCodeText(VMSprayPartCode code)
{
    return sprayPartTable::part(code).codeText;
}

std::optional<VMSprayPartCode> sprayPartCodeFromText(const QString &text)
{
    // A linear search in which the first part with matching text wins; unknown text gives none.
    for (const VMSprayPart &part : sprayPartTable::parts()) {
        if (part.codeText == text)
            return part.code;
    }
    return std::nullopt;
}
