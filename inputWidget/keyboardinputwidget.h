#ifndef KEYBOARDINPUTWIDGET_H
#define KEYBOARDINPUTWIDGET_H

#include <QWidget>

class CandidatesListWidget;
class KeyboardForm;
class QToolButton;

namespace Ui {
class KeyboardInputWidget;
}

// The keyboard panel: a frameless, always-on-top tool window that never takes the focus. Page 0 holds the
// candidate bar above the key area, page 1 a numeric keypad for spin boxes. It relays the keys and candidate
// choices to whoever listens and shows the candidate bar for Chinese, Zhuyin and Japanese only.
class KeyboardInputWidget : public QWidget
{
    Q_OBJECT

public:
    explicit KeyboardInputWidget(QWidget *parent = nullptr);
    ~KeyboardInputWidget() override;

    KeyboardForm *keyboardForm() const { return m_keyboardForm; }
    CandidatesListWidget *candidatesList() const { return m_candidatesList; }

    // Keypad (500 x 500) or keyboard (1200 x 400, or as wide as a narrower screen), placed at the bottom centre of
    // the primary screen.
    void setNumberPadMode(bool on);
    bool isNumberPadMode() const;
    void updateCandidates(const QStringList &candidates);
    void showKeyboardPage();

signals:
    void hideKeyborad(); // never sent
    void keyPressed(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers);
    void chooseCandidate(int id);
    // The key area changed the keyboard language and the candidate bar follows it.
    void languageChanged();

private slots:
    void on_toolButton_clicked();
    void on_toolButton_2_clicked();
    void on_toolButton_3_clicked();
    void on_toolButton_4_clicked();
    void on_toolButton_5_clicked();
    void on_toolButton_6_clicked();
    void on_toolButton_7_clicked();
    void on_toolButton_8_clicked();
    void on_toolButton_10_clicked();
    void on_toolButton_11_clicked();
    void on_toolButton_12_clicked();
    void on_toolButton_13_clicked();
    void on_toolButton_14_clicked();
    void on_toolButton_15_clicked();

private:
    void onLanguageChanged();
    void sendKeypadCharacter(const QToolButton *button);

    Ui::KeyboardInputWidget *ui;
    CandidatesListWidget *m_candidatesList;
    KeyboardForm *m_keyboardForm;
};

#endif // KEYBOARDINPUTWIDGET_H
