#ifndef KEYBOARDFORM_H
#define KEYBOARDFORM_H

#include <QStringList>
#include <QWidget>

class LanguageBtn;
class MyViceToolButton;
class QAbstractButton;
class QButtonGroup;
class QToolButton;
class QVBoxLayout;
struct KeyboardLayout;

// The key area of the on-screen keyboard: the character keys of one keyboard language (from its KeyboardLayout)
// and eight function keys (Backspace, Enter, shift, symbol toggle, language button, Space, "T", hide). Taps
// leave it as keyPressed; it switches between letters and symbol pages, handles shift and long-press
// alternates, and changes the program-wide keyboard language through the language button's menu.
//
// Every layout build (language change, shift on letters, return from symbols) replaces all character keys; the
// old ones are deleted later, from the event loop.
class KeyboardForm : public QWidget
{
    Q_OBJECT

public:
    enum class FunctionKey { Backspace, Enter, Shift, SymbolToggle, Space, T, Hide };

    explicit KeyboardForm(QWidget *parent = nullptr);

    int language() const { return m_language; }
    bool isLetterMode() const { return m_letterMode != 0; }
    bool isShiftOn() const { return m_shiftOn; }
    int symbolPage() const { return m_symbolPage; }
    int symbolPageCount() const { return m_symbolPageCount; }
    // The character keys of the layout shown, in key-table order.
    const QList<MyViceToolButton *> &keyButtons() const { return m_keyButtons; }
    QToolButton *functionKey(FunctionKey key) const;
    LanguageBtn *languageButton() const { return m_languageBtn; }

    // The application font id of the key font (added once per process); -1 when it cannot be added.
    static int iconFontId();

    // Labels the keys with the English letters, or with the current symbol page (empty past its end).
    void updateLetterKeys();

signals:
    void hideKeyboardSig();
    void keyPressed(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers);
    // currentKeyboardLanguage has changed.
    void languageChanged();

public slots:
    // Applies a keyboard language (an InputContext::LanguageMode): back to lower-case letters, layout rebuilt;
    // languageChanged only when the program-wide language changes.
    void setLanguage(int mode);

private slots:
    void buttonClick(QAbstractButton *btn);

private:
    void createFunctionKeys();
    void initLayout();
    void loadLayout();
    void buildLayout(const KeyboardLayout &layout);
    void clearLayout();
    void onShiftClicked();
    void onSymbolToggleClicked();
    void refreshKeys();
    void refreshSymbolMode();
    enum class FillRule { General, Arabic, Persian };
    void fillSymbolPage(FillRule rule);
    void setLongPressEnabled(bool enabled);

    int m_language = 0;
    QList<MyViceToolButton *> m_keyButtons;
    int m_letterMode = 1;
    bool m_shiftOn = false;
    int m_symbolPage = 0;
    int m_symbolPageCount = 0;
    QToolButton *m_backspaceKey = nullptr;
    QToolButton *m_enterKey = nullptr;
    QToolButton *m_shiftKey = nullptr;
    QToolButton *m_symbolKey = nullptr;
    QToolButton *m_spaceKey = nullptr;
    QToolButton *m_tKey = nullptr;
    QToolButton *m_hideKey = nullptr;
    const QStringList *m_symbolList = nullptr;
    LanguageBtn *m_languageBtn = nullptr;
    QVBoxLayout *m_layout = nullptr;
    QButtonGroup *m_buttonGroup = nullptr;
};

#endif // KEYBOARDFORM_H
