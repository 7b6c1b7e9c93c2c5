#pragma once

#include "platform/widgets/Screen.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QLabel;

enum class AlertControllerStyle { Alert, ActionSheet };
enum class AlertActionStyle { Default, Cancel, Destructive };

struct AlertAction
{
    QString title;
    AlertActionStyle style = AlertActionStyle::Default;
    std::function<void()> handler;
};

// An alert or action sheet presented over the window. Every button closes it,
// then runs its handler.
class AlertController : public Screen
{
    Q_OBJECT
public:
    AlertController(const QString &title, const QString &message, AlertControllerStyle style,
                    QWidget *parent = nullptr);

    static AlertController *alertControllerWithTitle(const QString &title, const QString &message,
                                                     AlertControllerStyle style = AlertControllerStyle::Alert);

    void addAction(const AlertAction &action);
    void addTextFieldWithConfigurationHandler(const std::function<void(QLineEdit *)> &configure = {});

    QString message() const { return m_message; }
    AlertControllerStyle preferredStyle() const { return m_style; }
    QList<AlertAction> actions() const { return m_actions; }
    QList<QLineEdit *> textFields() const { return m_textFields; }
    // As shown, top to bottom: an action sheet puts its cancel button last.
    QList<QPushButton *> buttons() const { return m_buttons; }
    // Presses the button titled `title`, as a tap would; false when there is none.
    bool tapButton(const QString &title);

protected:
    void viewDidLoad() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placePanel();
    QString m_message;
    AlertControllerStyle m_style;
    QList<AlertAction> m_actions;
    QList<QLineEdit *> m_textFields;
    QList<QPushButton *> m_buttons; // as shown, top to bottom
    QPushButton *m_cancelButton = nullptr;
    QWidget *m_panel = nullptr;
    QVBoxLayout *m_fieldsLayout = nullptr;
    QVBoxLayout *m_buttonsLayout = nullptr;
};
