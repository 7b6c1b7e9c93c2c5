#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QTimer;

// A progress overlay over a view: a spinner while something runs, or a short
// text that hides itself after a delay. It fills the view it is added to, with a
// dark rounded box in the middle.
class ProgressOverlay : public QWidget
{
    Q_OBJECT
public:
    enum class Mode { Spinner, Text };

    // A hidden overlay added to `view`, filling it.
    explicit ProgressOverlay(QWidget *view);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    QString labelText() const;
    void setLabelText(const QString &text);
    int margin() const { return m_margin; }
    void setMargin(int margin);
    // Where the box lies, from the middle of the view.
    QPoint offset() const { return m_offset; }
    void setOffset(const QPoint &offset);
    // Delete the overlay once it has hidden.
    bool removeFromSuperViewOnHide() const { return m_removeOnHide; }
    void setRemoveFromSuperViewOnHide(bool remove) { m_removeOnHide = remove; }

    void showAnimated(bool animated);
    void hideAnimated(bool animated);
    void hideAnimated(bool animated, int delayMilliseconds);
    // The pending delayed hide in milliseconds, or -1.
    int hideDelay() const;
    bool isShown() const { return m_shown; }

    // The box drawn in the middle.
    QRect bezelRect() const;

    // A spinner over `view`, shown at once; it takes the touches meant for the view.
    static ProgressOverlay *showSpinnerAddedTo(QWidget *view, bool animated);
    // Hides and removes the newest spinner over `view`; false when there is none.
    static bool hideSpinnerForView(QWidget *view, bool animated);
    // The overlays added to `view` that are showing, oldest first.
    static QList<ProgressOverlay *> overlaysIn(QWidget *view);
    // The texts those overlays show, oldest first.
    static QStringList shownTexts(QWidget *view);

signals:
    void hidden();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutBezel();
    void fade(double from, double to, bool animated, std::function<void()> done);
    void finishHiding();

    Mode m_mode = Mode::Spinner;
    int m_margin = 20;
    QPoint m_offset;
    bool m_removeOnHide = false;
    bool m_shown = false;
    bool m_hideAnimated = true;
    int m_angle = 0;
    QLabel *m_label = nullptr;
    QTimer *m_hideTimer = nullptr;
    QTimer *m_spinTimer = nullptr;
    QPointer<QWidget> m_view;
};
