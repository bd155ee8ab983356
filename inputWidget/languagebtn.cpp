/*
 * Builds the language menu of the keyboard's globe key: one QAction per entry of a fixed table,
 * each emitting triggerLanguage with that entry's mode when chosen. The button draws its label
 * from an icon font and pops the menu up on the press itself.
 */
#include "languagebtn.h"

#include <QAction>

LanguageBtn::LanguageBtn(QWidget *parent)
    : QToolButton(parent)
{
    // The label set below is a single code point of this font, so the font must be set for the
    // label to draw as intended.
    QFont iconFont(QStringLiteral("FontAwesome"));
    iconFont.setPixelSize(18);
    setFont(iconFont);
    // InstantPopup shows the menu as soon as the button is pressed, and the button's own default
    // action is never triggered.
    setPopupMode(QToolButton::InstantPopup);
    setText(QString(QChar(0xF0AC)));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setObjectName(QStringLiteral("function_button"));

    // Each language in its own language; Cangjie has no entry. The Russian name begins with a Latin P.
    const struct
    {
        const char *text;
        InputContext::LanguageMode mode;
    } entries[] = {
        { QT_TR_NOOP("简体中文"), InputContext::Chinese },
        { QT_TR_NOOP("English"), InputContext::English },
        { QT_TR_NOOP("Deutsche"), InputContext::German },
        { QT_TR_NOOP("Português"), InputContext::Portuguese },
        { QT_TR_NOOP("Italiano"), InputContext::Italian },
        { QT_TR_NOOP("Español"), InputContext::Spanish },
        { QT_TR_NOOP("Nederlands"), InputContext::Dutch },
        { QT_TR_NOOP("Pусский"), InputContext::Russian },
        { QT_TR_NOOP("عربي"), InputContext::Arabic },
        { QT_TR_NOOP("Français"), InputContext::French },
        { QT_TR_NOOP("ไทย"), InputContext::Thai },
        { QT_TR_NOOP("한국어"), InputContext::Korean },
        { QT_TR_NOOP("Ελληνικά"), InputContext::Greek },
        { QT_TR_NOOP("注音"), InputContext::Zhuyin },
        { QT_TR_NOOP("Tiếng Việt"), InputContext::Vietnamese },
        { QT_TR_NOOP("فارسی"), InputContext::Persian },
        { QT_TR_NOOP("Türkiye"), InputContext::Turkey },
        { QT_TR_NOOP("Magyar"), InputContext::Hungarian },
        { QT_TR_NOOP("Монгол"), InputContext::Mongolian },
        { QT_TR_NOOP("日本語"), InputContext::Japanese },
        { QT_TR_NOOP("Swedish"), InputContext::Swedish },
    };
    QList<QAction *> actions;
    for (const auto &entry : entries) {
        // QT_TR_NOOP only marks the texts for translation; tr looks them up here at run time, and
        // a text with no translation stays the native name.
        auto *action = new QAction(tr(entry.text), this);
        // Copied into the lambda by value, so each action keeps its own mode after the loop ends.
        const InputContext::LanguageMode mode = entry.mode;
        connect(action, &QAction::triggered, this, [this, mode] { emit triggerLanguage(mode); });
        actions << action;
    }
    // The actions are added in table order, which is the order the menu lists them.
    addActions(actions);
}
