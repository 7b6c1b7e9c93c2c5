#pragma once

#include <QLabel>

// A one-line label that cuts a text too long for it at the end, with "…", the way a phone's
// label does; a plain label would cut a right-aligned text at its start instead. The whole
// text stays its text(); a word-wrapping label wraps as ever.
class TruncatingLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TruncatingLabel(QWidget *parent = nullptr);

    // What the label shows.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
