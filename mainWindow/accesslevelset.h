#ifndef ACCESSLEVELSET_H
#define ACCESSLEVELSET_H

#include <QWidget>

namespace Ui {
class AccessLevelSet;
}

class QSpinBox;

// The Password page of the settings menu. At level 2 it changes the two level passwords, the level each guarded
// page requires (in force as soon as a box changes) and the main window's ink-bar and remaining-times flags; at
// levels 0 and 1 it shows only the two password fields, disabled. The view is fixed when the page is built.
// Typed passwords are kept and stored only as salted hashes. Deletes itself on close.
class AccessLevelSet : public QWidget
{
    Q_OBJECT

public:
    explicit AccessLevelSet(QWidget *parent = nullptr);
    ~AccessLevelSet() override;

    // Takes the shown required levels and any typed password, then writes "AccessLevel" and "LevelPasswd".
    void saveSettings();
    void initWidgets();
    void applyUserLevel();

private slots:
    void on_manageJobSpin_valueChanged(int value);
    void on_PrintModeSpin_valueChanged(int value);
    void on_EditSpin_valueChanged(int value);
    void on_counterSetSpin_valueChanged(int value);
    void on_configSpin_valueChanged(int value);
    void on_dateTimeSpin_valueChanged(int value);
    void on_SetLanguageSpin_valueChanged(int value);
    void on_networkSpinBox_valueChanged(int value);
    void on_showInkLevelCheckBox_stateChanged(int state);
    void on_showRemainingTimesCheckBox_stateChanged(int state);

private:
    // Each spin box with the required level it sets.
    QList<QPair<QSpinBox *, int *>> levelBoxes() const;

    Ui::AccessLevelSet *ui;
};

#endif // ACCESSLEVELSET_H
