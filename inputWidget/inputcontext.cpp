#include "inputcontext.h"

#include "hangulinputmethod.h"
#include "inputtrace.h"
#include "japaneseinputmethod.h"
#include "keyboardinputwidget.h"
#include "qpinyininputmethod.h"
#include "zhuyininputmethod.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTextCharFormat>
#include <QTextEdit>
#include <QWindow>

#include <algorithm>

int currentKeyboardLanguage = InputContext::Unknown;

InputContext *InputContext::m_instance = nullptr;

namespace {

bool isTextField(const QObject *widget)
{
    return widget->inherits("QLineEdit") || widget->inherits("QTextEdit") || widget->inherits("QSpinBox")
        || widget->inherits("QDoubleSpinBox");
}

bool isNumberField(const QObject *widget)
{
    return widget->inherits("QSpinBox") || widget->inherits("QDoubleSpinBox");
}

// Whether presses on object reach the field: the field itself or, for a multi-line field, its viewport.
bool isFieldSurface(QWidget *field, const QObject *object)
{
    if (object == field)
        return true;
    const auto *area = qobject_cast<const QAbstractScrollArea *>(field);
    return area && object == area->viewport();
}

// Whether a press on object is a press on the field: the field or a widget inside it (a spin box's line edit, a
// multi-line field's viewport). A press elsewhere, a button beside the field say, is not, wherever it falls.
bool isInField(const QWidget *field, const QObject *object)
{
    if (!object->isWidgetType())
        return false;
    const auto *widget = static_cast<const QWidget *>(object);
    return widget == field || field->isAncestorOf(widget);
}

} // namespace

InputContext *InputContext::instance()
{
    if (!m_instance)
        m_instance = new InputContext;
    return m_instance;
}

// The panel is built when a text field first takes the focus, which keeps it out of the program's start-up.
InputContext::InputContext()
{
    setLanguage();
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        connect(application, &QApplication::focusChanged, this, &InputContext::focusChanged);
        application->installEventFilter(this);
    }
}

InputContext::~InputContext()
{
    delete m_panel;
}

bool InputContext::isValid() const
{
    return true;
}

void InputContext::commit() { }

void InputContext::update(Qt::InputMethodQueries queries)
{
    Q_UNUSED(queries)
    inputMethodQuery(Qt::ImEnabled);
}

QRectF InputContext::keyboardRect() const
{
    return m_panel ? QRectF(0, 0, m_panel->width(), m_panel->height()) : QRectF();
}

bool InputContext::isAnimating() const
{
    return false;
}

void InputContext::createInputPanel()
{
    m_panelCreated = true;
    m_panel = new KeyboardInputWidget;
    const QSize screen = QGuiApplication::primaryScreen()->size();
    m_panel->move((screen.width() - m_panel->width()) / 2, screen.height() - m_panel->height());
    connect(m_panel, &KeyboardInputWidget::languageChanged, this, &InputContext::setLanguage);
    connect(
        m_panel, &QObject::destroyed, this, [this] { m_panel = nullptr; }, Qt::DirectConnection);
    if (m_currentMethod)
        connectInputMethod();
    qCDebug(lcInput) << "keyboard panel created";
}

void InputContext::showInputPanel()
{
    if (!m_panelCreated)
        createInputPanel();
    m_panelWanted = true;
    updateInputPanel();
}

void InputContext::hideInputPanel()
{
    m_panelWanted = false;
    updateInputPanel();
    if (m_currentMethod)
        m_currentMethod->reset();
}

bool InputContext::isInputPanelVisible() const
{
    return m_panel && m_panel->isVisible();
}

void InputContext::updateInputPanel()
{
    // A visible panel is neither moved nor switched while it stays visible.
    if (!m_panel || m_panelWanted == m_panel->isVisible())
        return;
    if (!m_panelWanted) {
        m_panel->hide();
        return;
    }
    if (m_focusWidget && isNumberField(m_focusWidget)) {
        m_panel->setNumberPadMode(true);
        // Above the field when the keypad at the bottom would cover it or come within 2 pixels of its bottom.
        const QPoint field = m_focusWidget->mapToGlobal(QPoint(0, 0));
        const QSize screen = QGuiApplication::primaryScreen()->size();
        const QSize panel = m_panel->size();
        if (field.y() + m_focusWidget->height() + 2 > screen.height() - panel.height()) {
            if (field.y() >= panel.height()) {
                const int x = field.x() + panel.width() > screen.width() ? screen.width() - panel.width() : field.x();
                m_panel->move(x, field.y() - panel.height());
            } else {
                // No room above it: the keys would lie above the screen. Beside the field at the bottom instead,
                // on the side where the keypad covers least of it.
                const int fieldRight = field.x() + m_focusWidget->width();
                const int right = std::max(0, std::min(fieldRight, screen.width() - panel.width()));
                const int left = std::max(0, std::min(field.x() - panel.width(), screen.width() - panel.width()));
                const auto covered = [&](int x) {
                    return std::max(0, std::min(fieldRight, x + panel.width()) - std::max(field.x(), x));
                };
                m_panel->move(covered(left) < covered(right) ? left : right,
                    std::max(0, screen.height() - panel.height()));
            }
        } else {
            m_panel->move((screen.width() - panel.width()) / 2, screen.height() - panel.height());
        }
    } else {
        m_panel->setNumberPadMode(false);
    }
    m_panel->show();
}

void InputContext::keepFieldInView()
{
    QWidget *field = m_focusWidget;
    QWidget *window = field ? field->window() : nullptr;
    // The keypad finds room beside its field by itself.
    if (!window || !m_panel || !m_panel->isVisible() || m_panel->isNumberPadMode()) {
        restorePannedWindow();
        return;
    }
    if (m_pannedWindow != window)
        restorePannedWindow();
    // Where the field lies with its window in place.
    const int lifted = m_pannedWindow ? m_panOrigin.y() - window->pos().y() : 0;
    const QPoint fieldPos = window->geometry().topLeft() + field->mapTo(window, QPoint(0, 0)) + QPoint(0, lifted);
    QRect shown(fieldPos, field->size());
    // Clear of the keyboard by 2 pixels, as the keypad keeps clear of its field. A field taller than the room above
    // the keyboard keeps its cursor line in view.
    const int room = m_panel->y() - 2;
    if (shown.height() > room) {
        QRect cursor = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        // A multi-line field answers in the coordinates of its viewport.
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(field))
            cursor.translate(area->viewport()->pos());
        if (cursor.isValid())
            shown = cursor.translated(fieldPos);
    }
    const int lift = std::max(0, std::min(shown.bottom() + 1 - room, shown.top()));
    if (lift == 0) {
        restorePannedWindow();
        return;
    }
    if (!m_pannedWindow) {
        m_pannedWindow = window;
        m_panOrigin = window->pos();
    }
    const QPoint panned(m_panOrigin.x(), m_panOrigin.y() - lift);
    if (window->pos() != panned)
        window->move(panned);
}

void InputContext::restorePannedWindow()
{
    if (QWidget *window = m_pannedWindow) {
        m_pannedWindow = nullptr;
        window->move(m_panOrigin);
    }
}

void InputContext::setLanguage()
{
    sendPreeditText(QString());
    if (m_currentMethod) {
        QObject::disconnect(m_currentMethod, nullptr, nullptr, nullptr);
        if (m_panel)
            QObject::disconnect(m_panel, nullptr, m_currentMethod, nullptr);
        // The outgoing method ends its composition now: kept, it would come out later, in whichever field then
        // has the focus.
        endComposition();
    }
    switch (currentKeyboardLanguage) {
    case Zhuyin:
        if (!m_zhuyinMethod)
            m_zhuyinMethod = new ZhuyinInputMethod(this);
        m_currentMethod = m_zhuyinMethod;
        m_currentMethod->reset();
        m_zhuyinMethod->setInputContext(this);
        break;
    case Japanese:
        if (!m_japaneseMethod)
            m_japaneseMethod = new JapaneseInputMethod(this);
        m_currentMethod = m_japaneseMethod;
        m_currentMethod->reset();
        m_japaneseMethod->setInputContext(this);
        m_japaneseMethod->setInputMode(QString(), 7);
        break;
    case Korean:
        if (!m_hangulMethod)
            m_hangulMethod = new HangulInputMethod(this);
        m_currentMethod = m_hangulMethod;
        m_currentMethod->reset();
        m_hangulMethod->setInputContext(this);
        break;
    default:
        // Every language without a method of its own; it converts only Chinese.
        if (!m_pinyinMethod)
            m_pinyinMethod = new QPinyinInputMethod(this);
        m_currentMethod = m_pinyinMethod;
        m_currentMethod->reset();
        m_pinyinMethod->setInputContext(this);
        break;
    }
    connectInputMethod();
}

void InputContext::connectInputMethod()
{
    if (!m_panel || !m_currentMethod)
        return;
    QAbstractInputMethod *method = m_currentMethod;
    // Never sent; made once rather than again on every language change.
    connect(m_panel, &KeyboardInputWidget::hideKeyborad, this, &InputContext::hideKeyboard, Qt::UniqueConnection);
    connect(m_panel, &KeyboardInputWidget::keyPressed, method, &QAbstractInputMethod::keyEvent);
    connect(m_panel, &KeyboardInputWidget::chooseCandidate, method, &QAbstractInputMethod::chooseCandidate);
    connect(method, &QAbstractInputMethod::showCandidateList, m_panel, &KeyboardInputWidget::updateCandidates);
    connect(m_panel, &KeyboardInputWidget::languageChanged, method, &QAbstractInputMethod::update);
}

void InputContext::hideKeyboard()
{
    if (m_panel)
        m_panel->hide();
}

void InputContext::endComposition()
{
    if (m_currentMethod)
        m_currentMethod->reset();
}

void InputContext::endCompositionIn(const QObject *field)
{
    if (field && focusObject() == field)
        endComposition();
}

void InputContext::endCompositionWithin(const QWidget *page)
{
    auto *field = qobject_cast<QWidget *>(focusObject());
    if (page && field && page->isAncestorOf(field))
        endComposition();
}

void InputContext::dropComposition()
{
    // The method's reset has nowhere to send a commit.
    const QPointer<QObject> field = m_focusObject;
    m_focusObject = nullptr;
    endComposition();
    m_focusObject = field;
    sendPreeditText(QString());
}

void InputContext::watchFieldText(QWidget *field)
{
    QObject::disconnect(m_fieldTextWatch);
    if (auto *line = qobject_cast<QLineEdit *>(field))
        m_fieldTextWatch = connect(line, &QLineEdit::textChanged, this, &InputContext::fieldTextChanged);
    else if (auto *text = qobject_cast<QTextEdit *>(field))
        m_fieldTextWatch = connect(text, &QTextEdit::textChanged, this, &InputContext::fieldTextChanged);
    else if (auto *spin = qobject_cast<QSpinBox *>(field))
        m_fieldTextWatch = connect(spin, &QSpinBox::textChanged, this, &InputContext::fieldTextChanged);
    else if (auto *spin = qobject_cast<QDoubleSpinBox *>(field))
        m_fieldTextWatch = connect(spin, &QDoubleSpinBox::textChanged, this, &InputContext::fieldTextChanged);
}

void InputContext::fieldTextChanged()
{
    // In a field taller than the room above the keyboard the cursor may have gone to another line.
    if (sender() == m_focusWidget)
        keepFieldInView();
    // The program wrote into the field while a composition shows there (setText, clear, a refresh): Qt asks only
    // the platform's input method to end it. Kept, it would come out on the next Space or Enter, into text that
    // no longer holds it. It is dropped: the program's text stands as written.
    if (m_eventInFlight || !m_preeditIn || m_preeditIn != sender() || m_preeditIn != m_focusObject)
        return;
    dropComposition();
}

void InputContext::focusChanged(QWidget *old, QWidget *now)
{
    Q_UNUSED(old)
    if (!now) {
        if (m_panel)
            m_panel->hide();
        return;
    }
    if (isTextField(now)) {
        if (!m_panelCreated)
            createInputPanel();
        // A composition begun in another field ends there (as the method's reset decides), before any of it
        // could be committed into this one; one whose field has gone since ends with nowhere to go.
        if (m_focusObject != now)
            endComposition();
        m_focusWidget = now;
        setFocusObject(now);
        watchFieldText(now);
        // A shown keyboard stays as it is; the field's window comes into view above it.
        keepFieldInView();
    } else {
        // The panel goes with the next event the filter sees.
        m_focusWidget = nullptr;
    }
}

bool InputContext::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this || !m_panel)
        return QPlatformInputContext::eventFilter(watched, event);
    // However the keyboard shows or hides (its own hide key too), the field's window follows it; a window that
    // hides while moved goes back before it could show again where it was moved to.
    if (watched == m_panel && event->type() == QEvent::Show)
        keepFieldInView();
    else if (event->type() == QEvent::Hide && m_pannedWindow && (watched == m_panel || watched == m_pannedWindow))
        restorePannedWindow();
    if (m_focusWidget && event->type() == QEvent::MouseButtonPress && isFieldSurface(m_focusWidget, watched)) {
        // A tap into the field moves its cursor, and the field drops the pre-edit text it shows: the composition
        // ends first, where it was, as on a move to another field. Kept, it would come out at the tapped place.
        endComposition();
    }
    if (!m_focusWidget) {
        if (m_panel->isVisible())
            m_panel->hide();
    } else if (!m_panel->isVisible() && event->type() == QEvent::MouseButtonPress
        && isInField(m_focusWidget, watched)) {
        showInputPanel();
    }
    return QPlatformInputContext::eventFilter(watched, event);
}

bool InputContext::isPasswordField()
{
    const Qt::InputMethodHints hints(inputMethodQuery(Qt::ImHints).toInt());
    return hints & (Qt::ImhHiddenText | Qt::ImhSensitiveData);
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
    // Enter that reaches a one-line field ends its typing, as a phone's Done key does: the keyboard goes and
    // uncovers the buttons beside and below the field (a tap into the field brings it back).
    const bool done = (key == Qt::Key_Return || key == Qt::Key_Enter) && qobject_cast<QLineEdit *>(m_focusObject)
        && m_panel && m_panel->isVisible() && !m_panel->isNumberPadMode();
    sendEventToFocusWindow(&press);
    sendEventToFocusWindow(&release);
    if (done)
        hideKeyboard();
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
    if (event->type() == QEvent::InputMethod)
        m_preeditIn = static_cast<QInputMethodEvent *>(event)->preeditString().isEmpty() ? nullptr : m_focusObject;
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
