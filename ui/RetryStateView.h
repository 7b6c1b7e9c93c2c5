#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// What a screen shows where its content would be while it has none: a message, and after
// a failure the button "点击重试". Made on the widget it covers (a table's viewport, say),
// it fills that widget and stays above what the widget holds. Hidden until told to show.
class RetryStateView : public QWidget
{
    Q_OBJECT
public:
    explicit RetryStateView(QWidget *covered);

    QLabel *messageLabel() const { return m_messageLabel; }
    QPushButton *retryButton() const { return m_retryButton; }

    // Shows `text`, with the retry button when `retry` is true.
    void showMessage(const QString &text, bool retry);

signals:
    void retryRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *m_messageLabel = nullptr;
    QPushButton *m_retryButton = nullptr;
};
