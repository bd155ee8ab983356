#ifndef LANGUAGEWIDGET_H
#define LANGUAGEWIDGET_H

#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;

// The Language page of the settings menu: the operator picks a language of the territory by its display name
// and confirms; the choice is stored (MultipleLanguages), the reboot screen follows, and the language is used
// from the next start. A second button opens the font manager. The page is gated once, when it is built, with
// the "Language" level and without a message.
class LanguageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LanguageWidget(QWidget *parent = nullptr);
    ~LanguageWidget() override;

    void checkAccessLevel();

signals:
    // Right before the reboot screen: the menu stores its other pages' edits first.
    void rebooting();

private slots:
    void on_confirmBtn_clicked();
    void on_fontManageToolButton_clicked();

private:
    QLabel *m_label;
    QComboBox *m_comboBox;
    QToolButton *m_confirmBtn;
    QToolButton *m_fontManageToolButton;
};

#endif // LANGUAGEWIDGET_H
