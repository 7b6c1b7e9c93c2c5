#pragma once

#include <QWidget>

class ImageView;
class QLabel;

// One ordered item of a body-repair order: the part's picture, the part, the service
// type and the price, with a separator under it.
class singelPicedService : public QWidget
{
    Q_OBJECT
public:
    static constexpr int rowHeight = 60;

    explicit singelPicedService(QWidget *parent = nullptr);

    ImageView *imgView() const { return m_imgView; }
    QLabel *name() const { return m_name; }
    QLabel *type() const { return m_type; }
    QLabel *price() const { return m_price; }
    QWidget *lineView() const { return m_lineView; }
    bool showLineView() const { return m_showLineView; }
    void setShowLineView(bool show);

private:
    ImageView *m_imgView = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_type = nullptr;
    QLabel *m_price = nullptr;
    QWidget *m_lineView = nullptr;
    bool m_showLineView = true;
};
