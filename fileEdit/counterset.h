#ifndef COUNTERSET_H
#define COUNTERSET_H

#include <QWidget>

namespace Ui {
class CounterSet;
}

class Counter;

// The counter page: the counters of the counter list (at most ten, "Counter<ID>") with the values of the chosen
// one, and the system counter with its reset. Every edit goes into the shown Counter at once; there is no cancel.
// OK writes the run's counters into the current label's counter file (keepCountersWithLabel; a failed write is
// shown; without a current label, a change made on the page is said to be kept only once a label is), emits
// needSceneToBytes when the current value was set since the page opened (opening on a counter whose
// current value is not 0 counts), then closes the page, which deletes itself.
class CounterSet : public QWidget
{
    Q_OBJECT

public:
    explicit CounterSet(QWidget *parent);
    ~CounterSet() override;

signals:
    void needSceneToBytes();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_CounterComboBox_activated(int index);
    void on_startValueSpinBox_valueChanged(int value);
    void on_endValueSpinBox_valueChanged(int value);
    void on_stepValueSpinBox_valueChanged(int value);
    void on_repeatValueSpinBox_valueChanged(int value);
    void on_curValueSpinBox_valueChanged(int value);
    void on_repeatedValueSpinBox_valueChanged(int value);
    void on_alarmCheckBox_stateChanged(int state);
    void on_toolButton_clicked();
    void on_okToolBtn_clicked();

private:
    // Shows the shown counter in the boxes; a value the box cannot show is written back as shown.
    void refreshCounterValues();
    void refreshSystemCounter();
    // Writes a field of the shown counter; a change the operator makes settles the counter, one the page makes
    // while showing it does not.
    void setField(int Counter::*field, int value);
    // Enables centerWidget when the user's level reaches the "CounterSet" level, else disables it with a message.
    void checkAccessLevel();

    Ui::CounterSet *ui;
    Counter *m_counter = nullptr;
    bool m_changed = false;
    // The operator changed a value or reset the system counter.
    bool m_edited = false;
    bool m_showing = false;
};

#endif // COUNTERSET_H
