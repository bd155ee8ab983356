#ifndef MYVICETOOLBUTTON_H
#define MYVICETOOLBUTTON_H

#include <QPoint>
#include <QTimer>
#include <QToolButton>

class ViceWidget;

// A character key of the keyboard. On a key with alternates a press held for 500 ms opens a row of them
// (ViceWidget) above or below the key; sliding sideways picks one, and the release sends it as viceKeyPressed
// instead of the key's own click.
class MyViceToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit MyViceToolButton(QWidget *parent = nullptr);
    ~MyViceToolButton() override;

    // The alternates, one per UTF-16 unit; empty: no long press.
    void setViceText(const QString &text) { m_viceText = text; }
    QString viceText() const { return m_viceText; }
    void setLongPressEnabled(bool enabled) { m_longPressEnabled = enabled; }
    bool isLongPressEnabled() const { return m_longPressEnabled; }
    // Set only while the release that chose an alternate is handled as a click.
    bool isPicked() const { return m_picked; }
    // The alternates popup, once a long press has made one.
    ViceWidget *popup() const { return m_popup; }
    const QTimer &longPressTimer() const { return m_longPressTimer; }

signals:
    void viceKeyPressed(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void onLongPress();

    QString m_viceText;
    QPoint m_pressPos;
    bool m_picked = false;
    ViceWidget *m_popup = nullptr;
    QTimer m_longPressTimer;
    bool m_longPressEnabled = true;
};

#endif // MYVICETOOLBUTTON_H
