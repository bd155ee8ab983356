#ifndef COUNTERSET_H
#define COUNTERSET_H

#include <QWidget>

class Counter;
class QComboBox;
class QLabel;
class QSpinBox;

// The counter page: the counters of the counter list in a combo box ("Counter%1", or "No Counter" with the
// inputs disabled), the chosen counter's values, and the system counter with its reset. OK writes the values
// back and emits needSceneToBytes when a current value was edited. Closing only hides the page.
class CounterSet : public QWidget
{
    Q_OBJECT

public:
    explicit CounterSet(QWidget *parent);

    // Enables the inputs when the user's level reaches the "CounterSet" level, else disables them with a message.
    void checkAccessLevel();

signals:
    void needSceneToBytes();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Counter *shownCounter() const;
    void showCounter(int index);
    void keepEdits();
    void onOk();

    QComboBox *m_counterBox;
    QSpinBox *m_current;
    QSpinBox *m_step;
    QSpinBox *m_start;
    QSpinBox *m_end;
    QSpinBox *m_repeat;
    QLabel *m_systemValue;
    QWidget *m_inputs;
    QWidget *m_guarded;
    int m_shownIndex = -1;
    bool m_currentEdited = false;
};

#endif // COUNTERSET_H
