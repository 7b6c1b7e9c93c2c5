#pragma once

#include <QJsonObject>
#include <QWidget>

#include <functional>

class QPushButton;

// The store filter: one area and one order to choose, then cancel or confirm. The
// choice is handed over as the buttons' titles under "地区条件" and "排序条件", empty
// for a group nobody touched.
class VMFilterStoreView : public QWidget
{
    Q_OBJECT
public:
    using CancelBlock = std::function<void()>;
    using ConfirmBlock = std::function<void(const QJsonObject &choice)>;

    VMFilterStoreView(CancelBlock cancelBlock, ConfirmBlock confirmBlock, QWidget *parent = nullptr);

    QPushButton *allLocationButton() const { return m_allLocationButton; }
    QPushButton *cityButton() const { return m_cityButton; }
    QPushButton *townButton() const { return m_townButton; }
    QPushButton *allConditionButton() const { return m_allConditionButton; }
    QPushButton *reputaionButton() const { return m_reputaionButton; }
    QPushButton *distanceButton() const { return m_distanceButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *confirmButton() const { return m_confirmButton; }

    QJsonObject paraDic() const { return m_paraDic; }

    // A tap on a button of the area group (or of the sort group): that button turns the
    // theme colour, the others of its group black, and its title becomes the choice.
    void didChooseLocationCondition(QPushButton *button);
    void didChangeSortCondition(QPushButton *button);
    void cancelAction();
    void confirmAction();

private:
    void awakeFromNib();
    QPushButton *makeChoiceButton(const QString &title, int x, int y);
    void choose(QPushButton *button, const QList<QPushButton *> &group, const QString &key);

    QPushButton *m_allLocationButton = nullptr;
    QPushButton *m_cityButton = nullptr;
    QPushButton *m_townButton = nullptr;
    QPushButton *m_allConditionButton = nullptr;
    QPushButton *m_reputaionButton = nullptr;
    QPushButton *m_distanceButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_confirmButton = nullptr;
    CancelBlock m_cancelBlock;
    ConfirmBlock m_confirmBlock;
    QJsonObject m_paraDic;
};
