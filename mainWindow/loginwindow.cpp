/*
 * Shows either the password entry or the log-out controls, depending on currentUserLevel, and
 * names the current level. Confirming tries the typed text with checkPassword(). It then logs the
 * new level when needLog is set, emits userLevelChanged() and refreshes the view. The OK button
 * only closes the window.
 */
#include "loginwindow.h"
#include "ui_loginwindow.h"

#include "accesslevel.h"
#include "mylog.h"
#include "styledbackground.h"

LoginWindow::LoginWindow(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::LoginWindow)
{
    ui->setupUi(this);
    // A new window is opened for every press of the log-in button; it goes away when closed.
    setAttribute(Qt::WA_DeleteOnClose);
    refreshView();
    if (parent)
        resize(parent->size());
    setFocusPolicy(Qt::ClickFocus);
}

LoginWindow::~LoginWindow()
{
    delete ui;
}

void LoginWindow::refreshView()
{
    // Any level of 0 or below shows the entry controls; above that, the log-out controls.
    const bool loggedOut = currentUserLevel <= 0;
    ui->passwdLabel->setVisible(loggedOut);
    ui->passwdLineEdit->setVisible(loggedOut);
    ui->passwdConfirmBtn->setVisible(loggedOut);
    ui->loginLabel->setVisible(!loggedOut);
    ui->logoutBtn->setVisible(!loggedOut);
    switch (currentUserLevel) {
    case 0:
        ui->userLevelLabel->setText(tr("Level 0"));
        break;
    case 1:
        ui->userLevelLabel->setText(tr("Level 1"));
        break;
    case 2:
        ui->userLevelLabel->setText(tr("Level 2"));
        break;
    // A level other than 0, 1 or 2 keeps the label's previous text.
    default:
        break;
    }
}

void LoginWindow::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

void LoginWindow::on_passwdConfirmBtn_clicked()
{
    // The signal and refresh below also run for a wrong password, which leaves the level
    // unchanged.
    if (checkPassword(ui->passwdLineEdit->text()) && needLog) {
        if (currentUserLevel == 1)
            MyLog::writeLog(tr("Level 1 Log In!"), UserAccess);
        else if (currentUserLevel == 2)
            MyLog::writeLog(tr("Level 2 Log In!"), UserAccess);
    }
    emit userLevelChanged();
    refreshView();
}

void LoginWindow::on_logoutBtn_clicked()
{
    // Logged before userLogout(), while currentUserLevel still holds the level being left.
    if (needLog) {
        if (currentUserLevel == 1)
            MyLog::writeLog(tr("Level 1 Log Out!"), UserAccess);
        else if (currentUserLevel == 2)
            MyLog::writeLog(tr("Level 2 Log Out!"), UserAccess);
    }
    userLogout();
    emit userLevelChanged();
    // Cleared so the old password is not in the field after log-out.
    ui->passwdLineEdit->clear();
    refreshView();
}

void LoginWindow::on_okToolBtn_clicked()
{
    close();
}
