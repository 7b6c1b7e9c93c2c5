/*
 * Gives the kind name that maps these rows to the spending-record cell.
 */
#include "usercentre/VMVirtualCoinConsumeRow.h"

using namespace Qt::StringLiterals;

QString VMVirtualCoinConsumeRow::kind()
{
    return u"VMVirtualCoinComsumeptionRecordCell"_s;
}
