/*
 * Builds the keyboard panel window and relays its input. The KeyboardForm's keys and the candidate
 * bar's choices leave through this widget's own keyPressed and chooseCandidate signals. The keypad
 * buttons on page 1 become keyPressed as well. setNumberPadMode sizes the window for the page it
 * selects and moves it to the bottom centre of the primary screen, so showKeyboardPage calls it
 * before show. A language change in the key area passes through onLanguageChanged, which updates
 * the candidate bar before the change is relayed.
 */
#include "keyboardinputwidget.h"
#include "ui_keyboardinputwidget.h"

#include "candidateslistwidget.h"
#include "inputcontext.h"
#include "inputtrace.h"
#include "keyboardform.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace {

// Width in pixels of the keyboard page; setNumberPadMode pairs it with a fixed height of 400.
const int KeyboardWidth = 1200;

} // namespace

KeyboardInputWidget::KeyboardInputWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::KeyboardInputWidget)
{
    // setupUi also connects the on_toolButton_*_clicked slots to the keypad buttons by their
    // object names, so those slots need no connect call here.
    ui->setupUi(this);

    m_candidatesList = new CandidatesListWidget(this);
    m_candidatesList->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_candidatesList->setMinimumSize(400, 60);
    m_candidatesList->setMaximumHeight(80);
    ui->verticalLayout->addWidget(m_candidatesList);
    // Stays hidden until onLanguageChanged picks a language that uses candidates.
    m_candidatesList->hide();
    // Signal-to-signal relay: a chosen candidate leaves directly as this widget's chooseCandidate.
    connect(m_candidatesList, &CandidatesListWidget::chooseText, this, &KeyboardInputWidget::chooseCandidate);

    m_keyboardForm = new KeyboardForm(this);
    m_keyboardForm->resize(ui->page->size());
    ui->verticalLayout->addWidget(m_keyboardForm);
    connect(m_keyboardForm, &KeyboardForm::hideKeyboardSig, this, &QWidget::hide);
    connect(m_keyboardForm, &KeyboardForm::keyPressed, this, &KeyboardInputWidget::keyPressed);
    connect(m_keyboardForm, &KeyboardForm::languageChanged, this, &KeyboardInputWidget::onLanguageChanged);
    m_keyboardForm->show();

    // The window bypasses the window manager and accepts no focus, so tapping keys does not take
    // the focus from the widget being edited.
    setWindowFlags(Qt::Tool | Qt::X11BypassWindowManagerHint | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint
        | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_TranslucentBackground);

    // A missing or unreadable sheet only logs a message and leaves the panel unstyled.
    QFile sheet(QStringLiteral(":/inputWidget/keyBoard/black.qss"));
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));
    else
        qCDebug(lcInput) << "the keyboard style sheet could not be read";
}

KeyboardInputWidget::~KeyboardInputWidget()
{
    delete ui;
}

void KeyboardInputWidget::setNumberPadMode(bool on)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    if (on) {
        setFixedSize(500, 500);
        ui->stackedWidget->setCurrentIndex(1);
    } else {
        // A screen narrower than the keyboard gets it across its whole width, keys and candidate bar narrower:
        // wider, the keys at both ends would lie off the screen.
        setFixedSize(std::min(KeyboardWidth, screen.width()), 400);
        ui->stackedWidget->setCurrentIndex(0);
    }
    // On a 1920 x 1080 screen the keyboard page (1200 x 400) goes to (360, 680). On a 1024-wide
    // screen it is 1024 wide and starts at x 0.
    move((screen.width() - width()) / 2, screen.height() - height());
}

bool KeyboardInputWidget::isNumberPadMode() const
{
    return ui->stackedWidget->currentIndex() == 1;
}

void KeyboardInputWidget::updateCandidates(const QStringList &candidates)
{
    m_candidatesList->setCandidatesList(candidates);
}

void KeyboardInputWidget::showKeyboardPage()
{
    setNumberPadMode(false);
    show();
}

void KeyboardInputWidget::onLanguageChanged()
{
    // By the time this runs, KeyboardForm has already stored the new program-wide language.
    const int language = currentKeyboardLanguage;
    m_candidatesList->setVisible(
        language == InputContext::Chinese || language == InputContext::Zhuyin || language == InputContext::Japanese);
    // Candidates of the previous language are dropped whether or not the bar stays visible.
    m_candidatesList->clear();
    emit languageChanged();
}

void KeyboardInputWidget::sendKeypadCharacter(const QToolButton *button)
{
    // The keypad buttons carry no `key` property: the key is 0 and the text holds the character.
    emit keyPressed(static_cast<Qt::Key>(button->property("key").toInt()), button->text(), Qt::NoModifier);
}

void KeyboardInputWidget::on_toolButton_clicked()
{
    sendKeypadCharacter(ui->toolButton);
}

void KeyboardInputWidget::on_toolButton_2_clicked()
{
    sendKeypadCharacter(ui->toolButton_2);
}

void KeyboardInputWidget::on_toolButton_3_clicked()
{
    sendKeypadCharacter(ui->toolButton_3);
}

void KeyboardInputWidget::on_toolButton_4_clicked()
{
    // The keypad's Backspace and Return send their key codes with a one-space text rather than
    // text taken from a button.
    emit keyPressed(Qt::Key_Backspace, QStringLiteral(" "), Qt::NoModifier);
}

void KeyboardInputWidget::on_toolButton_5_clicked()
{
    emit keyPressed(Qt::Key_Return, QStringLiteral(" "), Qt::NoModifier);
}

void KeyboardInputWidget::on_toolButton_6_clicked()
{
    sendKeypadCharacter(ui->toolButton_6);
}

void KeyboardInputWidget::on_toolButton_7_clicked()
{
    sendKeypadCharacter(ui->toolButton_7);
}

void KeyboardInputWidget::on_toolButton_8_clicked()
{
    sendKeypadCharacter(ui->toolButton_8);
}

void KeyboardInputWidget::on_toolButton_10_clicked()
{
    sendKeypadCharacter(ui->toolButton_10);
}

void KeyboardInputWidget::on_toolButton_11_clicked()
{
    sendKeypadCharacter(ui->toolButton_11);
}

void KeyboardInputWidget::on_toolButton_12_clicked()
{
    sendKeypadCharacter(ui->toolButton_12);
}

void KeyboardInputWidget::on_toolButton_13_clicked()
{
    // This keypad button hides the whole panel, just as hideKeyboardSig does for the key area.
    hide();
}

void KeyboardInputWidget::on_toolButton_14_clicked()
{
    sendKeypadCharacter(ui->toolButton_14);
}

void KeyboardInputWidget::on_toolButton_15_clicked()
{
    sendKeypadCharacter(ui->toolButton_15);
}
