/*
 * Uppercases the VIN field's text and accepts it unless its first difference from the last
 * accepted text lies at index 17 or beyond.
 */
#include "selling/VinValidator.h"

VinValidator::VinValidator(QObject *parent)
    : QValidator(parent)
{
}

QValidator::State VinValidator::validate(QString &input, int &pos) const
{
    input = input.toUpper();
    pos = qMin(pos, int(input.size()));
    if (input == m_accepted)
        return Acceptable;
    qsizetype changeAt = 0;
    while (changeAt < input.size() && changeAt < m_accepted.size() && input.at(changeAt) == m_accepted.at(changeAt))
        ++changeAt;
    // For example, typing an 18th character after 17 accepted ones gives changeAt 17, which is
    // Invalid.
    if (changeAt >= vinLength)
        return Invalid;
    m_accepted = input;
    return Acceptable;
}
