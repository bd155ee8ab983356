#include "inputcontext.h"

#include "inputtrace.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QTextCharFormat>
#include <QWindow>

#include <algorithm>

int currentKeyboardLanguage = InputContext::Unknown;

InputContext *InputContext::instance()
{
    static InputContext *context = new InputContext;
    return context;
}

InputContext::InputContext() = default;

void InputContext::hideInputPanel()
{
    m_panelWanted = false;
}

bool InputContext::isInputPanelVisible() const
{
    return m_panelWanted;
}

void InputContext::setFocusObject(QObject *object)
{
    if (m_focusObject != object)
        m_focusObject = object;
}

QObject *InputContext::focusObject() const
{
    return m_focusObject;
}

void InputContext::commit(const QString &text, int replaceFrom, int replaceLength)
{
    QInputMethodEvent event;
    event.setCommitString(text, replaceFrom, replaceLength);
    sendEventToFocusObject(&event);
}

void InputContext::sendPreeditText(
    const QString &text, QList<QInputMethodEvent::Attribute> attributes, int replaceFrom, int replaceLength)
{
    if (!text.isEmpty()) {
        const bool formatted = std::any_of(attributes.cbegin(), attributes.cend(),
            [](const QInputMethodEvent::Attribute &a) { return a.type == QInputMethodEvent::TextFormat; });
        if (!formatted) {
            QTextCharFormat underline;
            underline.setUnderlineStyle(QTextCharFormat::SingleUnderline);
            attributes << QInputMethodEvent::Attribute(QInputMethodEvent::TextFormat, 0, text.length(), underline);
        }
    }
    sendInputMethodEvent(text, attributes, replaceFrom, replaceLength);
}

void InputContext::sendInputMethodEvent(
    const QString &text, const QList<QInputMethodEvent::Attribute> &attributes, int replaceFrom, int replaceLength)
{
    QInputMethodEvent event(text, attributes);
    if (replaceFrom != 0 || replaceLength > 0)
        event.setCommitString(QString(), replaceFrom, replaceLength);
    sendEventToFocusObject(&event);
}

void InputContext::sendKeyEvent(Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text, false, 1);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text, false, 1);
    if (!QCoreApplication::instance())
        return;
    sendEventToFocusWindow(&press);
    sendEventToFocusWindow(&release);
}

QVariant InputContext::inputMethodQuery(Qt::InputMethodQuery query)
{
    QInputMethodQueryEvent event(query);
    sendEventToFocusObject(&event);
    return event.value(query);
}

void InputContext::sendEvent(QEvent *event)
{
    if (QCoreApplication::instance())
        sendEventToFocusWindow(event);
}

void InputContext::sendEventToFocusObject(QEvent *event)
{
    if (!m_focusObject) {
        qCDebug(lcInput) << "no focus object: event" << event->type() << "dropped";
        return;
    }
    m_eventInFlight = event;
    QCoreApplication::sendEvent(m_focusObject, event);
    m_eventInFlight = nullptr;
}

void InputContext::sendEventToFocusWindow(QEvent *event)
{
    QWindow *window = QGuiApplication::focusWindow();
    if (!window) {
        qCDebug(lcInput) << "no focus window: event" << event->type() << "dropped";
        return;
    }
    m_eventInFlight = event;
    QCoreApplication::sendEvent(window, event);
    m_eventInFlight = nullptr;
}
