#ifndef LOGINWINDOW_H
#define LOGINWINDOW_H

#include <QWidget>

namespace Ui {
class LoginWindow;
}

// The log-in window, shown over the main window: a password row at level 0, "Admin login" with Logout at
// levels 1 and 2, and the current level. Log-ins and log-outs are written to the operation log when logging is
// wanted. Emits userLevelChanged after every Confirm (successful or not) and every log-out.
class LoginWindow : public QWidget
{
    Q_OBJECT

public:
    explicit LoginWindow(QWidget *parent = nullptr);
    ~LoginWindow() override;

    // Brings the rows and the level label in line with currentUserLevel.
    void refreshView();

signals:
    void userLevelChanged();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_passwdConfirmBtn_clicked();
    void on_logoutBtn_clicked();
    void on_okToolBtn_clicked();

private:
    Ui::LoginWindow *ui;
};

#endif // LOGINWINDOW_H
