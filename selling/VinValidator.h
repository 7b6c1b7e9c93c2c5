#pragma once

#include <QValidator>

// The VIN field's rule: every text in capitals, and no change at the 18th character or
// beyond, so a VIN cannot be typed longer than 17. A text pasted further forward is
// taken whole; the form's validation refuses any length but 17.
class VinValidator : public QValidator
{
    Q_OBJECT
public:
    static constexpr int vinLength = 17;

    explicit VinValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

private:
    // The text last accepted: a change is placed where the proposed text first departs from it.
    mutable QString m_accepted;
};
